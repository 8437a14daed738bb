// The driving half of Vehicle: the per-frame step its driver calls, boarding and leaving on the
// vehicle's side, boosts, the goal and parking contacts, the roll-out after the goal and pushing
// boxes. The assembly half is in Vehicle.cpp.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/course/Goal.h"
#include "game/course/GoalArea.h"
#include "game/course/RoadObstacle.h"
#include "game/course/SlowDownObstacle.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/players/Player.h"
#include "game/players/PlayerControlLogic.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/vehicles/GeneralVehicleController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Quaternion;
using engine::Vector3;
using OstraModules::GameFeedback::VibrationController;

namespace {
CameraFollower* RaceCamera() {
    GameController* game = GameController::Instance.Get();
    return game ? game->cameraFollower.Get() : nullptr;
}
}  // namespace

bool Vehicle::IsUsersVehicle() const { return Player && Player->IsUser(); }

void Vehicle::PlayLightImpact() const {
    if (!IsUsersVehicle()) return;
    if (auto* vibration = VibrationController::Instance.Get()) vibration->PlayVibration(engine::HapticTypes::LightImpact);
}

// Throttle, run later from LateUpdateTick, takes a flag still false as no drive command, so a
// driver has to set it again each frame to keep the throttle on.
void Vehicle::UpdateTick() { isMoving = false; }

// Settles Speed first, then builds the step from it. DoGravity has to run before the move, since
// friction, slope and vertical speed all depend on its ground check.
void Vehicle::LateUpdateTick() {
    const float dt = engine::Time::deltaTime;
    Throttle(dt);
    DecayBoost(dt);
    if (IsUsersVehicle()) WidenFieldOfView();
    const float sideSpeed = LimitSpeed();
    if (IsUsersVehicle())
        if (CameraFollower* camera = RaceCamera()) camera->setSpeedLinePct(Speed / driving.maxSpeed);

    // The steps run along fixed Z and X axes, not along the nose: ControlDir.x steers and the
    // heading only follows. At Speed 30 with controlMaxSpeed 20, the sideways part is worked out
    // from 20.
    Vector3 forwardStep = Vector3(0.0f, 0.0f, 1.0f) * Speed * dt;
    Vector3 sideStep = Vector3(1.0f, 0.0f, 0.0f) * sideSpeed * (ControlDir.x / controlMagnitude) * dt;
    Vector3 verticalStep(0.0f);
    // CheckForGround only sets these three and never clears them, so last frame's contacts would
    // linger without the reset.
    currentSlope = nullptr;
    currentSlowDownObstacle = nullptr;
    isOnGround = false;
    if (driving.gravityAcc > 0.0f) {
        DoGravity();
        if (isOnGround) {
            float friction = driving.roadFriction;
            if (currentSlowDownObstacle) {
                friction = currentSlowDownObstacle->friction;
                if (IsUsersVehicle())
                    if (auto* vibration = VibrationController::Instance.Get())
                        vibration->PlayVibrationWithTimeConstraint(engine::HapticTypes::LightImpact, driving.slowDownHapticInterval);
            }
            forwardStep *= friction;
            sideStep *= friction;
        }
        // Settled on the road, keep touching it: climbing a slope lifts the vehicle a little
        // above it, and on flat ground nothing else would bring it back down.
        const float stick = (isOnGround && prevIsOnGround) ? driving.groundStick : 0.0f;
        // Stored only after DoGravity and the stick have read the old value; any earlier, the
        // landing frame would already pass for settled.
        prevIsOnGround = isOnGround;
        // gravity is a downward speed, so a negative one lifts the vehicle: 5 with a stick of 1
        // over 0.02 s gives -0.12.
        verticalStep = Vector3(0.0f, -gravity - stick, 0.0f) * dt;
    }
    RotateBasedOnControlDirection(sideStep + forwardStep);
    if (characterController && characterController->isActiveAndEnabled())
        characterController->Move(forwardStep + sideStep + verticalStep);
    if (driving.gravityAcc > 0.0f) {
        if (currentSlope)
            RotateOnXAxis(engine::math::EulerAngles(currentSlope->transform()->rotation()).x, driving.slopePitchLerp);
        else if (!isOnGround)
            RotateOnXAxis(std::min(gravity, driving.fallPitchMax), driving.fallPitchLerp);
    }
    ExtendedLateUpdateTick();
}

