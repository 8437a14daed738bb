#include "game/progression/CharacterStub.h"

#include <algorithm>

#include "game/progression/PersistableState.h"

namespace kitrace {

namespace {
bool InUnlockedCharacters(const std::string& name) {
    const PersistableState* state = PersistableState::Instance();
    if (!state) return false;
    const auto& list = state->unlockedCharacters;
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

bool CharacterStub::isAvailable() const { return isUnlocked || InUnlockedCharacters(name()); }

bool CharacterStub::isVisible() const { return !isOneTimeOffer() || InUnlockedCharacters(name()); }

}  // namespace kitrace

using kitrace::CharacterStub;
ENGINE_RECORD(CharacterStub) {
    b.Field("character", &CharacterStub::character)
        .Field("isUnlocked", &CharacterStub::isUnlocked)
        .Field("price", &CharacterStub::price).Range(0, 1000000)
        .Field("unlockType", &CharacterStub::unlockType)
        .Field("title", &CharacterStub::title)
        .Field("icon", &CharacterStub::icon)
        .Field("iconColor", &CharacterStub::iconColor);
}
