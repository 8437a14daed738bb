/*
 * Turns one character entry into a shop button: it copies the entry, draws a still picture of the
 * model and then hands over to the setup shared with the other item buttons. The base class reads
 * price, unlock type and name through the overrides, which all answer from that copy.
 * AddToUnlocked and WearEntry change only the state in memory; neither saves it itself.
 */
#include "game/screens/SkinButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/players/Player.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/CharacterPreviewCameraSetup.h"

namespace kitrace {

// The copy comes first because the picture, the title and the Entry overrides read it. A title
// "Bob" is looked up as "CharacterBob", with "Bob" itself as the fallback.
void SkinButton::initialize(const std::string& placement, ShopView* shop, const CharacterStub& entry, bool selected) {
    characterStub = entry;
    if (itemImage && characterStub.icon) itemImage->sprite = characterStub.icon;
    if (titleText)
        titleText->text =
            OstraModules::Localization::LocalizationController::TextOr("Character" + characterStub.title, characterStub.title);
    DrawPortrait();
    Setup(placement, shop, selected);
}

// Without an image or a rig template it returns early and the icon stays as it was.
void SkinButton::DrawPortrait() {
    if (!portraitImage || !portraitRigTemplate) return;
    CharacterPreviewCameraSetup* rig = CharacterPreviewCameraSetup::Create(portraitRigTemplate, characterStub.character);
    if (!rig) return;
    rig->CanRotate = false;
    // One draw is the picture; the rig goes at once and the picture keeps only its target.
    if (rig->Snapshot()) portraitImage->texture = rig->RenderTexture;
    engine::Destroy(rig->sceneObject());
    // Exactly one of picture and icon is switched on. If the snapshot failed and no texture was
    // set before, HasPortrait is false and the icon shows.
    portraitImage->sceneObject()->SetActive(HasPortrait());
    if (itemImage) itemImage->sceneObject()->SetActive(!HasPortrait());
}

// Only a coin item that is neither owned nor affordable goes dark. With 300 coins a price of 300
// stays bright and 500 is tinted; without a saved state nothing counts as affordable.
void SkinButton::Refresh() {
    ShopButton::Refresh();
    const PersistableState* state = PersistableState::Instance();
    const bool affordable = state && state->coins >= characterStub.price;
    const bool bright = characterStub.isAvailable() || characterStub.unlockType != UnlockType::CoinShop || affordable;
    if (itemImage) itemImage->color = bright ? characterStub.iconColor : unaffordableTint;
    if (portraitImage) portraitImage->color = bright ? engine::Color(1, 1, 1, 1) : unaffordableTint;
}

// The search keeps a name from being listed twice when an owned character is added again.
void SkinButton::AddToUnlocked() {
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    auto& list = state->unlockedCharacters;
    if (std::find(list.begin(), list.end(), characterStub.name()) == list.end()) list.push_back(characterStub.name());
}

// The name is stored before the database is asked for the chosen character, so the lookup can find
// the new one. The choice stays recorded even when there is no racer to dress.
void SkinButton::WearEntry() {
    if (PersistableState* state = PersistableState::Instance()) state->currentCharacter = characterStub.name();
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder || !builder->UserPlayer || !builder->characterDatabase) return;
    if (auto* player = builder->UserPlayer->GetComponent<Player>())
        if (const CharacterStub* worn = builder->characterDatabase->getPersistedChosenCharacter())
            player->SetCharacterModel(worn->character);
}

}  // namespace kitrace

using kitrace::SkinButton;
ENGINE_COMPONENT(SkinButton, kitrace::ShopButton) {
    b.Field("portraitRigTemplate", &SkinButton::portraitRigTemplate).Field("portraitImage", &SkinButton::portraitImage);
}
