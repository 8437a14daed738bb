/*
 * Offers one character and records what became of the offer. Awake wires the buttons and asks the
 * character database for an offer; loadOneTimeOffer shows it on a preview rig, marks it as shown
 * and saves. The player then leaves through noThanksPressed or claimOneTimeOffer, which share
 * closing_ so that the first one wins. A claim unlocks the character, selects it and puts it on
 * the user's racer at once.
 */
#include "game/screens/OneTimeOfferView.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/players/Player.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/monetisation/EventLogger.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/publisher/TermTable.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

namespace {
// Keeps the saved name lists free of duplicates and in the order of first appearance.
void AddOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}
void Save() {
    if (auto* controller = PersistableStateController::Instance()) controller->Save();
}
}  // namespace

// Makes a lookup key from a display title: "Red Fox" becomes "RED_FOX". The cast to unsigned char
// is needed because toupper is undefined for negative values, which a plain char may hold.
std::string OneTimeOfferView::TitleKey(const std::string& title) {
    std::string key = title;
    for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

void OneTimeOfferView::Awake() {
    UIView::Awake();
    // The claim is handed over as a callback and is not bound to the button's click here.
    if (claimVideoButton) claimVideoButton->Initialize(kPlacement, [this] { claimOneTimeOffer(); }, nullptr);
    if (noThanksButton) {
        noThanksButton->onClick.AddListener([this] { noThanksPressed(); });
        // Hidden at first; ShowNoThanksAfter brings it in after a delay.
        noThanksButton->sceneObject()->SetActive(false);
    }
    StartTask(ShowNoThanksAfter(kNoThanksDelaySeconds));
    loadNextOneTimeOffer();
}

void OneTimeOfferView::loadNextOneTimeOffer() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    // A missing builder, a missing database and an exhausted list all end up as null and take the
    // same way out.
    const CharacterStub* offered = builder && builder->characterDatabase ? builder->characterDatabase->getOneTimeOfferToShow() : nullptr;
    if (!offered) {
        // Opened with nothing left to offer: there is nothing to show, so it goes at once.
        engine::Log::Warning("OneTimeOfferView: no offer character is left; the screen closes");
        closeView(0.0f);
        return;
    }
    loadOneTimeOffer(*offered);
}

void OneTimeOfferView::loadOneTimeOffer(const CharacterStub& offered) {
    // Remembered for claimOneTimeOffer, which does nothing while this is unset.
    characterStub = offered;
    // Tries "Offer" plus the key first, as in "OfferRED_FOX", and falls back to the translation of
    // the plain key.
    if (titleText)
        titleText->text = OstraModules::Localization::LocalizationController::TextOr("Offer" + TitleKey(offered.title),
                                                                             LocalizedTerms::Translate(TitleKey(offered.title)));
    // A further load starts with the button hidden again, and the timer below brings it back at
    // the latest.
    if (noThanksButton) noThanksButton->sceneObject()->SetActive(false);
    // The old rig goes before its reference is overwritten; afterwards nothing here could destroy
    // it.
    DestroyRig();
    characterPreviewCameraSetup = CharacterPreviewCameraSetup::Create(characterPreviewCameraSetupTemplate, offered.character);
    if (characterPreviewCameraSetup) characterPreviewCameraSetup->DressInChosenColor();  // as the racer would wear it
    if (previewImage) {
        // Without a rig the picture gets no texture, but the offer still counts as shown and can
        // be claimed.
        previewImage->texture = characterPreviewCameraSetup ? characterPreviewCameraSetup->RenderTexture : nullptr;
        StartTask(wobble_.Run(previewImage->transform(), imageWobbleDuration, imageWobbleScale, &imageWobbleCurve));
    }
    StartTask(ShowNoThanksAfter(kNoThanksDelaySeconds + 0.5f));
    if (PersistableState* state = PersistableState::Instance()) {
        AddOnce(state->oneTimeOfferCharactersShown, offered.name());
        // The counter still advances when the name was already listed: it drives the rotation.
        ++state->oneTimeOffersShown;
        // One save after both changes, so the list and the counter are written together.
        Save();
    }
    EventLogger::logCustomEvent("offerShown:" + offered.name());
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "impression", kPlacement, false, "");
}

void OneTimeOfferView::DestroyRig() {
    if (characterPreviewCameraSetup) engine::Destroy(characterPreviewCameraSetup->sceneObject());
    characterPreviewCameraSetup = {};
    if (previewImage) previewImage->texture.reset();
}

// Ends the rig with the screen, whichever way it was closed.
void OneTimeOfferView::OnDisable() { DestroyRig(); }

engine::Task OneTimeOfferView::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Checked after the wait, since the button may have gone in the meantime.
    if (noThanksButton) noThanksButton->sceneObject()->SetActive(true);
}

void OneTimeOfferView::noThanksPressed() {
    if (closing_) return;
    // Set before closing, so a claim that arrives while the screen is on its way out is ignored.
    closing_ = true;
    closeView(0.5f);
}

void OneTimeOfferView::claimOneTimeOffer() {
    if (closing_ || !characterStub) return;
    closing_ = true;
    // The name serves as the key in the saved state and in the log event, while the racer below
    // takes the model itself.
    const std::string name = characterStub->name();
    if (PersistableState* state = PersistableState::Instance()) {
        // Owned first, then worn, and both go into a single save.
        AddOnce(state->unlockedCharacters, name);
        state->currentCharacter = name;
        Save();
    }
    // Changes the racer already in the scene. Without one the saved choice above still stands.
    if (const LevelBuilder* builder = LevelBuilder::Instance.Get(); builder && builder->UserPlayer)
        if (auto* player = builder->UserPlayer->GetComponent<Player>()) player->SetCharacterModel(characterStub->character);
    closeView(0.5f);
    EventLogger::logCustomEvent("offerClaimed:" + name);
}

}  // namespace kitrace

using kitrace::OneTimeOfferView;
// The preview rig is not listed, because it is created at run time from the template field.
ENGINE_COMPONENT(OneTimeOfferView, OstraModules::UI::UIView) {
    b.Field("titleText", &OneTimeOfferView::titleText)
        .Field("characterPreviewCameraSetupTemplate", &OneTimeOfferView::characterPreviewCameraSetupTemplate)
        .Field("previewImage", &OneTimeOfferView::previewImage)
        .Field("imageWobbleDuration", &OneTimeOfferView::imageWobbleDuration).Range(0, 60)
        .Field("imageWobbleScale", &OneTimeOfferView::imageWobbleScale).Range(0, 10)
        .Field("imageWobbleCurve", &OneTimeOfferView::imageWobbleCurve)
        .Field("claimVideoButton", &OneTimeOfferView::claimVideoButton)
        .Field("noThanksButton", &OneTimeOfferView::noThanksButton);
}
