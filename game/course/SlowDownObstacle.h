#pragma once
#include "game/course/PadSurfaces.h"
#include "game/course/RoadObstacle.h"

namespace kitrace {

/// A dark pad that takes the road's grip: a vehicle on it scales its steps by friction instead
/// of the road's own factor (the vehicle reads it in its ground check). Touched, it brightens faintly.
class SlowDownObstacle : public RoadObstacle {
public:
    float friction = 0.5f;      ///< factor on the vehicle's forward and sideways steps while on the pad
    float speed = 0.5f;         ///< texture units/s, constant
    float easeRate = 5.0f;      ///< per second; the colour returns to rest at this rate
    float hitBrighten = 0.05f;  ///< added to each colour channel while touched
    PadSurfaces surfaces;

    bool WantsFrameHooks() const override { return true; }
    void Awake() override;
    void Update() override;
    void Hit(Vehicle* vehicle) override;
};

}  // namespace kitrace
