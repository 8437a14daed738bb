#pragma once
#include <functional>

namespace engine {
class SceneObject;
}

namespace kitrace {

/// What the assembly counter needs to know about a vehicle and its owner.
struct VehicleSeatState {
    bool driverSeated = false;     ///< a racer sits in the vehicle
    bool ownerCanControl = true;   ///< the owner is under control (not knocked over, not finished)
    bool ownerIsUser = true;       ///< counters are made for the user's vehicles only
};

/// Seam to the vehicles and racers, which build on the assembly areas and fill this in when
/// they start. Unset, a counter takes its vehicle as parked and the user's.
struct VehicleProgressHooks {
    std::function<VehicleSeatState(const engine::SceneObject& vehicle)> seatState;

    static VehicleProgressHooks& Get() {
        static VehicleProgressHooks hooks;
        return hooks;
    }
};

}  // namespace kitrace
