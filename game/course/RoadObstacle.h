#pragma once
#include "engine/core/Component.h"

namespace kitrace {

class Vehicle;

/// Base of every road element a vehicle reacts to on touch (pads, rings). A vehicle calls Hit
/// for each one it overlaps, once per contact check, so a pad held under a vehicle is hit
/// every frame.
class RoadObstacle : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    virtual void Hit(Vehicle* vehicle);
};

}  // namespace kitrace
