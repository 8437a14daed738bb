/*
 * Prepares a vehicle for its owner, fills its slots with delivered parts and handles its appearing
 * and vanishing. Initialize has to come first, since it finds the controller and sets up the
 * slots. PutVehicleItemOn claims a slot at once and leaves the visible flight to a coroutine, so
 * the counting methods include a part before it lands. Move only stores the steering command and a
 * flag; nothing here drives the vehicle.
 */
#include "game/vehicles/Vehicle.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/assembly/GoldItem.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/modules/AnimationHelper.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/vehicles/GeneralVehicleController.h"

namespace kitrace {

using engine::Vector3;
using OstraModules::AnimationHelper;

// The order matters: the counter label is attached before setColor runs, which recognises and
// skips it, and the controller is found before IgnoreCollisions, which gives up without one. The
// kinds' hook comes last, so the driving numbers it sets are not overwritten here. Without a
// player there is no label and no colouring.
void Vehicle::Initialize(kitrace::Player* player, kitrace::VehicleType vehicleType) {
    VehicleType = vehicleType;
    Player = player;
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    if (player && player->IsUser() && catalogue && catalogue->vehicleAssembleProgressTemplate) {
        if (engine::SceneObject* label = engine::Instantiate(catalogue->vehicleAssembleProgressTemplate, transform())) {
            AssembleProgress = label->GetComponent<VehicleAssembleProgress>();
            if (AssembleProgress) AssembleProgress->Initialize(sceneObject());
        }
    }
    characterController = GetComponent<engine::CharacterController>();
    if (player) setColor(player->PlayerColor.color);
    for (const auto& slot : vehicleItemPositions)
        if (slot) slot->Initialize(sceneObject());
    IgnoreCollisions();
    ExtendedInitialize();
}

void Vehicle::setColor(const engine::Color& color) {
    for (engine::MeshRenderer* renderer : sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::SceneObject* object = renderer->sceneObject();
        // The assembly counter is not part of the vehicle's look, and gold parts stay gold.
        if (object->GetComponentInParent<VehicleAssembleProgress>(true) || object->GetComponentInParent<GoldItem>(true)) continue;
        const bool kept = std::any_of(keepOwnColor.begin(), keepOwnColor.end(), [object](const auto& keep) {
            return keep && object->transform()->IsChildOf(keep->transform());
        });
        if (kept) continue;
        for (const auto& m : renderer->GetMaterials())
            if (m) m->SetColor(color);
    }
}

// Works pair by pair on what the builder lists at the time of the call, so its areas and racers
// must be in place before Initialize runs.
void Vehicle::IgnoreCollisions() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!characterController || !builder) return;
    for (const auto& area : builder->AssembleAreas) {
        if (!area) continue;
        for (const auto& collider : area->invisibleColliders)
            if (collider) engine::Physics::IgnoreCollision(characterController.Get(), collider.Get());
    }
    for (const auto& racer : builder->Players) {
        if (!racer) continue;
        for (engine::Collider* collider : racer->GetComponentsInChildren<engine::Collider>(true))
            engine::Physics::IgnoreCollision(characterController.Get(), collider);
    }
}

int Vehicle::CountNumberOfVehicleItems() const {
    int n = 0;
    for (const auto& slot : vehicleItemPositions)
        if (slot && slot->HasItem()) ++n;
    return n;
}

int Vehicle::CountNumberOfGoldItems() const {
    int n = 0;
    for (const auto& slot : vehicleItemPositions)
        if (slot && slot->Item && slot->Item->IsGoldItem()) ++n;
    return n;
}

// Compares with the number of entries in the list, so a null entry counts as unfilled, and a
// vehicle with no entries is complete at once (0 == 0).
bool Vehicle::HasAllVehicleItems() const {
    return CountNumberOfVehicleItems() == static_cast<int>(vehicleItemPositions.size());
}

void Vehicle::PutVehicleItemOn(VehicleItem* vehicleItem) {
    if (!vehicleItem) return;
    for (const auto& slot : vehicleItemPositions) {
        if (!slot || slot->HasItem()) continue;
        // Claimed before the flight starts, so another part delivered in the same frame goes to
        // the next free slot.
        slot->Item = vehicleItem;
        // Boosts add up rather than multiply: two gold parts of 0.1 each take the multiplier from
        // 1.0 to 1.2.
        if (const GoldItem* gold = vehicleItem->sceneObject()->GetComponent<GoldItem>()) speedMultiplier += gold->SpeedBoost;
        ExtendedPutVehicleItemOn(vehicleItem);
        StartTask(PutVehicleItemOnCr(slot, vehicleItem));
        return;
    }
}

