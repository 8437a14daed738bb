#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/LazyAsset.h"
#include "game/race/LevelAsset.h"

namespace kitrace {

/// The normal levels in play order; the level counter wraps around this list. A level's file is
/// read when it is first played (or checked), not with the list.
struct LevelDatabase : engine::DataAsset {
    std::vector<engine::LazyAsset<LevelAsset>> levels;
};

}  // namespace kitrace
