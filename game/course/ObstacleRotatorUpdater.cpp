/*
 * Multiplies a small Euler turn onto the right of the local rotation, so it acts about local axes;
 * a rate of (0, 90, 0) over 0.02 s adds 1.8 degrees.
 */
#include "game/course/ObstacleRotatorUpdater.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void ObstacleRotatorUpdater::Update() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::math::Euler(rotationAmount * engine::Time::deltaTime));
}

}  // namespace kitrace

using kitrace::ObstacleRotatorUpdater;
ENGINE_COMPONENT(ObstacleRotatorUpdater, engine::Component) {
    b.Field("rotationAmount", &ObstacleRotatorUpdater::rotationAmount).Range(-3600, 3600);
}
