/*
 * Shows the user how many part slots of a parked vehicle are filled. Each refresh hides the ring,
 * pointer and counter, asks the seat hook who owns and drives the vehicle, and shows them again
 * only for the user's own controllable vehicle with no driver seated. The slots are recounted from
 * the vehicle's children each time, so no running total can drift. The last count shown is kept to
 * detect a newly landed part, which sets off the puff and the pulse.
 */
#include "game/assembly/VehicleAssembleProgress.h"

#include <fmt/format.h>

#include "engine/core/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/modules/AnimationHelper.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/assembly/VehicleProgressHooks.h"

namespace kitrace {

void VehicleAssembleProgress::Awake() {
    // Recorded before any pulse changes it, so that an interrupted pulse cannot leave its enlarged
    // size as the new resting size.
    if (carText) restFontSize_ = carText->fontSize;
}

void VehicleAssembleProgress::Initialize(engine::SceneObject* initVehicle) {
    vehicle = initVehicle;
    UpdateVisualState();
}

void VehicleAssembleProgress::UpdateVisualState() {
    const auto& hooks = VehicleProgressHooks::Get();
    const VehicleSeatState seat = (vehicle && hooks.seatState) ? hooks.seatState(*vehicle) : VehicleSeatState{};
    // Hiding first means the early return below leaves everything hidden.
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
    // A part that just landed: the counter pulses and a puff marks the spot.
    const bool landed = filledShown_ >= 0 && filled > filledShown_;
    // Stored before the early return, so a removed part lowers the baseline: counts of 3, 2, 3
    // pulse on the last step, while a repeated 3 does not.
    filledShown_ = filled;
    if (!landed) return;
    if (puffTemplate)
        if (engine::SceneObject* puff = engine::Instantiate(puffTemplate)) {
            puff->transform()->SetPosition(vehicle->transform()->position() + engine::Vector3(0.0f, puffHeight, 0.0f));
            puff->transform()->SetLocalScale(engine::Vector3(puffScale));
        }
    // Two pulses running together would both write the font size, so the older one is stopped
    // first.
    if (pulse_) StopTask(pulse_);
    pulse_ = StartTask(PulseCr());
}

engine::Task VehicleAssembleProgress::PulseCr() {
    const engine::Ref<engine::WorldLabel> label = carText;
    // Falls back to the label's present size when no resting size was recorded.
    const float rest = restFontSize_ > 0.0f ? restFontSize_ : (label ? label->fontSize : 0.0f);
    const float peak = pulseScale;
    // With pulseScale 1.5 the factor climbs from 1 to 1.5 at t = 0.3, is back to 1.25 at t = 0.65
    // and reaches 1 at t = 1. The label is held by Ref because it may be destroyed while the
    // animation runs.
    engine::Task pulse = OstraModules::AnimationHelper::Animate(pulseTime, [label, rest, peak](float t) {
        // Up fast, back down slower.
        const float k = t < 0.3f ? 1.0f + (peak - 1.0f) * t / 0.3f : peak - (peak - 1.0f) * (t - 0.3f) / 0.7f;
        if (label) label->fontSize = rest * k;
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(pulse);
    // Sets the exact resting size at the end, whatever value the last animation step left.
    if (label) label->fontSize = rest;
}

std::string VehicleAssembleProgress::CounterText(int filled, int total) { return fmt::format("{0}/{1}", filled, total); }

void VehicleAssembleProgress::SetShown(bool shown) {
    // Each of the three parts is optional, so a template may leave some of them unset.
    if (carArea) carArea->SetActive(shown);
    if (pointer) pointer->SetActive(shown);
    if (carText) carText->sceneObject()->SetActive(shown);
}

}  // namespace kitrace

using kitrace::VehicleAssembleProgress;
ENGINE_COMPONENT(VehicleAssembleProgress, engine::Component) {
    b.Field("carArea", &VehicleAssembleProgress::carArea)
        .Field("carText", &VehicleAssembleProgress::carText)
        .Field("pointer", &VehicleAssembleProgress::pointer)
        .Field("puffTemplate", &VehicleAssembleProgress::puffTemplate)
        .Field("pulseTime", &VehicleAssembleProgress::pulseTime).Range(0, 5)
        .Field("pulseScale", &VehicleAssembleProgress::pulseScale).Range(1, 5);
}
