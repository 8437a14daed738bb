#pragma once
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"
#include "game/progression/UnlockType.h"

namespace kitrace {

/// A character of the catalogue. Its identity is the model template's object name.
struct CharacterStub {
    engine::TemplateRef character;  ///< a SkinModel template
    bool isUnlocked = false;        ///< owned from the start
    int price = 0;                  ///< coins or videos, by unlockType
    UnlockType unlockType = UnlockType::CoinShop;
    std::string title;              ///< display title; upper-cased with '_' for spaces it keys the offer title
    engine::Sprite icon;            ///< the shop button's picture
    engine::Color iconColor{1, 1, 1, 1};  ///< its tint while it is shown bright

    std::string name() const { return character.name(); }
    bool isOneTimeOffer() const { return unlockType == UnlockType::OneTimeOffer; }
    std::string videoId() const { return "character_" + name(); }
    /// Owned: free from the start or in the saved unlockedCharacters.
    bool isAvailable() const;
    /// Listed in the shop: offer characters only once claimed.
    bool isVisible() const;
};

}  // namespace kitrace
