#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace engine {
class Transform;
}

namespace OstraModules {

/// Tweens as frame tasks: each animates one property from a start to an end value over a
/// duration, shaped by an optional curve (none: linear from 0 to 1). Start one with
/// StartTask on a component or co_await it inside a task.
///
/// Timing, shared by all of them through Animate: the first step runs on the frame the task
/// starts, with progress already advanced by one frame; the end value is applied on the frame
/// progress leaves [0, 1] and once more on the following frame, when the task ends. A duration
/// of 0 or less leaves the range on the first step. The value is start + e x (end - start), not
/// clamped, so a curve above 1 overshoots the end. A curve passed in must outlive the tween.
/// A target that is destroyed while its tween runs is simply no longer written.
class AnimationHelper {
public:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using Quaternion = engine::Quaternion;
    using Color = engine::Color;
    using Curve = engine::AnimationCurve;

    /// Progress t starts at tInitialValue and moves by frame time / duration x tDirection each
    /// frame; lerpFunction gets curve(clamp(t, 0, 1)).
    static engine::Task Animate(float duration, std::function<void(float)> lerpFunction, const engine::AnimationCurve* curve,
                                float tInitialValue, float tDirection);

    static engine::Task AnimateLocalPosition(float duration, engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                             const Curve* curve = nullptr);
    static engine::Task AnimateGlobalPosition(float duration, engine::Transform* transform, Vector3 startPos, Vector3 endPos,
                                              const Curve* curve = nullptr);
    static engine::Task AnimateLocalScale(float duration, engine::Transform* transform, Vector3 startScale, Vector3 endScale,
                                          const Curve* curve = nullptr);
    /// Euler angles in degrees, interpolated as numbers (no wrap-around).
    static engine::Task AnimateLocalEulerAngles(float duration, engine::Transform* transform, Vector3 startAngle,
                                                Vector3 endAngle, const Curve* curve = nullptr);
    static engine::Task AnimateGlobalEulerAngles(float duration, engine::Transform* transform, Vector3 startAngle,
                                                 Vector3 endAngle, const Curve* curve = nullptr);
    /// Component-wise interpolation (the short way round), normalised.
    static engine::Task AnimateLocalRotation(float duration, engine::Transform* transform, Quaternion startRotation,
                                             Quaternion endRotation, const Curve* curve = nullptr);
    static engine::Task AnimateGlobalRotation(float duration, engine::Transform* transform, Quaternion startRotation,
                                              Quaternion endRotation, const Curve* curve = nullptr);
    /// Wobbles around startPos, growing with the curve's value, then settles back in 0.05 s.
    static engine::Task ShakeLocalPosition(float duration, engine::Transform* transform, Vector3 startPos, const Curve* curve,
                                           float amount, float tremor, float phase);

    // Screen elements and materials: any target with the member named (a RectTransform's
    // anchoredPosition / sizeDelta, an Image's or Text's color, a Text's fontSize, a material's
    // SetColor(name, color)). Colours and font sizes are clamped to the range between the ends.
    template <class RectT>
    static engine::Task AnimateAnchoredPosition(float duration, RectT* rect, Vector2 startPos, Vector2 endPos,
                                                const Curve* curve = nullptr) {
        const Vector2 diff = endPos - startPos;
        engine::Ref<RectT> target(rect);
        return Animate(duration, [target, startPos, diff](float e) { if (target) target->anchoredPosition = startPos + e * diff; },
                       curve, 0.0f, 1.0f);
    }
    template <class RectT>
    static engine::Task AnimateSizeDelta(float duration, RectT* rect, Vector2 startSize, Vector2 endSize,
                                         const Curve* curve = nullptr) {
        const Vector2 diff = endSize - startSize;
        engine::Ref<RectT> target(rect);
        return Animate(duration, [target, startSize, diff](float e) { if (target) target->sizeDelta = startSize + e * diff; },
                       curve, 0.0f, 1.0f);
    }
    template <class ImageT>
    static engine::Task AnimateImageColor(float duration, ImageT* image, Color startColor, Color endColor,
                                          const Curve* curve = nullptr) {
        engine::Ref<ImageT> target(image);
        return Animate(duration, [target, startColor, endColor](float e) { if (target) target->color = Color::Lerp(startColor, endColor, e); },
                       curve, 0.0f, 1.0f);
    }
    template <class TextT>
    static engine::Task AnimateTextColor(float duration, TextT* text, Color startColor, Color endColor,
                                         const Curve* curve = nullptr) {
        return AnimateImageColor(duration, text, startColor, endColor, curve);
    }
    template <class TextT>
    static engine::Task AnimateFontSize(float duration, TextT* text, float startSize, float endSize,
                                        const Curve* curve = nullptr) {
        engine::Ref<TextT> target(text);
        return Animate(duration, [target, startSize, endSize](float e) { if (target) target->fontSize = engine::math::Lerp(startSize, endSize, e); },
                       curve, 0.0f, 1.0f);
    }
    /// `material` is a pointer or shared pointer to a material; it is kept alive by the tween.
    template <class MaterialPtr>
    static engine::Task AnimateMaterialColor(float duration, MaterialPtr material, std::string propertyName,
                                             Color startColor, Color endColor, const Curve* curve = nullptr) {
        return Animate(duration, [material, propertyName, startColor, endColor](float e) {
            if (material) material->SetColor(propertyName, Color::Lerp(startColor, endColor, e));
        }, curve, 0.0f, 1.0f);
    }

    /// Runs the task to its end, then calls whenDone once (not when the task is stopped).
    static engine::Task RunWithCallBack(engine::Task enumerator, std::function<void()> whenDone);
    /// Starts every task on owner and ends on the first frame on which all have ended (or were
    /// stopped); an empty list ends at once.
    static engine::Task AnimateParallel(engine::Component* owner, std::vector<engine::Task> enumerators);
};

}  // namespace OstraModules
