#include "game/vehicles/RowingBoat.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/course/WaterObjectAnimator.h"

namespace kitrace {

void RowingBoat::ExtendedInitialize() {
    driving.maxSpeed = rowing.maxSpeed;
    driving.speedAcc = rowing.speedAcc;
    vehicleControlSpeed = false;
}

void RowingBoat::ExtendedLateUpdateTick() {
    const float dt = engine::Time::deltaTime;
    if (isMoving)
        for (const auto& paddle : paddles)
            if (paddle && paddle->T < 1.0f) paddle->T += dt;
    for (const auto& paddle : paddles)
        if (paddle) paddle->UpdateTick();
    // The push follows the first oar's pull, throttle or not: a stroke past the catch finishes.
    if (!paddles.empty() && paddles.front() && paddles.front()->InPull())
        Speed += speedCurve.Evaluate(paddles.front()->T) * rowing.strokePush * dt;
    // The base step clamps before the push: keep the stored speed within the same limit.
    Speed = std::min(Speed, std::max(driving.minSpeed, driving.maxSpeed * speedMultiplier) + speedBoost);
}

}  // namespace kitrace

using kitrace::RowingBoat;
ENGINE_COMPONENT(RowingBoat, kitrace::Vehicle) {
    b.Field("waterObjectAnimator", &RowingBoat::waterObjectAnimator)
        .Field("paddles", &RowingBoat::paddles)
        .Field("speedCurve", &RowingBoat::speedCurve);
}
