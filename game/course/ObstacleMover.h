#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Moves an obstacle back and forth between where it was authored and endLocalPosition, resting
/// at each end. Copies with different timeOffset values run out of phase. The loop starts with
/// the piece, so obstacles already move behind the start screen, and never stops.
class ObstacleMover : public engine::Component {
public:
    engine::Vector3 endLocalPosition{0, 0, 0};  ///< far end of the motion, in the parent's space
    float duration = 1.0f;                      ///< seconds per one-way move
    float waitDuration = 1.0f;                  ///< seconds of rest at each end
    float timeOffset = 0.0f;                    ///< seconds of rest before the first move
    engine::AnimationCurve curveStart;          ///< shapes the move out; no keys: linear
    engine::AnimationCurve curveEnd;            ///< shapes the move back; no keys: linear

    engine::Vector3 startLocalPos{0, 0, 0};  ///< local position at creation

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task RotateCr();
};

}  // namespace kitrace
