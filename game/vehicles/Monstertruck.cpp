/*
 * Adds only the turning of wheels to the base vehicle's late step.
 */
#include "game/vehicles/Monstertruck.h"

#include "engine/core/Reflect.h"

namespace kitrace {

void Monstertruck::ExtendedLateUpdateTick() { RotateWheels(); }

}  // namespace kitrace

using kitrace::Monstertruck;
ENGINE_COMPONENT(Monstertruck, kitrace::Vehicle) {}
