#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/physics/CharacterController.h"
#include "game/assembly/VehicleItem.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

class Player;

/// Timing of a delivered part's flight into its slot.
struct VehicleAssemblySettings {
    float placeItemDuration = 0.3f;     ///< seconds of the flight into the slot
    float placeItemTurnDuration = 0.5f; ///< seconds of the turn into the slot's rotation
    float placeItemArcHeight = 2.0f;    ///< units of the flight's arc, along the slot's up
    float smokeScale = 6.0f;            ///< size of the puff when the vehicle appears or goes
    float smokeHeight = 0.5f;           ///< units above the vehicle's origin
};

/// Base of every vehicle. One is parked for each racer in each assembly area; it collects the
/// parts its racer delivers, each flying into the first free slot. The driving step joins this
/// class later (UpdateTick/LateUpdateTick reading ControlDir and isMoving, the throttle, gravity
/// and ground checks, boosts, PutInVehicle/LeaveVehicle, StopDriving): the driver's racer will
/// call the ticks, so a parked vehicle needs no frame steps of its own.
class Vehicle : public engine::Component {
public:
    // Editor-set.
    std::vector<engine::Ref<VehicleItemPosition>> vehicleItemPositions;  ///< slots in fill order
    engine::Ref<engine::SceneObject> cameraTarget;  ///< the camera's pose while the user drives
    engine::Ref<engine::SceneObject> playerTarget;  ///< the driver's seat
    /// Materials whose name contains this take the owner's colour; "" colours every material.
    std::string colorMaterialName = "VehicleBody";
    VehicleAssemblySettings assembly;

    // Runtime state.
    std::vector<engine::Ref<engine::SceneObject>> ParkingPlatformsVisited;  ///< the start platform first
    engine::Ref<kitrace::Player> PlayerInVehicle;  ///< the driver, none while parked
    engine::Ref<kitrace::Player> Player;  ///< the owner
    float Speed = 0.0f;                   ///< units/s along the course; 0 while parked
    engine::Vector3 ControlDir{0, 0, 0};  ///< the driver's last steering command, control space
    float controlMagnitude = 0.3f;        ///< longest ControlDir; full steering at this length
    bool isMoving = false;                ///< Move was called in this frame
    kitrace::VehicleType VehicleType = kitrace::VehicleType::Car;
    engine::Ref<engine::CharacterController> characterController;

    bool WantsFrameHooks() const override { return false; }

    void Initialize(kitrace::Player* player, kitrace::VehicleType vehicleType);
    void setColor(const engine::Color& color);
    /// The vehicle drives through racers and the areas' invisible boundaries.
    void IgnoreCollisions();
    int CountNumberOfVehicleItems() const;
    bool HasAllVehicleItems() const;
    /// Takes a part into the first free slot (at once; the part arrives over the next frames).
    /// Without a free slot the part is ignored.
    void PutVehicleItemOn(VehicleItem* vehicleItem);
    /// The driver's command for this frame (the driving step reads it).
    void Move(const engine::Vector3& newControlDir);
    void Appear();
    void Disappear();
    void SpawnSmokeEffect();

protected:
    virtual void ExtendedInitialize() {}
    virtual void ExtendedPutVehicleItemOn(VehicleItem*) {}

private:
    engine::Task PutVehicleItemOnCr(engine::Ref<VehicleItemPosition> vehicleItemPosition, engine::Ref<VehicleItem> vehicleItem);
};

}  // namespace kitrace
