#include "game/course/ObstacleMover.h"

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/course/EasingCurve.h"
#include "game/modules/AnimationHelper.h"

namespace kitrace {

void ObstacleMover::Awake() { startLocalPos = transform()->localPosition(); }

// Started here rather than in Awake so that a piece switched off and on again keeps moving.
void ObstacleMover::OnEnable() { StartTask(RotateCr()); }
void ObstacleMover::OnDisable() { StopAllTasks(); }

engine::Task ObstacleMover::RotateCr() {
    using OstraModules::AnimationHelper;
    co_await engine::WaitForSeconds(timeOffset);
    while (true) {
        // Each leg starts from where the obstacle is now, in case something else moved it.
        engine::Task out = AnimationHelper::AnimateLocalPosition(duration, transform(), transform()->localPosition(),
                                                                 endLocalPosition, CurveOrLinear(curveStart));
        co_await std::move(out);
        co_await engine::WaitForSeconds(waitDuration);
        engine::Task back = AnimationHelper::AnimateLocalPosition(duration, transform(), transform()->localPosition(),
                                                                  startLocalPos, CurveOrLinear(curveEnd));
        co_await std::move(back);
        co_await engine::WaitForSeconds(waitDuration);
    }
}

}  // namespace kitrace

using kitrace::ObstacleMover;
ENGINE_COMPONENT(ObstacleMover, engine::Component) {
    b.Field("endLocalPosition", &ObstacleMover::endLocalPosition).Range(-1000, 1000)
        .Field("duration", &ObstacleMover::duration).Range(0.05, 60)
        .Field("waitDuration", &ObstacleMover::waitDuration).Range(0, 60)
        .Field("timeOffset", &ObstacleMover::timeOffset).Range(0, 60)
        .Field("curveStart", &ObstacleMover::curveStart)
        .Field("curveEnd", &ObstacleMover::curveEnd);
}