// Takes its refs by value, so the coroutine holds its own handles while it is suspended between
// frames.
engine::Task Vehicle::PutVehicleItemOnCr(engine::Ref<VehicleItemPosition> vehicleItemPosition, engine::Ref<VehicleItem> vehicleItem) {
    if (!vehicleItemPosition || !vehicleItem) co_return;
    vehicleItem->CanBePickedUp = false;
    engine::Transform* part = vehicleItem->transform();
    engine::Transform* slot = vehicleItemPosition->transform();
    part->SetParent(slot, true);
    part->SetLocalScale(Vector3(1.0f, -1.0f, 1.0f));
    // Read after the reparenting, so the start is in the slot's space and the end is simply the
    // slot's origin.
    const Vector3 s = part->localPosition();
    const Vector3 e(0.0f);
    // World up expressed in the slot's space, so the arc rises upright even in a tilted slot. The
    // vertical curve scales it: a value of 0.5 lifts the part 1 of the 2 units.
    const Vector3 u = slot->InverseTransformDirection(Vector3(0.0f, 1.0f, 0.0f)) * assembly.placeItemArcHeight;
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const engine::AnimationCurve* path = catalogue ? &catalogue->placeItemOnCarCurve : nullptr;
    const engine::AnimationCurve* arc = catalogue ? &catalogue->placeItemOnCarVertical : nullptr;
    engine::Ref<engine::Transform> target(part);
    // The part is held through a ref and tested on each call, as it may be destroyed in
    // mid-flight. Without a catalogue it travels in a straight line at an even pace.
    auto fly = [target, s, e, u, path, arc](float t) {
        if (!target) return;
        const float along = path ? path->Evaluate(t) : t;
        const float up = arc ? arc->Evaluate(t) : 0.0f;
        target->SetLocalPosition(engine::math::Lerp(s, e, along) + engine::math::Lerp(Vector3(0.0f), u, up));
    };
    std::vector<engine::Task> steps;
    steps.push_back(AnimationHelper::Animate(assembly.placeItemDuration, fly, nullptr, 0.0f, 1.0f));
    steps.push_back(AnimationHelper::AnimateLocalRotation(assembly.placeItemTurnDuration, part, part->localRotation(),
                                                          engine::Quaternion(1, 0, 0, 0), path));
    engine::Task both = AnimationHelper::AnimateParallel(this, std::move(steps));
    co_await std::move(both);
    // The counter goes up only once the part has landed.
    if (AssembleProgress) AssembleProgress->UpdateVisualState();
}

void Vehicle::Move(const Vector3& newControlDir) {
    ControlDir = newControlDir;
    isMoving = true;
    const float length = glm::length(ControlDir);
    // Shortens the command but keeps its direction: (0.6, 0, 0) with a limit of 0.3 is scaled by
    // 0.5 to (0.3, 0, 0). A zero command never gets here, so there is no division by zero.
    if (length > controlMagnitude) ControlDir *= controlMagnitude / length;
}

void Vehicle::Appear() {
    SpawnSmokeEffect();
    sceneObject()->SetActive(true);
}

void Vehicle::Disappear() {
    SpawnSmokeEffect();
    // The camera follower is not part of the vehicle and would keep its speed lines after the
    // destroy, so they are turned off first, and only for the user's vehicle.
    if (Player && Player->IsUser())
        if (GameController* game = GameController::Instance.Get(); game && game->cameraFollower)
            game->cameraFollower->enableSpeedLines(false);
    engine::Destroy(sceneObject());
}

void Vehicle::SpawnSmokeEffect() {
    if (!Player || !Player->smokeEffectTemplate) return;
    // Created without the vehicle as parent, so the puff is not destroyed along with it in
    // Disappear.
    engine::SceneObject* smoke = engine::Instantiate(Player->smokeEffectTemplate);
    if (!smoke) return;
    smoke->transform()->SetPosition(transform()->position() + Vector3(0.0f, assembly.smokeHeight, 0.0f));
    smoke->transform()->SetLocalScale(Vector3(assembly.smokeScale));
}

}  // namespace kitrace

using kitrace::Vehicle;
ENGINE_COMPONENT(Vehicle, engine::Component) {
    b.Field("vehicleItemPositions", &Vehicle::vehicleItemPositions)
        .Field("cameraTarget", &Vehicle::cameraTarget)
        .Field("playerTarget", &Vehicle::playerTarget)
        .Field("keepOwnColor", &Vehicle::keepOwnColor);
}
