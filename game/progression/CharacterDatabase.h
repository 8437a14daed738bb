#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
#include "game/progression/CharacterStub.h"

namespace kitrace {

/// The characters in shop order. Lookups fall back to the first entry; they give none only for
/// an empty catalogue, which the asset check reports.
struct CharacterDatabase : engine::DataAsset {
    std::vector<CharacterStub> characterStubs;

    /// The first entry named key, else the first entry (an unknown or empty key included).
    const CharacterStub* getCharacterStub(const std::string& key) const;
    /// The entry for the saved currentCharacter.
    const CharacterStub* getPersistedChosenCharacter() const;
    /// The model of an entry drawn uniformly from the whole list (locked ones and repeats too).
    engine::TemplateRef getRandomCharacterModel() const;
    /// The first offer character neither owned nor shown yet; else the rotation below.
    const CharacterStub* getOneTimeOfferToShow() const;
    /// The unowned offer characters in list order, entry oneTimeOffersShown mod their count;
    /// none when every offer character is owned.
    const CharacterStub* getPseudoRandomOneTimeOfferNotUnlocked() const;
};

}  // namespace kitrace
