#pragma once
#include <vector>

#include "game/screens/TutorialHandAnimationInfos.h"

namespace kitrace {

/// A library of tutorial hand scripts.
struct TutorialHandAnimationDatabase : engine::DataAsset {
    std::vector<TutorialHandAnimationInfos> handAnimations;
};

}  // namespace kitrace
