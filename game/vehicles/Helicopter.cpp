/*
 * Adds two motions to the shared flight: a pivot that eases into a tilt while the vehicle moves,
 * and a rotor that keeps turning.
 */
#include "game/vehicles/Helicopter.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kitrace {

Helicopter::Helicopter() {
    // Set at construction, ahead of ExtendedInitialize(), which copies maxSpeed into the driving
    // settings.
    flying.liftOffDistance = 6.0f;
    flying.maxSpeed = 25.0f;
}

void Helicopter::RotateBasedOnControlDirection(const engine::Vector3& directionV) {
    FlyingVehicle::RotateBasedOnControlDirection(directionV);
    if (!helicopterPivot) return;
    engine::Transform* pivot = helicopterPivot->transform();
    // The base call returns early on a step too short to bank, but the pivot still eases on, back
    // to level once isMoving is false.
    const engine::Quaternion tilt = engine::math::Euler(isMoving ? helicopter.tiltPitch : 0.0f, 0.0f, 0.0f);
    pivot->SetLocalRotation(engine::math::Nlerp(pivot->localRotation(), tilt, helicopter.tiltLerp));
}

void Helicopter::FlyingLateUpdateTick() {
    if (!rotor) return;
    engine::Transform* r = rotor->transform();
    r->SetLocalRotation(r->localRotation() * engine::math::Euler(0.0f, helicopter.rotorSpin * engine::Time::deltaTime, 0.0f));
}

}  // namespace kitrace

using kitrace::Helicopter;
ENGINE_COMPONENT(Helicopter, kitrace::FlyingVehicle) {
    b.Field("rotor", &Helicopter::rotor).Field("helicopterPivot", &Helicopter::helicopterPivot);
}
