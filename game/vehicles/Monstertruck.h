#pragma once
#include "game/vehicles/Vehicle.h"

namespace kitrace {

/// The big-wheeled ground vehicle: drives as the base does and spins its wheels.
class Monstertruck : public Vehicle {
protected:
    void ExtendedLateUpdateTick() override;
};

}  // namespace kitrace
