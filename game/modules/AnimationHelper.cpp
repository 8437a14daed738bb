/*
 * Moves a value from a start to an end over several frames and writes it to a target at each step.
 * Animate is the one place that advances progress; the position, scale and angle methods hand a
 * setter to AnimateVector, the rotation methods hand one to AnimateQuaternion, and these two wrap
 * it in a function for Animate. Transforms are held through engine::Ref and tested before a write,
 * because they can be destroyed between frames. ShakeLocalPosition chains two tweens, while
 * AnimateParallel runs a list of tasks side by side and counts them down through RunWithCallBack.
 */
#include "game/modules/AnimationHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace OstraModules {

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Static because Animate keeps a reference to the curve across frames; a temporary would be gone
// after the first wait.
const engine::AnimationCurve& LinearCurve() {
    static const engine::AnimationCurve linear = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    return linear;
}

/// start + e x diff written through setter while the transform lives.
engine::Task AnimateVector(float duration, Transform* transform, Vector3 start, Vector3 end, const engine::AnimationCurve* curve,
                           void (Transform::*setter)(const Vector3&)) {
    // This function is no coroutine: the difference and the reference are taken during the call
    // and copied into the lambda, so no local has to outlive it.
    const Vector3 diff = end - start;
    engine::Ref<Transform> target(transform);
    return AnimationHelper::Animate(
        duration, [target, start, diff, setter](float e) { if (target) (target.Get()->*setter)(start + e * diff); }, curve, 0.0f,
        1.0f);
}

// Blends the four components, then rescales to unit length. t is not clamped, so a curve above 1
// turns past b. Example: from no turn (w 1) to a half turn about z (z 1), t 0.5 gives w 0.5 and z
// 0.5 with length 0.707, hence w 0.707 and z 0.707, a quarter turn.
Quaternion LerpUnclampedNormalised(const Quaternion& a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;  // the short way round
    const Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // Unit quaternions stay well above this limit, since the flip leaves their dot product at 0 or
    // more; the fallback to a keeps zero-length input from being divided by zero.
    return length > 1e-12f ? q / length : a;
}

engine::Task AnimateQuaternion(float duration, Transform* transform, Quaternion start, Quaternion end, const engine::AnimationCurve* curve,
                               void (Transform::*setter)(const Quaternion&)) {
    engine::Ref<Transform> target(transform);
    return AnimationHelper::Animate(
        duration,
        [target, start, end, setter](float e) { if (target) (target.Get()->*setter)(LerpUnclampedNormalised(start, end, e)); },
        curve, 0.0f, 1.0f);
}

}  // namespace

