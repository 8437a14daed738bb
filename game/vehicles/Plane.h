#pragma once
#include "game/vehicles/FlyingVehicle.h"

namespace kitrace {

/// The fast air kind: takes off 12 units past its area and keeps the flight's defaults.
class Plane : public FlyingVehicle {
public:
    engine::Ref<engine::SceneObject> propeller;  ///< editor-set, may be none; spins about its local z while driven
    float propellerSpin = 1200.0f;               ///< degrees/s

protected:
    void FlyingLateUpdateTick() override;
};

}  // namespace kitrace
