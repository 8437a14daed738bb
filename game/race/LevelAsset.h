#pragma once
#include <vector>

#include "engine/assets/Assets.h"
#include "game/race/LevelSegment.h"

namespace kitrace {

/// One level: its stages in race order (at least one).
struct LevelAsset : engine::DataAsset {
    std::vector<LevelSegment> levelSegments;
    /// Racers including the user on this level; 0 keeps the game scene's field. The first
    /// levels race a smaller field, so a new player can win while learning.
    int numberOfPlayers = 0;
};

}  // namespace kitrace
