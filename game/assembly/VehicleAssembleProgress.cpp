#include "game/assembly/VehicleAssembleProgress.h"

#include <fmt/format.h>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/assembly/VehicleProgressHooks.h"

namespace kitrace {

void VehicleAssembleProgress::Initialize(engine::SceneObject* initVehicle) {
    vehicle = initVehicle;
    UpdateVisualState();
}

void VehicleAssembleProgress::UpdateVisualState() {
    const auto& hooks = VehicleProgressHooks::Get();
    const VehicleSeatState seat = (vehicle && hooks.seatState) ? hooks.seatState(*vehicle) : VehicleSeatState{};
    SetShown(false);
    if (!vehicle || seat.driverSeated || !seat.ownerCanControl || !seat.ownerIsUser) return;

    int filled = 0;
    int total = 0;
    for (const VehicleItemPosition* slot : vehicle->GetComponentsInChildren<VehicleItemPosition>(true)) {
        ++total;
        if (slot->HasItem()) ++filled;
    }
    SetShown(true);
    if (carText) carText->text = CounterText(filled, total);
}

std::string VehicleAssembleProgress::CounterText(int filled, int total) { return fmt::format("{0}/{1}", filled, total); }

void VehicleAssembleProgress::SetShown(bool shown) {
    if (carArea) carArea->SetActive(shown);
    if (carText) carText->sceneObject()->SetActive(shown);
}

}  // namespace kitrace

using kitrace::VehicleAssembleProgress;
ENGINE_COMPONENT(VehicleAssembleProgress, engine::Component) {
    b.Field("carArea", &VehicleAssembleProgress::carArea).Field("carText", &VehicleAssembleProgress::carText);
}
