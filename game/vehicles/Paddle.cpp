#include "game/vehicles/Paddle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kitrace {

using engine::Quaternion;

namespace {
float Shape(const engine::AnimationCurve& curve, float t) { return curve.keys.empty() ? t : curve.Evaluate(t); }

/// Spherical interpolation that follows t past 0 and 1, as an overshooting curve asks.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, t); }
}  // namespace

void Paddle::OnEnable() {
    // The boat is switched off and on again (parked hidden, then shown): an oar caught mid-stroke
    // would otherwise take that pose as its rest and drift further with every enable.
    if (!restRecorded_) {
        rest_ = transform()->localRotation();
        restRecorded_ = true;
    }
    const float d = static_cast<float>(direction);
    startRotation = rest_ * engine::math::Euler(0.0f, -settings.sweep * d, 0.0f);
    endRotation = rest_ * engine::math::Euler(0.0f, settings.sweep * d, 0.0f);
}

void Paddle::UpdateTick() {
    float t = T;
    if (t > settings.catchPoint) {
        t += settings.selfRate * engine::Time::deltaTime;
        T = t;
    }
    engine::Transform* oar = transform();
    if (t < 1.0f) {
        oar->SetLocalRotation(SlerpUnclamped(startRotation, endRotation, Shape(backCurve, T)));
    } else if (t < 2.0f) {
        const float u = t - 1.0f;
        if (innerPivot) {
            const Quaternion low = engine::math::Euler(0.0f, 0.0f, settings.liftStart);
            const Quaternion high = engine::math::Euler(0.0f, 0.0f, settings.liftEnd);
            innerPivot->transform()->SetLocalRotation(SlerpUnclamped(low, high, Shape(upDownCurve, u)));
        }
        static const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        oar->SetLocalRotation(SlerpUnclamped(endRotation, startRotation, ease.Evaluate(u)));
    } else {
        T = 0.0f;
    }
}

}  // namespace kitrace

using kitrace::Paddle;
ENGINE_COMPONENT(Paddle, engine::Component) {
    b.Field("innerPivot", &Paddle::innerPivot)
        .Field("backCurve", &Paddle::backCurve)
        .Field("upDownCurve", &Paddle::upDownCurve)
        .Field("direction", &Paddle::direction).Range(-1, 1);
}
