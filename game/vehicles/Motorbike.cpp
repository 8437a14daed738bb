#include "game/vehicles/Motorbike.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

using engine::Quaternion;

namespace {
/// Component-wise interpolation the short way round, normalised.
Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}
}  // namespace

void Motorbike::ExtendedInitialize() {
    driving.maxSpeed = motorbike.maxSpeed;
    driving.speedAcc = motorbike.speedAcc;
}

void Motorbike::ExtendedLateUpdateTick() { RotateWheels(); }

void Motorbike::RotateBasedOnControlDirection(const engine::Vector3& directionV) {
    Vehicle::RotateBasedOnControlDirection(directionV);
    if (!motorbikePivot) return;
    // directionV is this frame's step, so the lean grows with the sideways speed.
    engine::Transform* pivot = motorbikePivot->transform();
    const Quaternion lean = engine::math::Euler(0.0f, 0.0f, -motorbike.leanPerUnit * directionV.x);
    pivot->SetLocalRotation(Nlerp(pivot->localRotation(), lean, motorbike.leanLerp));
}

}  // namespace kitrace

using kitrace::Motorbike;
ENGINE_COMPONENT(Motorbike, kitrace::Vehicle) { b.Field("motorbikePivot", &Motorbike::motorbikePivot); }
