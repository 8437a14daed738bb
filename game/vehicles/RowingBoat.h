#pragma once
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "game/vehicles/Paddle.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

class WaterObjectAnimator;

/// Rowing numbers.
struct RowingSettings {
    float maxSpeed = 25.0f;    ///< units/s
    float speedAcc = 40.0f;    ///< units/s², the coasting loss; the throttle itself adds nothing
    float strokePush = 35.0f;  ///< units/s² at a speed curve value of 1
};

/// The rowing boat does not speed up from the throttle: the throttle moves its oars, and the
/// first oar's pull pushes the boat along `speedCurve`. It floats on the water like any ground
/// vehicle on a road (the water counts as ground) and bobs through its animator.
class RowingBoat : public Vehicle {
public:
    engine::Ref<WaterObjectAnimator> waterObjectAnimator;  ///< editor-set; bobs on its own
    std::vector<engine::Ref<Paddle>> paddles;              ///< editor-set, at least one; the first paces the boat
    engine::AnimationCurve speedCurve;                     ///< pull progress 0..1 → share of strokePush
    RowingSettings rowing;

protected:
    void ExtendedInitialize() override;
    void ExtendedLateUpdateTick() override;
};

}  // namespace kitrace