engine::Task AnimationHelper::Animate(float duration, std::function<void(float)> lerpFunction, const engine::AnimationCurve* curve,
                                      float tInitialValue, float tDirection) {
    const engine::AnimationCurve& c = curve ? *curve : LinearCurve();
    float t = tInitialValue;
    while (true) {
        // The negated test also ends the tween when t is NaN, which takes the curve's value at 1.
        // Example: duration 0.1 with frames of 0.04 gives t 0.4, 0.8 and 1.2; the third step
        // already applies the end value, and the next frame lands here, applies it again and ends.
        // A t of exactly 1 is still in range and takes another step.
        if (!(t >= 0.0f && t <= 1.0f)) {
            if (lerpFunction) lerpFunction(c.Evaluate(t < 0.0f ? 0.0f : 1.0f));
            co_return;
        }
        // With no duration the tween jumps to the end it runs towards (a division by zero, or a
        // negative duration running it backwards, would not).
        if (duration > 0.0f) t += engine::Time::deltaTime / duration * tDirection;
        else t = tDirection < 0.0f ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        // t may be past the end or infinite by now; the range test only sees that a frame later,
        // at the top of the loop.
        if (lerpFunction) lerpFunction(c.Evaluate(std::clamp(t, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
}

engine::Task AnimationHelper::AnimateLocalPosition(float duration, Transform* transform, Vector3 startPos, Vector3 endPos,
                                                   const Curve* curve) {
    return AnimateVector(duration, transform, startPos, endPos, curve, &Transform::SetLocalPosition);
}

engine::Task AnimationHelper::AnimateGlobalPosition(float duration, Transform* transform, Vector3 startPos, Vector3 endPos,
                                                    const Curve* curve) {
    return AnimateVector(duration, transform, startPos, endPos, curve, &Transform::SetPosition);
}

engine::Task AnimationHelper::AnimateLocalScale(float duration, Transform* transform, Vector3 startScale, Vector3 endScale,
                                                const Curve* curve) {
    return AnimateVector(duration, transform, startScale, endScale, curve, &Transform::SetLocalScale);
}

// Each angle runs straight between its two numbers: 350 to 10 goes back through 180 at the halfway
// point, not forward over 360.
engine::Task AnimationHelper::AnimateLocalEulerAngles(float duration, Transform* transform, Vector3 startAngle, Vector3 endAngle,
                                                      const Curve* curve) {
    return AnimateVector(duration, transform, startAngle, endAngle, curve, &Transform::SetLocalEulerAngles);
}

engine::Task AnimationHelper::AnimateGlobalEulerAngles(float duration, Transform* transform, Vector3 startAngle, Vector3 endAngle,
                                                       const Curve* curve) {
    return AnimateVector(duration, transform, startAngle, endAngle, curve, &Transform::SetEulerAngles);
}

engine::Task AnimationHelper::AnimateLocalRotation(float duration, Transform* transform, Quaternion startRotation,
                                                   Quaternion endRotation, const Curve* curve) {
    return AnimateQuaternion(duration, transform, startRotation, endRotation, curve, &Transform::SetLocalRotation);
}

engine::Task AnimationHelper::AnimateGlobalRotation(float duration, Transform* transform, Quaternion startRotation,
                                                    Quaternion endRotation, const Curve* curve) {
    return AnimateQuaternion(duration, transform, startRotation, endRotation, curve, &Transform::SetRotation);
}

engine::Task AnimationHelper::ShakeLocalPosition(float duration, Transform* transform, Vector3 startPos, const Curve* curve,
                                                 float amount, float tremor, float phase) {
    engine::Ref<Transform> target(transform);
    // Tasks are built into locals before co_await: g++ 12 can destroy temporaries of a co_await
    // expression twice.
    std::function<void(float)> wobble = [target, startPos, amount, tremor, phase](float e) {
        if (!target) return;
        const Vector3 offset(std::sin(phase + tremor * e) * e * amount, std::cos(phase + tremor * e * 0.6f) * e * amount, 0.0f);
        target->SetLocalPosition(startPos + offset);
    };
    engine::Task shake = Animate(duration, std::move(wobble), curve, 0.0f, 1.0f);
    co_await std::move(shake);
    // The transform may have been destroyed during the shake, and its position is read next.
    if (!target) co_return;
    // Starts from wherever the shake left the transform, so there is no jump, and ends exactly on
    // startPos.
    engine::Task settle = AnimateLocalPosition(0.05f, target.Get(), target->localPosition(), startPos, nullptr);
    co_await std::move(settle);
}

engine::Task AnimationHelper::RunWithCallBack(engine::Task enumerator, std::function<void()> whenDone) {
    co_await std::move(enumerator);
    if (whenDone) whenDone();
}

engine::Task AnimationHelper::AnimateParallel(engine::Component* owner, std::vector<engine::Task> enumerators) {
    engine::Ref<engine::Component> host(owner);
    if (!host) co_return;
    // Shared with the callbacks, which may run after this coroutine's frame is gone. Example: of
    // three tasks one is stopped, so the count stays at 1 and the wait ends through anyRunning
    // instead.
    auto remaining = std::make_shared<int>(static_cast<int>(enumerators.size()));
    std::vector<engine::TaskHandle> handles;
    handles.reserve(enumerators.size());
    for (engine::Task& task : enumerators)
        handles.push_back(host->StartTask(RunWithCallBack(std::move(task), [remaining] { --*remaining; })));
    // A task stopped from outside never counts down; it has ended all the same.
    const auto anyRunning = [&handles] {
        return std::any_of(handles.begin(), handles.end(), [](engine::TaskHandle h) { return h.IsRunning(); });
    };
    while (*remaining > 0 && anyRunning()) co_await engine::NextFrame();
}

}  // namespace OstraModules
