/*
 * Swings an arrow from one side to the other for as long as the component is enabled, and turns
 * its angle into a multiplier. A looping task moves the arrow, while the reading works from the
 * current angle alone and so needs no running swing.
 */
#include "game/screens/RewardWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/modules/AnimationHelper.h"

namespace kitrace {

void RewardWheel::OnEnable() { startWheel(); }

void RewardWheel::OnDisable() { stopWheel(); }

void RewardWheel::startWheel() {
    StopAllTasks();  // a restart swings from the left end again
    isSpinning = true;
    StartTask(MoveArrow());
}

// Nothing here resets the angle, so GetMultiplier can still be read after the stop.
void RewardWheel::stopWheel() {
    isSpinning = false;
    StopAllTasks();
}

// Each pass starts at the left end again. The pivot is checked only between swings, and the loop
// ends once it is gone.
engine::Task RewardWheel::MoveArrow() {
    while (arrowPivot) {
        engine::Task swing = OstraModules::AnimationHelper::AnimateLocalEulerAngles(
            fullCycleTime, arrowPivot->transform(), engine::Vector3(0, 0, -maxRotationAngle),
            engine::Vector3(0, 0, maxRotationAngle), rotationCurve.keys.empty() ? nullptr : &rotationCurve);
        co_await std::move(swing);
    }
}

int RewardWheel::GetMultiplier() const {
    return MultiplierAt(arrowPivot ? arrowPivot->transform()->localEulerAngles().z : 0.0f);
}

int RewardWheel::MultiplierAt(float storedDegrees) const {
    if (scoreAngles.empty()) return 1;  // the asset check refuses such a wheel
    // Stored angles run from 0 to 360, so a left deflection of 30 degrees arrives as 330 and
    // becomes -30, then 30 without its sign.
    float a = storedDegrees > 180.0f ? storedDegrees - 360.0f : storedDegrees;
    // Angles beyond the last band count as its upper bound, so they pay the last multiplier.
    a = std::clamp(std::fabs(a), 0.0f, scoreAngles.back().maxAngle);
    for (const ScoreAngle& band : scoreAngles)
        if (band.maxAngle >= a) return band.multiplier;
    return scoreAngles.back().multiplier;
}

}  // namespace kitrace

using kitrace::RewardWheel;
using kitrace::ScoreAngle;
ENGINE_RECORD(ScoreAngle) { b.Field("maxAngle", &ScoreAngle::maxAngle).Field("multiplier", &ScoreAngle::multiplier); }
ENGINE_COMPONENT(RewardWheel, engine::Component) {
    b.Field("arrowPivot", &RewardWheel::arrowPivot)
        .Field("rotationCurve", &RewardWheel::rotationCurve)
        .Field("scoreAngles", &RewardWheel::scoreAngles)
        .Field("fullCycleTime", &RewardWheel::fullCycleTime)
        .Field("maxRotationAngle", &RewardWheel::maxRotationAngle);
}
