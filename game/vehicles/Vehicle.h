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

class AssembleArea;
class Goal;
class Player;
class SlowDownObstacle;
class VehicleAssembleProgress;

/// Timing of a delivered part's flight into its slot.
struct VehicleAssemblySettings {
    float placeItemDuration = 0.3f;     ///< seconds of the flight into the slot
    float placeItemTurnDuration = 0.5f; ///< seconds of the turn into the slot's rotation
    float placeItemArcHeight = 2.0f;    ///< units of the flight's arc, along the slot's up
    float smokeScale = 6.0f;            ///< size of the puff when the vehicle appears or goes
    float smokeHeight = 0.5f;           ///< units above the vehicle's origin
};

/// Fixed driving numbers; some kinds change them in ExtendedInitialize.
struct VehicleDrivingSettings {
    float minSpeed = 0.5f;              ///< units/s, the crawl while driven without input (before the boost)
    float maxSpeed = 32.0f;             ///< units/s, top speed before the multiplier and the boost
    float speedAcc = 20.0f;             ///< units/s², throttle and coasting down alike
    float speedBoostDeAcc = 25.0f;      ///< units/s², decay of the boost once its hold is over
    float speedBoostMax = 30.0f;        ///< units/s, the largest boost
    float speedBoostHold = 0.5f;        ///< seconds a fresh boost keeps its full value
    float controlMaxSpeed = 25.0f;      ///< units/s, the fastest sideways speed
    float gravityAcc = 45.0f;           ///< units/s² downwards in the air; 0 turns gravity, ground checks, friction and pitching off
    float roadFriction = 0.9f;          ///< factor on the horizontal step while on the ground
    float steerRelax = 0.1f;            ///< share of the steering let go per frame without input
    float fieldOfViewWidening = 10.0f;  ///< degrees the race camera widens at the largest boost
    float groundCheckScale = 0.65f;     ///< ground box half extents per unit of the controller's size
    float headingTurn = 0.3f;           ///< share of the remaining heading turn taken per frame
    float slopePitchLerp = 0.5f;        ///< share of the road's pitch taken per frame
    float fallPitchMax = 10.0f;         ///< degrees the nose dips at most while falling
    float fallPitchLerp = 0.1f;         ///< share of that dip taken per frame
    float slowDownHapticInterval = 0.05f; ///< seconds between the user's pulses on a slow-down pad
    float stopDrivingDuration = 1.5f;   ///< seconds of the roll-out after the goal
    float boxPushMinForward = 0.2f;     ///< smallest forward share (of 1 up) of a pushed box's flight
    float wheelSpin = 50.0f;            ///< degrees a wheel turns per unit driven
    float groundStick = 5.0f;           ///< units/s the vehicle presses down while it stays on the ground
};

/// Base of every vehicle kind. One is parked for each racer in each assembly area; it collects
/// the parts its racer delivers, each flying into the first free slot (Vehicle.cpp). Once full it
/// is driven (VehicleDriving.cpp): it has no frame steps of its own; its driver's racer calls
/// UpdateTick and LateUpdateTick. It always moves along +z, steers sideways, follows the road
/// under its own gravity and stops at the next parking platform, where it vanishes.
class Vehicle : public engine::Component {
public:

    // Editor-set.
    std::vector<engine::Ref<VehicleItemPosition>> vehicleItemPositions;  ///< slots in fill order
    engine::Ref<engine::SceneObject> cameraTarget;  ///< the camera's pose while the user drives
    engine::Ref<engine::SceneObject> playerTarget;  ///< the driver's seat
    /// Objects whose renderers (with their children's) keep their authored look when the
    /// vehicle takes its owner's colour: glass, seats, chrome.
    std::vector<engine::Ref<engine::SceneObject>> keepOwnColor;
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
    VehicleDrivingSettings driving;
    engine::Ref<engine::SceneObject> NextParkingPlatform;  ///< the next area's platform; none after the last stage
    float speedBoost = 0.0f;        ///< units/s from pads and rings, part of Speed
    float speedMultiplier = 1.0f;   ///< on maxSpeed; every gold part adds its boost
    bool canControl = true;         ///< contacts are handled; cleared at the goal
    float gravity = 0.0f;           ///< units/s downwards; negative while climbing a slope
    bool isOnGround = false;
    bool prevIsOnGround = false;
    engine::Ref<engine::SceneObject> currentSlope;  ///< the slope under the vehicle this frame
    engine::Ref<SlowDownObstacle> currentSlowDownObstacle;  ///< the slow-down pad under it this frame
    float timeSpeedBoostWasApplied = 0.0f;          ///< game seconds of the last boost
    bool vehicleControlSpeed = true;  ///< the control's moves accelerate; kinds that paddle clear it
    engine::Ref<VehicleAssembleProgress> AssembleProgress;  ///< the counter, the user's vehicles only

    bool WantsFrameHooks() const override { return false; }

    void Initialize(kitrace::Player* player, kitrace::VehicleType vehicleType);
    void setColor(const engine::Color& color);
    /// The vehicle drives through racers and the areas' invisible boundaries.
    void IgnoreCollisions();
    int CountNumberOfVehicleItems() const;
    int CountNumberOfGoldItems() const;
    bool HasAllVehicleItems() const;
    /// Takes a part into the first free slot (at once; the part arrives over the next frames).
    /// Without a free slot the part is ignored.
    void PutVehicleItemOn(VehicleItem* vehicleItem);
    /// The driver's command for this frame (the driving step reads it).
    void Move(const engine::Vector3& newControlDir);
    void Appear();
    void Disappear();
    void SpawnSmokeEffect();

    /// The driver's per-frame step, before its control runs.
    void UpdateTick();
    /// The driving step, from the driver's late step.
    void LateUpdateTick();
    void ApplySpeedBoost(float newSpeedBoost);
    /// Boarding began (PlayerInVehicle is set): the vehicle wakes and learns where it goes.
    void PutInVehicle();
    /// Reached a new parking platform: the driver gets out into the area and the vehicle goes.
    void LeaveVehicle(AssembleArea* assembleArea);
    void DoGravity();
    void CheckForGround();
    /// Turns only the pitch towards xValue degrees by lerpFactor.
    void RotateOnXAxis(float xValue, float lerpFactor);
    /// The roll-out after the goal.
    engine::Task StopDriving();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

protected:
    Vehicle() = default;  ///< only the kinds are made
    virtual void ExtendedInitialize() {}
    virtual void ExtendedPutVehicleItemOn(VehicleItem*) {}
    virtual void ExtendedLateUpdateTick() {}
    /// Turns the heading towards this frame's step; kinds may add to it or replace it.
    virtual void RotateBasedOnControlDirection(const engine::Vector3& directionV);
    virtual void ExtendedContactStay(engine::Collider*) {}
    bool IsUsersVehicle() const;
    /// The ground kinds' wheels are their parts: each placed part turns about its own y axis.
    void RotateWheels();

private:
    engine::Task PutVehicleItemOnCr(engine::Ref<VehicleItemPosition> vehicleItemPosition, engine::Ref<VehicleItem> vehicleItem);
    void Throttle(float dt);
    void DecayBoost(float dt);
    void WidenFieldOfView();
    /// Clamps the base speed, adds the boost; returns the sideways limit.
    float LimitSpeed();
    void ContactStay(engine::Collider* other);
    void ReachGoal(Goal* goal);
    void PushBoxIfPossible(engine::Collider* other);
    void PlayLightImpact() const;
};

}  // namespace kitrace
