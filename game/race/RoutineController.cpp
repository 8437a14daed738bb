/*
 * Registers the task host, which has no authored fields.
 */
#include "game/race/RoutineController.h"

#include "engine/core/Reflect.h"

namespace kitrace {

ENGINE_COMPONENT(RoutineController, engine::Component) {}

}  // namespace kitrace
