#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldLabel.h"

namespace kitrace {

/// The assembly counter of one of the user's vehicles: a turning marker on the ground and
/// "parts placed/parts needed" above it, shown only while the user is outside the vehicle and
/// in control. The vehicle copies it as its own child and refreshes it.
class VehicleAssembleProgress : public engine::Component {
public:
    // Editor-set parts of the template.
    engine::Ref<engine::SceneObject> carArea;  ///< the ground marker around the vehicle
    engine::Ref<engine::WorldLabel> carText;   ///< the counter above the vehicle

    /// The vehicle's object; its part slots are counted under it.
    engine::Ref<engine::SceneObject> vehicle;

    bool WantsFrameHooks() const override { return false; }

    void Initialize(engine::SceneObject* initVehicle);
    /// Shows or hides the marker and the counter and brings the count up to date.
    void UpdateVisualState();

    /// "{0}/{1}": slots holding a part, of all slots.
    static std::string CounterText(int filled, int total);

private:
    void SetShown(bool shown);
};

}  // namespace kitrace
