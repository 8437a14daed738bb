/*
 * Registers the part slot as a component with no reflected fields.
 */
#include "game/assembly/VehicleItemPosition.h"

#include "engine/core/Reflect.h"

using kitrace::VehicleItemPosition;
ENGINE_COMPONENT(VehicleItemPosition, engine::Component) {}
