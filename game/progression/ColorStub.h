#pragma once
#include <string>

#include "engine/core/MathUtil.h"
#include "game/progression/UnlockType.h"

namespace kitrace {

/// A racer colour of the catalogue, identified by its id.
struct ColorStub {
    engine::Color color;           ///< racer and vehicle
    engine::Color secondaryColor;  ///< the character's clothes
    std::string id;
    bool isUnlocked = false;       ///< owned from the start
    int price = 0;                 ///< coins or videos, by unlockType
    UnlockType unlockType = UnlockType::CoinShop;

    std::string videoId() const { return "color_" + id; }
    /// Owned: free from the start or in the saved unlockedColors.
    bool isAvailable() const;
    bool isVisible() const { return true; }
    friend bool operator==(const ColorStub&, const ColorStub&) = default;
};

}  // namespace kitrace
