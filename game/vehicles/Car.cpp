/*
 * Turns the wheels in each late tick through the inherited RotateWheels().
 */
#include "game/vehicles/Car.h"

#include "engine/core/Reflect.h"

namespace kitrace {

void Car::ExtendedLateUpdateTick() { RotateWheels(); }

}  // namespace kitrace

using kitrace::Car;
ENGINE_COMPONENT(Car, kitrace::Vehicle) {}
