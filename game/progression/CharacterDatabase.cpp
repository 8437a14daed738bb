#include "game/progression/CharacterDatabase.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/progression/PersistableState.h"

namespace kitrace {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
const std::vector<std::string>& Empty() {
    static const std::vector<std::string> none;
    return none;
}
}  // namespace

const CharacterStub* CharacterDatabase::getCharacterStub(const std::string& key) const {
    if (characterStubs.empty()) return nullptr;
    for (const CharacterStub& stub : characterStubs)
        if (!key.empty() && stub.name() == key) return &stub;
    return &characterStubs.front();
}

const CharacterStub* CharacterDatabase::getPersistedChosenCharacter() const {
    const PersistableState* state = PersistableState::Instance();
    return getCharacterStub(state ? state->currentCharacter : std::string());
}

engine::TemplateRef CharacterDatabase::getRandomCharacterModel() const {
    if (characterStubs.empty()) return {};
    const int i = engine::RandomStreams::Get("characters").Range(0, static_cast<int>(characterStubs.size()));
    return characterStubs[static_cast<std::size_t>(i)].character;
}

const CharacterStub* CharacterDatabase::getOneTimeOfferToShow() const {
    const PersistableState* state = PersistableState::Instance();
    const auto& unlocked = state ? state->unlockedCharacters : Empty();
    const auto& shown = state ? state->oneTimeOfferCharactersShown : Empty();
    for (const CharacterStub& stub : characterStubs)
        if (stub.isOneTimeOffer() && !Contains(unlocked, stub.name()) && !Contains(shown, stub.name())) return &stub;
    return getPseudoRandomOneTimeOfferNotUnlocked();
}

const CharacterStub* CharacterDatabase::getPseudoRandomOneTimeOfferNotUnlocked() const {
    const PersistableState* state = PersistableState::Instance();
    const auto& unlocked = state ? state->unlockedCharacters : Empty();
    std::vector<const CharacterStub*> offers;
    for (const CharacterStub& stub : characterStubs)
        if (stub.isOneTimeOffer() && !Contains(unlocked, stub.name())) offers.push_back(&stub);
    if (offers.empty()) return nullptr;
    const int count = static_cast<int>(offers.size());
    const int shownCount = state ? state->oneTimeOffersShown : 0;
    return offers[static_cast<std::size_t>(((shownCount % count) + count) % count)];
}

}  // namespace kitrace

using kitrace::CharacterDatabase;
ENGINE_RECORD(CharacterDatabase) { b.Field("characterStubs", &CharacterDatabase::characterStubs).Count(1, 256); }
