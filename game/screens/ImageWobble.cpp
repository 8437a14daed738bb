/*
 * Repeats one scale animation on a transform until the task is stopped, with each pass starting
 * from the remembered resting scale.
 */
#include "game/screens/ImageWobble.h"

#include "game/modules/AnimationHelper.h"

namespace kitrace {

engine::Task ImageWobble::Run(engine::Transform* transform, float duration, float peakScale, const engine::AnimationCurve* curve) {
    if (!transform) co_return;
    if (!resting_) resting_ = transform->localScale();
    const engine::Vector3 s = *resting_;
    if (duration <= 0.0f) co_return;  // a zero-length pulse would spin without yielding
    for (;;) {
        // A resting scale of 1 and a peakScale of 1.1 give a target of 1.1.
        engine::Task pulse = OstraModules::AnimationHelper::AnimateLocalScale(duration, transform, s, s * peakScale, curve);
        co_await std::move(pulse);
    }
}

}  // namespace kitrace
