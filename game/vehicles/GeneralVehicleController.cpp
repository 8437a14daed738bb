/*
 * Answers lookups by vehicle kind: templates come from a search through generalVehicleInfos, the
 * category from a fixed switch that needs no instance. Awake() publishes the component, so
 * Instance must not be relied on before it has run.
 */
#include "game/vehicles/GeneralVehicleController.h"

namespace kitrace {

void GeneralVehicleController::Awake() { Instance = this; }

const GeneralVehicleInfo* GeneralVehicleController::GetVehicleInfo(VehicleType vehicleType) const {
    // An earlier entry hides a later duplicate. The returned pointer aims into the vector and goes
    // stale if that reallocates.
    for (const GeneralVehicleInfo& info : generalVehicleInfos)
        if (info.vehicleType == vehicleType) return &info;
    return nullptr;
}

VehicleCategory GeneralVehicleController::GetVehicleCategory(VehicleType vehicleType) {
    switch (vehicleType) {
        case VehicleType::Plane:
        case VehicleType::Helicopter: return VehicleCategory::Air;
        case VehicleType::Rowingboat:
        case VehicleType::SailBoat: return VehicleCategory::Water;
        // A newly added kind counts as ground until it gets a case above.
        default: return VehicleCategory::Ground;
    }
}

}  // namespace kitrace

using kitrace::GeneralVehicleController;
ENGINE_COMPONENT(GeneralVehicleController, engine::Component) {
    b.Field("stopDrivingSpeedCurve", &GeneralVehicleController::stopDrivingSpeedCurve)
        .Field("placeItemOnCarCurve", &GeneralVehicleController::placeItemOnCarCurve)
        .Field("placeItemOnCarVertical", &GeneralVehicleController::placeItemOnCarVertical)
        .Field("vehicleAssembleProgressTemplate", &GeneralVehicleController::vehicleAssembleProgressTemplate)
        .Field("generalVehicleInfos", &GeneralVehicleController::generalVehicleInfos);
}
