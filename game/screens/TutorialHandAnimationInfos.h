#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/Assets.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

enum class TutorialHandActionType : int { Press = 0, Release = 1, Wait = 2, CustomAnimation = 3, Move = 4 };

/// One step of a tutorial hand's script.
struct TutorialHandAnimationInfo {
    TutorialHandActionType type = TutorialHandActionType::Press;
    float duration = 1.0f;        ///< seconds for Wait and Move; playback speed for CustomAnimation
    std::string triggerName;      ///< animation trigger of CustomAnimation
    engine::Vector2 localPosition{100, 100};  ///< Move's target from the hand's resting place, canvas units
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);  ///< easing of Move
};

/// A script of steps, kept as data.
struct TutorialHandAnimationInfos : engine::DataAsset {
    std::vector<TutorialHandAnimationInfo> infos;
};

}  // namespace kitrace
