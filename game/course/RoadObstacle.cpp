/*
 * Gives the base an empty Hit, so a derived element without an override ignores contact.
 */
#include "game/course/RoadObstacle.h"

#include "engine/core/Reflect.h"

namespace kitrace {

void RoadObstacle::Hit(Vehicle*) {}

}  // namespace kitrace

using kitrace::RoadObstacle;
ENGINE_COMPONENT(RoadObstacle, engine::Component) {}
