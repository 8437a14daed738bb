#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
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
    engine::Ref<engine::SceneObject> pointer;  ///< the bobbing pointer over the vehicle: "this one is yours"
    engine::TemplateRef puffTemplate;           ///< the puff where a handed-over part lands; none for none
    float pulseTime = 0.35f;                    ///< seconds of the counter's pulse when a part lands
    float pulseScale = 1.6f;                    ///< the counter's largest size during it, times its own
    float puffScale = 2.0f;                     ///< size of the landing puff
    float puffHeight = 0.6f;                    ///< units above the vehicle's origin

    /// The vehicle's object; its part slots are counted under it.
    engine::Ref<engine::SceneObject> vehicle;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    void Initialize(engine::SceneObject* initVehicle);
    /// Shows or hides the marker and the counter and brings the count up to date.
    void UpdateVisualState();

    /// "{0}/{1}": slots holding a part, of all slots.
    static std::string CounterText(int filled, int total);

    /// Parts counted at the last refresh.
    int filledShown() const { return filledShown_; }

private:
    void SetShown(bool shown);
    engine::Task PulseCr();

    int filledShown_ = -1;
    float restFontSize_ = 0.0f;
    engine::TaskHandle pulse_;
};

}  // namespace kitrace
