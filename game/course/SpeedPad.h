#pragma once
#include "engine/core/MathUtil.h"
#include "game/course/PadSurfaces.h"
#include "game/course/RoadObstacle.h"

namespace kitrace {

/// How a speed pad pushes and shows it.
struct SpeedPadSettings {
    float boost = 1.5f;        ///< units/s added to the vehicle's boost per contact check
    float hitSpeed = 5.0f;     ///< texture units/s the surface scrolls at when touched
    float easeRate = 5.0f;     ///< per second; colour and scroll return to rest at this rate
};

/// A pad on the road: every contact check adds to the vehicle's boost; the pad flashes white and
/// its arrows race, then both settle back within about a second.
class SpeedPad : public RoadObstacle {
public:
    float startSpeed = 1.0f;  ///< texture units/s at rest
    float speed = 0.0f;       ///< texture units/s now
    SpeedPadSettings settings;
    PadSurfaces surfaces;

    bool WantsFrameHooks() const override { return true; }
    void Awake() override;
    void Update() override;
    void Hit(Vehicle* vehicle) override;
};

}  // namespace kitrace
