#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

/// Drop motion of a knocked-loose part.
struct VehicleItemDropSettings {
    float popUpSpeed = 10.0f;    ///< units/s upwards at the moment of the drop
    float fallAcceleration = 20.0f;  ///< units/s² along the part's own down direction
};

/// One loose vehicle part. Racers touch its trigger to pick it up; a dropped part pops up and
/// falls until its ground box meets something on the "Platform" layer.
class VehicleItem : public engine::Component {
public:
    /// Where dropped parts go so they stop moving with their carrier; the level builder sets it
    /// to its own parent (none: the scene root).
    static inline engine::Ref<engine::Transform> dropParent;

    engine::Ref<engine::BoxCollider> boxCollider;  ///< the trigger racers touch; off while carried or falling
    kitrace::VehicleType VehicleType = kitrace::VehicleType::Car;
    bool CanBePickedUp = true;
    bool isFalling = false;
    float gravity = 0.0f;         ///< current speed along the part's down direction, units/s; negative rises
    float carItemHeight = 0.35f;  ///< half-height of the ground box, units
    VehicleItemDropSettings dropSettings;
    /// Called on the first pick-up only (gold platforms restart their timer on it).
    std::vector<std::function<void()>> ItemPickedUp;

    void Initialize(kitrace::VehicleType initVehicleType) { VehicleType = initVehicleType; }
    void pickedUp();
    void DropItem();
    /// Gold parts carry a GoldItem component.
    bool IsGoldItem() const;

    void Update() override;
    /// Its Update only moves a falling part: it is on the frame hooks from the drop to the landing.
    bool WantsFrameHooks() const override { return false; }

private:
    /// The first "Platform" hit of the ground box swept over distance, if any.
    bool CheckForGround(float distance, float& hitDistance) const;
};

}  // namespace kitrace
