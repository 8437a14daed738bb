#pragma once
#include <memory>
#include <vector>

// The asset codec must be seen wherever a material field is registered, or the field reads as a record.
#include "engine/assets/Assets.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

class WaterObjectAnimator;

/// Sailing numbers.
struct SailingSettings {
    float minSpeed = 2.0f;        ///< units/s; the wind keeps it moving
    float pivotTravel = 1.0f;     ///< units the sail's pivot slides back at full speed
};

/// Accelerates like a car and bends its sails with its speed: every placed sail part gets its
/// own material copy, whose sail properties follow Speed / maxSpeed.
class SailBoat : public Vehicle {
public:
    engine::Ref<WaterObjectAnimator> waterObjectAnimator;  ///< editor-set; bobs on its own
    engine::Ref<engine::SceneObject> sailPivot;            ///< editor-set; the point the sails bend towards
    std::vector<std::shared_ptr<engine::Material>> sailMaterials;  ///< editor-set (may be empty), then one per placed sail
    SailingSettings sailing;
    float sailBendFactor = 0.0f;                   ///< Speed / maxSpeed, every driving step
    engine::Vector3 sailPivotStartPos{0, 0, 0};

    /// Writes the bend into a sail material (what every driving step does for each sail).
    static void ApplyBend(engine::Material& material, const engine::Vector3& pivotWorld, float bend);

protected:
    void ExtendedInitialize() override;
    void ExtendedPutVehicleItemOn(VehicleItem* vehicleItem) override;
    void ExtendedLateUpdateTick() override;
};

}  // namespace kitrace
