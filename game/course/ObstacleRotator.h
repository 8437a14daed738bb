#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Swings an obstacle back and forth between its authored rotation and endRotation, resting at
/// each end; the same loop as ObstacleMover, with rotations.
class ObstacleRotator : public engine::Component {
public:
    engine::Vector3 endRotation{0, 0, 0};  ///< far end of the swing, local Euler angles, degrees
    float duration = 1.0f;                 ///< seconds per one-way swing
    float waitDuration = 1.0f;             ///< seconds of rest at each end
    float timeOffset = 0.0f;               ///< seconds of rest before the first swing
    engine::AnimationCurve rotateCurveStart;  ///< shapes the swing out; no keys: linear
    engine::AnimationCurve rotateCurveEnd;    ///< shapes the swing back; no keys: linear

    engine::Quaternion startRotation{1, 0, 0, 0};  ///< local rotation at creation

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task RotateCr();
};

}  // namespace kitrace