// With a command but without vehicleControlSpeed, Speed holds. It may pass its bounds here;
// LimitSpeed pulls it back later in the tick.
void Vehicle::Throttle(float dt) {
    if (!isMoving) {
        ControlDir = engine::math::Lerp(ControlDir, Vector3(0.0f), driving.steerRelax);
        Speed -= driving.speedAcc * dt;
    } else if (vehicleControlSpeed) {
        Speed += driving.speedAcc * dt;
    }
}

// The boost stays whole for speedBoostHold seconds after the latest ApplySpeedBoost, then drains:
// at a speedBoostDeAcc of 5, a boost of 10 lasts two seconds more.
void Vehicle::DecayBoost(float dt) {
    if (engine::Time::time - timeSpeedBoostWasApplied > driving.speedBoostHold) speedBoost -= driving.speedBoostDeAcc * dt;
    speedBoost = std::clamp(speedBoost, 0.0f, driving.speedBoostMax);
}

void Vehicle::WidenFieldOfView() {
    CameraFollower* camera = RaceCamera();
    if (!camera || !camera->actualCamera) return;
    const float f0 = camera->StartFieldOfView;
    camera->actualCamera->fieldOfView =
        engine::math::Lerp(f0, f0 + driving.fieldOfViewWidening, speedBoost / driving.speedBoostMax);
}

float Vehicle::LimitSpeed() {
    // The inner max keeps the upper limit from falling below the lower, as std::clamp requires:
    // minSpeed 5, maxSpeed 30 and a multiplier of 0.1 would give 3, so 5 is used.
    const float base = std::clamp(Speed, driving.minSpeed, std::max(driving.minSpeed, driving.maxSpeed * speedMultiplier));
    // The stored speed includes the boost, so a boost lifts the base speed too while it lasts.
    Speed = base + speedBoost;
    return std::clamp(Speed, 0.0f, driving.controlMaxSpeed);
}

// Three cases: gravity grows in the air, follows the nose once settled, and on the landing frame
// keeps the fall speed for one more step. With forward().y at 0.5 and Speed 20 it becomes -10, a
// climb.
void Vehicle::DoGravity() {
    CheckForGround();
    const float dt = engine::Time::deltaTime;
    if (!isOnGround) {
        gravity += driving.gravityAcc * dt;
    } else if (prevIsOnGround) {
        // Follows the road's rise and fall at the rate the nose points along it.
        gravity = -(transform()->forward().y * Speed);
    } else if (gravity > 0.0f) {
        RotateOnXAxis(0.0f, 1.0f);
    }
}

// Besides finding ground, slope and slow-down contact it calls Hit on obstacles, so a second call
// in a frame would hit them twice.
void Vehicle::CheckForGround() {
    if (!characterController) return;
    const engine::Aabb bounds = characterController->bounds();
    const Vector3 center = characterController->transform()->position() +
                           characterController->transform()->rotation() * characterController->center;
    // The full size serves as half extents, so a scale of 0.5 matches the bounds; at 0.6 a height
    // of 4 gives 2.4, reaching 0.4 past each end.
    const Vector3 halfExtents = bounds.size() * driving.groundCheckScale;
    const int platformLayer = engine::LayerMask::NameToLayer("Platform");
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapBox(center, halfExtents, transform()->rotation(), engine::LayerMask::kEverything,
                                    engine::QueryTriggerInteraction::Collide, characterController.Get(), engine::QuerySync::Poses);
    const engine::Ref<Vehicle> self(this);
    for (engine::Collider* collider : found) {
        if (!self) return;  // an obstacle's hit may end the vehicle
        engine::SceneObject* object = collider->sceneObject();
        if (object->CompareTag("PlatformSlope")) currentSlope = object;
        if (RoadObstacle* obstacle = object->GetComponentInParent<RoadObstacle>()) {
            obstacle->Hit(this);
            if (!self) return;
            if (auto* pad = dynamic_cast<SlowDownObstacle*>(obstacle)) currentSlowDownObstacle = pad;
        }
        if (object->layer == platformLayer && platformLayer >= 0) isOnGround = true;
    }
}

