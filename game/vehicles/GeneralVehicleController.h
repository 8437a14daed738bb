#pragma once
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/vehicles/GeneralVehicleInfo.h"
#include "game/vehicles/VehicleCategory.h"

namespace kitrace {

/// The vehicle catalogue of the game scene: which templates make each vehicle kind, plus the
/// curves and the progress label that every vehicle shares.
class GeneralVehicleController : public engine::Component {
public:
    static inline engine::Ref<GeneralVehicleController> Instance;

    engine::AnimationCurve stopDrivingSpeedCurve;   ///< progress of the 1.5 s stop after the goal: 0 at the start speed, 1 stopped
    engine::AnimationCurve placeItemOnCarCurve;     ///< progress of a part flying into its slot, 0..1
    engine::AnimationCurve placeItemOnCarVertical;  ///< height of that flight, as a fraction of 2 units
    engine::TemplateRef vehicleAssembleProgressTemplate;  ///< the "{0}/{1}" label on the user's vehicles
    std::vector<GeneralVehicleInfo> generalVehicleInfos;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    /// The first entry for the kind, or none: a level using a kind without an entry cannot be built.
    const GeneralVehicleInfo* GetVehicleInfo(VehicleType vehicleType) const;
    /// Values outside the enum count as ground, as the old data expects.
    static VehicleCategory GetVehicleCategory(VehicleType vehicleType);
};

}  // namespace kitrace
