#include "game/progression/ColorStub.h"

#include <algorithm>

#include "game/progression/PersistableState.h"

namespace kitrace {

bool ColorStub::isAvailable() const {
    if (isUnlocked) return true;
    const PersistableState* state = PersistableState::Instance();
    if (!state) return false;
    return std::find(state->unlockedColors.begin(), state->unlockedColors.end(), id) != state->unlockedColors.end();
}

}  // namespace kitrace

using kitrace::ColorStub;
ENGINE_RECORD(ColorStub) {
    b.Field("color", &ColorStub::color)
        .Field("secondaryColor", &ColorStub::secondaryColor)
        .Field("id", &ColorStub::id)
        .Field("isUnlocked", &ColorStub::isUnlocked)
        .Field("price", &ColorStub::price).Range(0, 1000000)
        .Field("unlockType", &ColorStub::unlockType);
}