// Moves the pitch by the share lerpFactor towards xValue: from 20 towards 0 at 0.25 gives about
// 15, and 1 snaps to it. Only x is taken from the blend, so heading and roll stay.
void Vehicle::RotateOnXAxis(float xValue, float lerpFactor) {
    engine::Transform* t = transform();
    const Quaternion current = t->rotation();
    const Vector3 e = engine::math::EulerAngles(current);
    const Quaternion towards = engine::math::Slerp(current, engine::math::Euler(xValue, e.y, e.z), lerpFactor);
    t->SetRotation(engine::math::Euler(engine::math::EulerAngles(towards).x, e.y, e.z));
}

void Vehicle::RotateBasedOnControlDirection(const Vector3& directionV) {
    // A step this short gives no usable direction to look along; at 60 frames a second that is
    // below 0.006 units per second.
    if (glm::length(directionV) < 1e-4f) return;
    engine::Transform* t = transform();
    const Quaternion look = engine::math::LookRotation(directionV, t->up());
    const Quaternion turned = engine::math::Nlerp(t->localRotation(), look, driving.headingTurn);
    const Vector3 current = engine::math::EulerAngles(t->localRotation());
    // Takes only the yaw from the blend, so the pitch set by RotateOnXAxis survives the turn.
    t->SetLocalRotation(engine::math::Euler(current.x, engine::math::EulerAngles(turned).y, current.z));
}

void Vehicle::RotateWheels() {
    if (Speed <= 0.0f) return;
    const Quaternion turn = engine::math::Euler(0.0f, -driving.wheelSpin * Speed * engine::Time::deltaTime, 0.0f);
    for (const auto& slot : vehicleItemPositions) {
        if (!slot || !slot->Item) continue;
        engine::Transform* part = slot->Item->transform();
        // Multiplying on the right turns the part about its own Y axis, however it is mounted:
        // wheelSpin 10 at Speed 20 over 0.02 s is a turn of -4.
        part->SetLocalRotation(part->localRotation() * turn);
    }
}

// Boosts add up and each restarts the hold time; the cap comes with the next DecayBoost, so 10 on
// top of 10 ends as 15 with speedBoostMax 15.
void Vehicle::ApplySpeedBoost(float newSpeedBoost) {
    speedBoost += newSpeedBoost;
    timeSpeedBoostWasApplied = engine::Time::time;
    if (IsUsersVehicle()) OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::boost);
}

void Vehicle::PutInVehicle() {
    if (characterController) characterController->SetEnabled(true);
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const engine::SceneObject* last = ParkingPlatformsVisited.empty() ? nullptr : ParkingPlatformsVisited.back().Get();
    NextParkingPlatform = builder ? builder->GetNextParkingPlatform(last) : nullptr;
    if (AssembleProgress) AssembleProgress->UpdateVisualState();
    if (IsUsersVehicle())
        if (CameraFollower* camera = RaceCamera()) camera->enableSpeedLines(true);
}

void Vehicle::LeaveVehicle(AssembleArea* assembleArea) {
    Speed = 0.0f;
    // The driver goes first: it still reads this vehicle (its parent, its next platform).
    if (PlayerInVehicle) PlayerInVehicle->LeaveVehicle(assembleArea);
    if (characterController) characterController->SetEnabled(false);
    if (AssembleProgress) AssembleProgress->UpdateVisualState();
    Disappear();
}

// Stay counts like enter, so a contact that began while the vehicle could not react is taken up
// once it can.
void Vehicle::OnTriggerEnter(engine::Collider* other) { ContactStay(other); }
void Vehicle::OnTriggerStay(engine::Collider* other) { ContactStay(other); }

void Vehicle::OnCollisionEnter(const engine::Collision& collision) {
    // The push goes first, because ContactStay can make the driver leave, which zeroes the Speed
    // the push is worked out from.
    PushBoxIfPossible(collision.collider);
    ContactStay(collision.collider);
}

