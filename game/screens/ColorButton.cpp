/*
 * Supplies the colour-specific part of a shop button: the swatches, the owned list and the
 * recolouring of the user's racer. Initialize stores the entry that the Entry overrides,
 * AddToUnlocked and WearEntry all read.
 */
#include "game/screens/ColorButton.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/players/Player.h"
#include "game/progression/ColorDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

void ColorButton::Initialize(const std::string& placement, ShopView* shop, const ColorStub& entry, bool selected) {
    // Must come before Setup, since the base class gets its answers about the entry from this
    // copy.
    colorStub = entry;
    if (itemImage) itemImage->color = colorStub.color;
    if (secondaryImage) secondaryImage->color = colorStub.secondaryColor;
    Setup(placement, shop, selected);
}

void ColorButton::AddToUnlocked() {
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    auto& list = state->unlockedColors;
    // An id already in the list is not added twice.
    if (std::find(list.begin(), list.end(), colorStub.id) == list.end()) list.push_back(colorStub.id);
}

void ColorButton::WearEntry() {
    // Stored before the early return below, so the choice holds even when there is no racer to
    // recolour.
    if (PersistableState* state = PersistableState::Instance()) state->currentColor = colorStub.id;
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder || !builder->UserPlayer || !builder->colorDatabase) return;
    if (auto* player = builder->UserPlayer->GetComponent<Player>())
        if (const ColorStub* worn = builder->colorDatabase->getPersistedChosenColor()) player->SetCharacterColor(*worn);
}

}  // namespace kitrace

using kitrace::ColorButton;
ENGINE_COMPONENT(ColorButton, kitrace::ShopButton) { b.Field("secondaryImage", &ColorButton::secondaryImage); }
