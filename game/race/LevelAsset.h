#pragma once
#include <vector>

#include "engine/assets/Assets.h"
#include "game/race/LevelSegment.h"

namespace kitrace {

/// One level: its stages in race order (at least one).
struct LevelAsset : engine::DataAsset {
    std::vector<LevelSegment> levelSegments;
};

}  // namespace kitrace
