// Player's sequences around its vehicle: hopping in when the vehicle is complete and getting
// out at the next parking platform. Each stops the racer's control while the racer is not free
// and restarts it afterwards, so the control picks the on-foot or the vehicle mode anew.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Sound/SoundController.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/monetisation/EventLogger.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Quaternion;
using engine::Vector3;
using OstraModules::AnimationHelper;

namespace {
/// What the user brought into its vehicle in an area with gold platforms, by area and by kind.
void LogAssembly(const AssembleArea* area, const Vehicle& vehicle) {
    if (!area || !area->CanSpawnGoldItems()) return;
    const PersistableState* state = PersistableState::Instance();
    const std::string id = EventLogger::Digits((state ? state->levelIndex : 0) + 1, 5) + "_" + EventLogger::Digits(area->AssembleAreaIndex + 1, 2);
    const int items = vehicle.CountNumberOfVehicleItems(), gold = vehicle.CountNumberOfGoldItems();
    std::string kind;
    for (const auto& [value, name] : engine::EnumNames<GoldPlatformType>::Get())
        if (value == area->GoldPlatformType) kind = name;
    EventLogger::logCustomEvent(fmt::format("AssembleAreaId_ItemsCollected:{}:{}", id, items));
    EventLogger::logCustomEvent(fmt::format("AssembleAreaId_GoldItemsCollected:{}:{}", id, gold));
    EventLogger::logCustomEvent(fmt::format("AssembleAreaType_ItemsCollected:{}:{}", kind, items));
    EventLogger::logCustomEvent(fmt::format("AssembleAreaType_GoldItemsCollected:{}:{}", kind, gold));
}
}  // namespace

Vector3 Player::ClearOfParkedVehicle(Vector3 landing, AssembleArea* newAssembleArea) const {
    // The racer's vehicle of the new stage shows up where it is parked a moment later; a racer
    // standing inside it would be wedged in (and could be pushed out through the floor).
    engine::SceneObject* next = newAssembleArea ? newAssembleArea->GetPlayerVehicle(sceneObject()) : nullptr;
    const engine::BoxCollider* box = next ? next->GetComponent<engine::BoxCollider>() : nullptr;
    if (!box || transform()->parent() != next->transform()->parent()) return landing;
    const Vector3 center = next->transform()->localPosition() + box->center;
    const Vector3 half = box->size * 0.5f;
    const float margin = (characterController ? characterController->radius : 0.5f) + settings.leaveClearance;
    if (std::abs(landing.x - center.x) >= half.x + margin) return landing;
    landing.z = std::min(landing.z, center.z - half.z - margin);
    return landing;
}

void Player::PutInVehicle(kitrace::Vehicle* vehicle) {
    if (!vehicle) return;
    if (collider) collider->SetEnabled(false);
    if (characterController) characterController->SetEnabled(false);
    StartTask(PutInVehicleCr(vehicle));
}

engine::Task Player::PutInVehicleCr(engine::Ref<kitrace::Vehicle> vehicle) {
    if (ControlLogic) ControlLogic->StopLogic();
    if (!vehicle) co_return;
    if (IsUser()) {
        GameController* game = GameController::Instance.Get();
        if (game && game->cameraFollower && vehicle->cameraTarget)
            game->cameraFollower->SetNewFollowObject(vehicle->sceneObject(), vehicle->cameraTarget->transform());
        OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::boarding);
        LogAssembly(CurrentAssembleArea.Get(), *vehicle);
        if (EventCheckpointLogger* checkpoints = EventCheckpointLogger::Instance.Get()) checkpoints->LogCheckpoint("Assemble_End");
    }
    vehicle->PlayerInVehicle = this;
    vehicle->PutInVehicle();

    engine::Transform* seat = vehicle->playerTarget ? vehicle->playerTarget->transform() : vehicle->transform();
    engine::Transform* self = transform();
    self->SetParent(seat == vehicle->transform() ? seat : seat->parent(), true);
    self->SetLocalRotation(Quaternion(1, 0, 0, 0));
    const Vector3 s = self->localPosition();
    const Vector3 e = seat == vehicle->transform() ? Vector3(0.0f) : seat->localPosition();
    const Vector3 hop(0.0f, settings.boardHopHeight, 0.0f);
    const engine::AnimationCurve* height = putPlayerInVehicleVertical.keys.empty() ? nullptr : &putPlayerInVehicleVertical;
    engine::Ref<engine::Transform> target(self);
    auto jump = [target, s, e, hop, height](float t) {
        if (!target) return;
        const float h = height ? height->Evaluate(t) : 0.0f;
        target->SetLocalPosition(engine::math::Lerp(s, e, t) + engine::math::Lerp(Vector3(0.0f), hop, h));
    };
    std::vector<engine::Task> steps;
    steps.push_back(AnimationHelper::Animate(settings.boardTime, jump, nullptr, 0.0f, 1.0f));
    if (playerVisual) {
        engine::Transform* visual = playerVisual->transform();
        steps.push_back(AnimationHelper::AnimateLocalRotation(settings.boardTime, visual, visual->localRotation(), Quaternion(1, 0, 0, 0)));
    }
    engine::Task both = AnimationHelper::AnimateParallel(this, std::move(steps));
    co_await std::move(both);
    if (!vehicle) co_return;  // gone while hopping in: stay put, the control stays stopped

    // The name label rides along with the vehicle.
    if (playerNameText) {
        playerNameText->transform()->SetParent(vehicle->transform(), true);
        playerNameText->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    }
    CurrentVehicle = vehicle;
    SetTrigger("Drive");
    if (ControlLogic) ControlLogic->RestartLogic();
}

void Player::LeaveVehicle(AssembleArea* newAssembleArea) {
    kitrace::Vehicle* vehicle = CurrentVehicle.Get();
    engine::Transform* self = transform();
    self->SetParent(vehicle ? vehicle->transform()->parent() : nullptr, true);
    self->SetLocalRotation(Quaternion(1, 0, 0, 0));
    const Vector3 p = self->localPosition();
    self->SetLocalPosition(ClearOfParkedVehicle(Vector3(p.x, startPosition.y, p.z) + Vector3(0.0f, 0.0f, settings.leaveAhead),
                                                newAssembleArea));
    SetTrigger("Idle");
    isRunning = false;  // "Idle" is playing: the next move starts the run again
    if (playerNameText) {
        engine::Transform* label = playerNameText->transform();
        label->SetParent(self, false);
        label->SetLocalPosition(playerNameTextStartPos);
        label->SetLocalRotation(playerNameTextStartRotation);
    }
    if (collider) collider->SetEnabled(true);
    if (characterController) characterController->SetEnabled(true);
    if (IsUser()) {
        PlayLightImpact();
        // No computer racer may park where the user's vehicle stood.
        if (vehicle && vehicle->NextParkingPlatform)
            if (auto* platform = vehicle->NextParkingPlatform->GetComponent<ParkingPlatform>())
                platform->RemoveTheClosestParkingSpots(vehicle->transform()->position());
    }
    if (newAssembleArea) newAssembleArea->enableGoldItemSpawner();
    StartTask(LeaveCarCr(newAssembleArea));
}

engine::Task Player::LeaveCarCr(engine::Ref<AssembleArea> newAssembleArea) {
    co_await engine::WaitForSeconds(settings.leaveDelay);
    if (IsUser()) ReparentAndFollow();
    CurrentVehicle = nullptr;
    SetNewAssembleArea(newAssembleArea.Get());
    if (ControlLogic) ControlLogic->RestartLogic();
}

}  // namespace kitrace
