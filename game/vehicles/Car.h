#pragma once
#include "game/vehicles/Vehicle.h"

namespace kitrace {

/// The everyday ground vehicle: drives exactly as the base does and spins its wheels.
class Car : public Vehicle {
protected:
    void ExtendedLateUpdateTick() override;
};

}  // namespace kitrace
