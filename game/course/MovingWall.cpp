/*
 * Multiplies a small y turn onto the right of the local rotation, scaled by frame time: a 0.02 s
 * frame adds 2 degrees.
 */
#include "game/course/MovingWall.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void MovingWall::Update() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::math::AngleAxis(spinSpeed * engine::Time::deltaTime, engine::Vector3(0, 1, 0)));
}

}  // namespace kitrace

using kitrace::MovingWall;
ENGINE_COMPONENT(MovingWall, engine::Component) {}
