/*
 * Spins the propeller by elapsed time, not by call: 1200 degrees/s over 0.02 s is 24 degrees.
 * Without a propeller it does nothing.
 */
#include "game/vehicles/Plane.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kitrace {

void Plane::FlyingLateUpdateTick() {
    if (!propeller) return;
    engine::Transform* p = propeller->transform();
    // Multiplying on the right turns it about its own z, however it is mounted.
    p->SetLocalRotation(p->localRotation() * engine::math::Euler(0.0f, 0.0f, propellerSpin * engine::Time::deltaTime));
}

}  // namespace kitrace

using kitrace::Plane;
ENGINE_COMPONENT(Plane, kitrace::FlyingVehicle) { b.Field("propeller", &Plane::propeller); }