void Vehicle::OnCollisionStay(const engine::Collision& collision) {
    PushBoxIfPossible(collision.collider);
    ContactStay(collision.collider);
}

void Vehicle::OnControllerColliderHit(const engine::ControllerColliderHit& hit) { PushBoxIfPossible(hit.collider); }

void Vehicle::ContactStay(engine::Collider* other) {
    // Only a driven vehicle reacts: a parked one stands on its own platform and never moves.
    if (!canControl || !other || !PlayerInVehicle) return;
    engine::SceneObject* object = other->sceneObject();
    if (Goal* goal = object->GetComponentInParent<Goal>()) {
        ReachGoal(goal);
        return;
    }
    if (ParkingPlatform* platform = object->GetComponentInParent<ParkingPlatform>()) {
        const bool visited = std::any_of(ParkingPlatformsVisited.begin(), ParkingPlatformsVisited.end(),
                                         [platform](const auto& p) { return p.Get() == platform->sceneObject(); });
        if (!visited) {
            // Entered before leaving, so another contact with this platform no longer makes the
            // driver get out, and PutInVehicle can look on from it.
            ParkingPlatformsVisited.emplace_back(platform->sceneObject());
            LeaveVehicle(platform->assembleArea.Get());
            return;
        }
    }
    ExtendedContactStay(other);
}

void Vehicle::ReachGoal(Goal* goal) {
    kitrace::Player* driver = PlayerInVehicle.Get();
    if (driver->ControlLogic) driver->ControlLogic->StopLogic();
    // Closes ContactStay, so the goal is reached once however long the contact lasts.
    canControl = false;
    if (Player && Player->playerNameText) Player->playerNameText->sceneObject()->SetActive(false);
    driver->CompleteRace();
    if (driver->IsUser()) {
        goal->TriggerParticles();
        PlayLightImpact();
        OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::goal);
        if (GameController* game = GameController::Instance.Get()) game->CrossGoalLine();
    }
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    GoalArea* area = (builder && builder->GoalArea) ? builder->GoalArea->GetComponent<GoalArea>() : nullptr;
    if (!area) area = goal->GetComponentInParent<GoalArea>();
    if (area && Player && area->addToPodium(Player->sceneObject())) SpawnSmokeEffect();
    StartTask(StopDriving());
}

engine::Task Vehicle::StopDriving() {
    const float startSpeed = Speed;
    // LimitSpeed would otherwise lift Speed back to minSpeed on every tick, and the vehicle would
    // keep crawling.
    driving.minSpeed = 0.0f;
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const engine::AnimationCurve* curve = catalogue ? &catalogue->stopDrivingSpeedCurve : nullptr;
    if (curve && curve->keys.empty()) curve = nullptr;  // no authored curve: a linear roll-out
    // The callback runs over later frames, so it holds a Ref and does nothing once the vehicle is
    // gone. From 20, a linear roll-out is at 15 when t is 0.25.
    engine::Ref<Vehicle> self(this);
    engine::Task rollOut = OstraModules::AnimationHelper::Animate(driving.stopDrivingDuration, [self, startSpeed](float t) {
        if (self) self->Speed = engine::math::Lerp(startSpeed, 0.0f, t);
    }, curve, 0.0f, 1.0f);
    co_await std::move(rollOut);
}

void Vehicle::PushBoxIfPossible(engine::Collider* other) {
    if (!other) return;
    static const int boxLayer = engine::LayerMask::NameToLayer("MoveableBox");
    engine::SceneObject* object = other->sceneObject();
    if (boxLayer < 0 || object->layer != boxLayer) return;
    engine::Rigidbody* body = other->attachedRigidbody();
    if (!body || body->isKinematic) return;
    PlayLightImpact();
    // An r of 1 throws the box at 45 degrees, a smaller one more steeply: Speed 9 with r at 1
    // gives about 7.07 up and 7.07 along Z. The added 1 lets even a standing vehicle nudge the
    // box.
    const float r = engine::RandomStreams::Get("vehicle").Range(driving.boxPushMinForward, 1.0f);
    body->SetVelocity(glm::normalize(Vector3(0.0f, 1.0f, r)) * (Speed + 1.0f));
}

}  // namespace kitrace
