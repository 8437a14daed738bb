/*
 * Runs an endless swing between two local rotations as one task, tied to the component being
 * enabled. Awake records the home rotation, OnEnable starts the loop and OnDisable stops it. The
 * loop awaits each swing and rest in turn, so one full cycle takes twice duration plus
 * waitDuration, 4 seconds at the defaults.
 */
#include "game/course/ObstacleRotator.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/course/EasingCurve.h"
#include "game/modules/AnimationHelper.h"

namespace kitrace {

// Read in Awake and not in OnEnable: a piece switched off in mid-swing would otherwise take its
// tilted rotation as the new home.
void ObstacleRotator::Awake() { startRotation = transform()->localRotation(); }

// Started here rather than in Awake so that a piece switched off and on again keeps moving.
void ObstacleRotator::OnEnable() { StartTask(RotateCr()); }
void ObstacleRotator::OnDisable() { StopAllTasks(); }

engine::Task ObstacleRotator::RotateCr() {
    using OstraModules::AnimationHelper;
    // Runs once per enable, so a piece switched on again waits this offset again before it swings.
    co_await engine::WaitForSeconds(timeOffset);
    while (true) {
        // Each swing starts from the rotation it has now, in case something else turned it.
        engine::Task out = AnimationHelper::AnimateLocalRotation(duration, transform(), transform()->localRotation(),
                                                                 engine::math::Euler(endRotation), CurveOrLinear(rotateCurveStart));
        co_await std::move(out);
        co_await engine::WaitForSeconds(waitDuration);
        engine::Task back = AnimationHelper::AnimateLocalRotation(duration, transform(), transform()->localRotation(),
                                                                  startRotation, CurveOrLinear(rotateCurveEnd));
        co_await std::move(back);
        co_await engine::WaitForSeconds(waitDuration);
    }
}

}  // namespace kitrace

using kitrace::ObstacleRotator;
ENGINE_COMPONENT(ObstacleRotator, engine::Component) {
    b.Field("endRotation", &ObstacleRotator::endRotation).Range(-720, 720)
        .Field("duration", &ObstacleRotator::duration).Range(0.05, 60)
        .Field("waitDuration", &ObstacleRotator::waitDuration).Range(0, 60)
        .Field("timeOffset", &ObstacleRotator::timeOffset).Range(0, 60)
        .Field("rotateCurveStart", &ObstacleRotator::rotateCurveStart)
        .Field("rotateCurveEnd", &ObstacleRotator::rotateCurveEnd);
}
