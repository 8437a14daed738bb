#pragma once
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Task.h"
#include "engine/core/Transform.h"

namespace kitrace {

/// The endless scale pulse of a prize picture. The resting scale is taken once, at the first
/// pass, so a pulse cut short or a curve that does not return to 0 cannot make it grow.
class ImageWobble {
public:
    /// Runs until its owner stops it; `transform` must outlive the task (it is the owner's child).
    engine::Task Run(engine::Transform* transform, float duration, float peakScale, const engine::AnimationCurve* curve);
    std::optional<engine::Vector3> restingScale() const { return resting_; }

private:
    std::optional<engine::Vector3> resting_;
};

}  // namespace kitrace
