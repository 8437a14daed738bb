#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/race/LevelAsset.h"

namespace kitrace {

/// The normal levels in play order; the level counter wraps around this list.
struct LevelDatabase : engine::DataAsset {
    std::vector<std::shared_ptr<LevelAsset>> levels;
};

}  // namespace kitrace
