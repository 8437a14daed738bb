/*
 * Gives the base vehicle the motorbike's speed figures, turns its wheels and tips the body pivot
 * once the base has turned the heading.
 */
#include "game/vehicles/Motorbike.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

using engine::Quaternion;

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
    // A step of 0.2 units towards +x aims at -9 degrees about z. The pivot takes 0.7 of the gap,
    // so from upright it reaches about -6.3, and about -1.9 one call after the step falls back to
    // 0.
    const Quaternion lean = engine::math::Euler(0.0f, 0.0f, -motorbike.leanPerUnit * directionV.x);
    pivot->SetLocalRotation(engine::math::Nlerp(pivot->localRotation(), lean, motorbike.leanLerp));
}

}  // namespace kitrace

using kitrace::Motorbike;
ENGINE_COMPONENT(Motorbike, kitrace::Vehicle) { b.Field("motorbikePivot", &Motorbike::motorbikePivot); }
