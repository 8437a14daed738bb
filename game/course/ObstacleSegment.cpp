#include "game/course/ObstacleSegment.h"

#include "engine/core/Reflect.h"

using kitrace::ObstacleSegment;
ENGINE_COMPONENT(ObstacleSegment, engine::Component) { b.Field("zDepth", &ObstacleSegment::zDepth); }
