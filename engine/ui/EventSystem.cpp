/*
 * Registers the component and its drag threshold for reflection.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(EventSystem, Component) { b.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

}  // namespace engine
