#pragma once
#include "engine/core/Template.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

/// One catalogue entry: the templates of a vehicle kind's parked frame and of its loose parts.
struct GeneralVehicleInfo {
    VehicleType vehicleType = VehicleType::Car;
    engine::TemplateRef vehicleTemplate;      ///< the parked vehicle with its part slots
    engine::TemplateRef vehicleItemTemplate;  ///< one loose part of this kind
};

}  // namespace kitrace
