/*
 * Turns a control's commands into a racer's running on foot, and turns what the racer touches into
 * knocks, pick-ups, deliveries and boarding. Initialize stores the colour, control and model while
 * the racer still waits; StartControl then gives it an area and starts the control. Within a
 * frame, Update clears isMoving, Move sets it and runs, and LateUpdate does the standing step when
 * no command came, then moves the user's camera. Trigger and collision contacts meet in
 * ContactStay, which does nothing while CanControl is off. Falling and celebrating are tasks that
 * clear CanControl and stop the control while they last.
 */
#include "game/players/Player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/progression/PersistableState.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Quaternion;
using engine::Vector3;
using OstraModules::AnimationHelper;

// Without a LevelBuilder the game counts as running. Update, Move and LateUpdate each ask this
// first, so a pause freezes the commands, the gravity and the vehicle ticks together.
bool Player::Paused() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    return builder && builder->AllPlayersHasBeenPaused;
}

// Sets the racer up without letting it play yet: its character controller stays off until
// StartControl. The colour must be stored before SetCharacterModel, which paints the new model
// with PlayerColor, and the control before IsUser, which asks it.
void Player::Initialize(const std::string& playerName, const engine::TemplateRef& model, const ColorStub& initPlayerColor,
                        std::unique_ptr<PlayerControlLogic> initControlLogic) {
    PlayerColor = initPlayerColor;
    ControlLogic = std::move(initControlLogic);
    if (playerNameText) {
        playerNameText->text = playerName;
        // The label's place at this moment becomes the base from which PlaceNameLabel lifts it, so
        // the label must still be where the template put it.
        playerNameTextStartPos = playerNameText->transform()->localPosition();
        playerNameTextStartRotation = playerNameText->transform()->localRotation();
    }
    if (characterController) characterController->SetEnabled(false);
    SetCharacterModel(model);
    // The user's racer stays visible while waiting and only its label is hidden; a computer racer
    // is hidden whole until StartControl shows it.
    if (IsUser()) {
        if (playerNameText) playerNameText->sceneObject()->SetActive(false);
    } else {
        sceneObject()->SetActive(false);
    }
}

void Player::Start() {
    // The spawn position, kept for the height at which the racer gets out of a vehicle.
    if (!startRecorded_) startPosition = transform()->localPosition();
    startRecorded_ = true;
}

// Activates the racer first, then sets its area and vehicle, and starts the control last, so that
// the control's first decision already finds the vehicle and CanControl on. Only a computer racer
// gets the puff, since only it appears out of nothing here.
void Player::StartControl(AssembleArea* startAssembleArea) {
    sceneObject()->SetActive(true);
    SetNewAssembleArea(startAssembleArea);
    if (characterController) characterController->SetEnabled(true);
    CanControl = true;
    if (ControlLogic) ControlLogic->StartLogic(this);
    if (IsUser()) {
        if (playerNameText) {
            playerNameText->sceneObject()->SetActive(true);
            if (const PersistableState* state = PersistableState::Instance()) playerNameText->text = state->playerName;
        }
        RefreshAssemblyProgress();
    } else {
        SpawnSmoke(settings.smokeScale);
    }
}

// Replaces the area and the own vehicle together. The vehicle is cleared first, so with no area,
// or an area without a vehicle for this racer, none is left over from the previous area and
// TryPickUp refuses parts.
void Player::SetNewAssembleArea(AssembleArea* newAssembleArea) {
    if (IsUser())
        if (EventCheckpointLogger* checkpoints = EventCheckpointLogger::Instance.Get()) checkpoints->LogCheckpoint("Assemble_Start");
    CurrentAssembleArea = newAssembleArea;
    Vehicle = nullptr;
    if (!newAssembleArea) return;
    if (engine::SceneObject* vehicleObject = newAssembleArea->GetPlayerVehicle(sceneObject())) {
        // Inside this class the bare name Vehicle means the member, so the type has to be written
        // as kitrace::Vehicle. A vehicle that is still inactive is made to appear now that its
        // racer has arrived.
        Vehicle = vehicleObject->GetComponent<kitrace::Vehicle>();
        if (Vehicle && !vehicleObject->activeSelf()) Vehicle->Appear();
    }
    RefreshAssemblyProgress();
}

void Player::RefreshAssemblyProgress() {
    if (Vehicle && Vehicle->AssembleProgress) Vehicle->AssembleProgress->UpdateVisualState();
}

void Player::Update() {
    if (Paused()) return;
    isMoving = false;
    if (CurrentVehicle) CurrentVehicle->UpdateTick();
}

// Takes one frame's command. The stick's x and y become x and z on the ground, and only its
// direction sets the run, because the vector is normalized before the speed is applied. At 10
// units/s and 60 frames a second a step is about 0.17 units, for a short stick as for a long one.
void Player::Move(Vector3 newControlDir) {
    if (Paused()) return;
    controlDir = newControlDir;
    isMoving = true;
    const float length = glm::length(controlDir);
    // Shortens the stored direction to controlMagnitude but keeps its heading: with the limit 0.1,
    // (0.3, 0.4, 0) has length 0.5 and becomes (0.06, 0.08, 0).
    if (length > controlMagnitude) controlDir *= controlMagnitude / length;
    const Vector3 n = glm::length(controlDir) > 0.0f ? glm::normalize(controlDir) : Vector3(0.0f);
    if (!isRunning) {
        // The first command only starts the run animation.
        if (glm::length(controlDir) > settings.runStartLength) {
            SetTrigger("Run");
            isRunning = true;
        }
        return;
    }
    const float dt = engine::Time::deltaTime;
    const Vector3 horizontal = Vector3(n.x, 0.0f, n.y) * settings.runSpeed * dt;
    if (characterController && characterController->isActiveAndEnabled()) {
        const Vector3 v = characterController->velocity();
        // Rising speed is dropped; falling speed keeps building.
        const Vector3 vertical = (Vector3(0.0f, std::min(v.y, 0.0f), 0.0f) + engine::Physics::gravity()) * dt;
        characterController->Move(horizontal + vertical);
    }
    // A zero command has no direction to face, so the last facing is kept. Otherwise half of the
    // remaining turn is taken per frame: 90 degrees off becomes 45, then about 22. Only the visual
    // turns; the racer's own transform keeps its rotation.
    if (playerVisual && glm::length(n) > 0.0f) {
        engine::Transform* visual = playerVisual->transform();
        const Quaternion facing = engine::math::LookRotation(Vector3(n.x, 0.0f, n.y), Vector3(0.0f, 1.0f, 0.0f));
        visual->SetRotation(engine::math::Nlerp(visual->rotation(), facing, settings.turnFactor));
    }
}

void Player::LateUpdate() {
    if (Paused()) return;
    // While driving, the vehicle's step runs instead of the on-foot step.
    if (CurrentVehicle) {
        CurrentVehicle->LateUpdateTick();
    } else if (!isMoving) {
        // Idle is triggered once, when the run ends, because isRunning is cleared with it. While
        // CanControl is off the trigger is held back, so it cannot cut into the animation of a
        // fall.
        if (isRunning && CanControl) {
            SetTrigger("Idle");
            isRunning = false;
        }
        // A frame without a command still needs a controller step, or a racer that stops in the
        // air would hang there. Unlike in Move, upward speed is kept here.
        if (characterController && characterController->isActiveAndEnabled()) {
            const Vector3 v = characterController->velocity();
            characterController->Move((Vector3(0.0f, v.y, 0.0f) + engine::Physics::gravity()) * engine::Time::deltaTime);
        }
    }
    // Runs after this frame's steps, so it corrects where the racer ended up. It is skipped while
    // celebrating, when the racer stands still beside its vehicle.
    if (!CurrentVehicle && !celebrating_) KeepOutOfParkedVehicles();
    // The camera moves after the racer.
    if (IsUser())
        if (GameController* game = GameController::Instance.Get(); game && game->cameraFollower) game->cameraFollower->LateUpdateTick();
}

// Treats the vehicle's box, widened by the racer's radius, as a rectangle on the ground and moves
// the racer out over the side it has entered least. Height plays no part, so a racer above the box
// is moved out sideways too.
void Player::KeepOutOfParkedVehicles() {
    if (!characterController || !characterController->isActiveAndEnabled()) return;
    static const int vehicles = engine::LayerMask::GetMask({"Vehicle"});
    const float r = characterController->radius;
    const Vector3 at = transform()->position();
    const Vector3 reach(r + 3.0f, characterController->height, r + 3.0f);
    for (engine::Collider* c : engine::Physics::OverlapBox(at, reach, Quaternion(1, 0, 0, 0), vehicles, engine::QueryTriggerInteraction::Collide,
                                                                      nullptr, engine::QuerySync::Poses)) {
        auto* box = dynamic_cast<engine::BoxCollider*>(c);

        const kitrace::Vehicle* vehicle = c->sceneObject()->GetComponent<kitrace::Vehicle>();
        // Only the trigger box of a vehicle with nobody in it counts; a driven vehicle is left to
        // TryRunOver.
        if (!box || !box->isTrigger || !vehicle || vehicle->PlayerInVehicle) continue;
        // In the vehicle's frame, across the ground only: how far the racer's capsule reaches in.
        engine::Transform* t = c->transform();
        // The position is read afresh for each box, since an earlier push in this loop may have
        // moved the racer. The local offset is free of the vehicle's scale, so it is multiplied by
        // that scale below to compare in world units.
        const Vector3 local = t->InverseTransformPoint(transform()->position()) - box->center;
        const Vector3 scale = glm::abs(t->lossyScale());
        // Half the box plus the radius, less the depth that may remain. A box 2 units wide at
        // scale 1 and a radius of 0.5 give 1 + 0.5 - 0.15 = 1.35; a racer 1.2 to the side is 0.15
        // too deep and moves out by that. The remaining overlap keeps the contact alive that
        // TryDeliver and TryBoard depend on.
        const float hx = box->size.x * 0.5f * scale.x + r - settings.vehicleTouchDepth;
        const float hz = box->size.z * 0.5f * scale.z + r - settings.vehicleTouchDepth;
        const float lx = local.x * scale.x, lz = local.z * scale.z;
        const float inX = hx - std::abs(lx), inZ = hz - std::abs(lz);
        if (inX <= 0.0f || inZ <= 0.0f) continue;
        // Out the nearer side.
        const Vector3 out = inX < inZ ? t->right() * (lx >= 0.0f ? inX : -inX) : t->forward() * (lz >= 0.0f ? inZ : -inZ);
        characterController->Move(Vector3(out.x, 0.0f, out.z));
    }
}

// False until Initialize has handed over a control, so code that runs earlier treats the racer as
// a computer's.
bool Player::IsUser() const { return ControlLogic && ControlLogic->ForUser(); }

// The first step of a touch counts like every later one.
void Player::OnTriggerEnter(engine::Collider* other) { ContactStay(other); }
void Player::OnTriggerStay(engine::Collider* other) { ContactStay(other); }
void Player::OnCollisionEnter(const engine::Collision& collision) { ContactStay(collision.collider); }

void Player::OnCollisionStay(const engine::Collision& collision) { ContactStay(collision.collider); }

// Runs the contact rules in a fixed order: knocks come before parts, and a delivery comes before
// boarding, so the part that completes the vehicle can lead straight to boarding. The rules that
// take a component accept null, which is what most touched objects yield.
void Player::ContactStay(engine::Collider* other) {
    if (!CanControl || !other) return;
    engine::SceneObject* o = other->sceneObject();
    TryKnockOver(o->GetComponent<Player>());
    // Every contact of every step comes here: look the vehicle up once (a Ref, in case one of
    // the reactions ends it).
    const engine::Ref<kitrace::Vehicle> vehicle(o->GetComponent<kitrace::Vehicle>());
    TryRunOver(vehicle.Get());
    TryPickUp(o->GetComponent<VehicleItem>());
    TryDeliver(vehicle.Get());
    TryBoard(vehicle.Get());
}

// The user plays the hit and keeps its control, while the fall runs as a task on the other racer,
// pushed the way the user's visual faces. A racer whose CanControl is off, such as one already
// falling, is not knocked again.
void Player::TryKnockOver(Player* other) {
    // Only the running user knocks others over.
    if (!IsUser() || !isRunning || !other || other == this || !other->CanControl) return;
    StartTask(HitCr());
    const Vector3 push = playerVisual ? playerVisual->transform()->forward() : transform()->forward();
    other->StartTask(other->FallCr(push));
}

// Only another racer's vehicle with a driver in it and above runOverSpeed knocks this one over; at
// exactly 5 units/s nothing happens. The buzz is for a user at the wheel of that vehicle.
void Player::TryRunOver(kitrace::Vehicle* other) {
    if (!other || other == Vehicle.Get() || other->Speed <= settings.runOverSpeed || !other->PlayerInVehicle || !CanControl) return;
    if (other->Player && other->Player->IsUser())
        if (auto* vibration = OstraModules::GameFeedback::VibrationController::Instance.Get())
            vibration->PlayVibration(engine::HapticTypes::LightImpact);
    Vector3 away = transform()->position() - other->transform()->position();
    // The push is one unit long, so the slide does not depend on the distance between the two.
    // With both at the same point it is zero and the racer falls on the spot.
    away = glm::length(away) > 0.0f ? glm::normalize(away) : Vector3(0.0f);
    StartTask(FallCr(away));
}

// Takes a loose part of the own vehicle's kind while there is room. CanControl is checked again
// although ContactStay did so, because a knock handled earlier in the same contact may have
// switched it off.
void Player::TryPickUp(VehicleItem* item) {
    if (static_cast<int>(ItemsCarrying.size()) >= MaxItemsCarrying || !item || !CanControl || !Vehicle) return;
    if (item->VehicleType != Vehicle->VehicleType) return;
    // A part whose collider is already off was taken (by another racer in this very step, or
    // earlier) or is falling: it is nobody's to take.
    if (!item->boxCollider || !item->boxCollider->enabled()) return;
    // The first part sits at 2.2 units; with MaxItemsCarrying raised, a second would sit at 2.2 +
    // 0.5 = 2.7. The count must be read before the part joins ItemsCarrying.
    const float height = settings.carryHeight + settings.carryStack * static_cast<float>(ItemsCarrying.size());
    item->transform()->SetParent(transform(), true);
    item->transform()->SetLocalPosition(Vector3(0.0f, height, 0.0f));
    PlayLightImpact();
    if (IsUser()) OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::pickUp);
    ItemsCarrying.emplace_back(item);
    item->pickedUp();
    // Comes after the part has joined the list, since the label's height depends on whether the
    // list is empty.
    PlaceNameLabel();
    StartTask(PopCr(engine::Ref<engine::Transform>(item->transform())));
}

// Holds the part by Ref, since it may be destroyed while the pop runs, and checks the parent to
// see whether this racer still carries it.
engine::Task Player::PopCr(engine::Ref<engine::Transform> part) {
    if (!part) co_return;
    // Up to the pop's size and back, fast out and settling in: a pick-up you cannot miss.
    const Vector3 rest = part->localScale();
    const float peak = settings.pickUpPopScale;
    const engine::Ref<engine::Transform> carrier(transform());
    engine::Task pop = AnimationHelper::Animate(settings.pickUpPopTime, [part, carrier, rest, peak](float t) {
        // Handed over or dropped meanwhile: its new place sets its scale.
        if (!part || part->parent() != carrier.Get()) return;
        // The first 40 percent of the time grows the part, the rest shrinks it. With a peak of 1.4
        // the factor is 1.2 at t = 0.2, 1.4 at 0.4, 1.2 again at 0.7 and 1 at the end.
        const float k = t < 0.4f ? engine::math::Lerp(1.0f, peak, t / 0.4f) : engine::math::Lerp(peak, 1.0f, (t - 0.4f) / 0.6f);
        part->SetLocalScale(rest * k);
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(pop);
    if (part && part->parent() == transform()) part->SetLocalScale(rest);
}

// Called after each change to ItemsCarrying. The height is worked out from the stored start
// position rather than the current one, so repeated calls do not add up. A label that hangs under
// another parent is left where it is.
void Player::PlaceNameLabel() {
    if (!playerNameText || playerNameText->transform()->parent() != transform()) return;
    const float lift = ItemsCarrying.empty() ? 0.0f : settings.carryLabelLift;
    playerNameText->transform()->SetLocalPosition(playerNameTextStartPos + Vector3(0.0f, lift, 0.0f));
}

// Ownership goes by colour id, not by racer, so racers racing together need different ids. A
// vehicle without a racer belongs to nobody.
bool Player::OwnsSameColor(const kitrace::Vehicle* other) const {
    return other && other->Player && other->Player->PlayerColor.id == PlayerColor.id;
}

// Hands over one part per contact, the one carried longest. It leaves ItemsCarrying before the
// vehicle gets it, so the list no longer names it when PutVehicleItemOn runs; an entry whose part
// is gone is simply removed.
void Player::TryDeliver(kitrace::Vehicle* other) {
    if (ItemsCarrying.empty() || !OwnsSameColor(other)) return;
    // A full vehicle takes nothing; the part stays carried (and is dropped when boarding).
    if (other->HasAllVehicleItems()) return;
    PlayLightImpact();
    if (IsUser()) OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::delivery);
    engine::Ref<VehicleItem> item = ItemsCarrying.front();
    ItemsCarrying.erase(ItemsCarrying.begin());
    PlaceNameLabel();
    if (item) other->PutVehicleItemOn(item.Get());
}

// Boards the own vehicle once it is complete. Parts still carried are dropped first, as they no
// longer fit anywhere. A celebrateTime of zero or less boards at once, without the task.
void Player::TryBoard(kitrace::Vehicle* other) {
    if (!other || !other->HasAllVehicleItems() || !OwnsSameColor(other)) return;
    // A vehicle takes one driver, once: both of its colliders may touch the racer in one step.
    if (other->PlayerInVehicle || CurrentVehicle || celebrating_) return;
    if (!ItemsCarrying.empty()) DropAllItemsCarrying();
    if (settings.celebrateTime <= 0.0f) {
        PutInVehicle(other);
        return;
    }
    StartTask(CelebrateThenBoardCr(other));
}

// The vehicle must exist when this starts, but may vanish during the wait, so it is held by Ref
// and tested again before boarding. The flag celebrating_ also stops TryBoard from starting a
// second celebration.
engine::Task Player::CelebrateThenBoardCr(engine::Ref<kitrace::Vehicle> vehicle) {
    // Nobody may knock the racer over meanwhile, and it stands still: its control is off.
    celebrating_ = true;
    CanControl = false;
    isRunning = false;
    SetTrigger("Idle");
    if (ControlLogic) ControlLogic->StopLogic();
    const Vector3 rest = vehicle->transform()->localScale();
    SpawnSmokeAt(vehicle->transform()->position() + Vector3(0.0f, settings.smokeHeight + 1.0f, 0.0f), settings.celebrateSmokeScale);
    const engine::Ref<engine::Transform> body(vehicle->transform());
    const float peak = settings.celebrateScale;
    // Two bounces over the celebration.
    engine::Task bounce = AnimationHelper::Animate(settings.celebrateTime, [body, rest, peak](float t) {
        // The absolute sine is zero at t = 0, 0.5 and 1 and one at 0.25 and 0.75, so the vehicle
        // swells twice to 1.15 times its size and returns each time without dipping below it.
        if (body) body->SetLocalScale(rest * (1.0f + (peak - 1.0f) * std::abs(std::sin(t * 2.0f * 3.14159265f))));
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(bounce);
    // Puts the exact size back before the racer boards, so no remainder of the bounce stays on the
    // vehicle.
    if (body) body->SetLocalScale(rest);
    celebrating_ = false;
    CanControl = true;
    // With the vehicle gone there is nothing to board, so the control stopped above starts again
    // on foot.
    if (!vehicle) {
        if (ControlLogic) ControlLogic->RestartLogic();
        co_return;
    }
    PutInVehicle(vehicle.Get());
}

void Player::OnControllerColliderHit(const engine::ControllerColliderHit& hit) { PushOtherBodyIfPossible(hit); }

// Gives a loose body the racer's own speed along the direction of the hit, replacing the velocity
// it had instead of adding to it. At 10 units/s along (0.6, 0, 0.8) a crate moves at (6, 0, 8),
// however long the racer presses. Kinematic bodies are not pushed.
void Player::PushOtherBodyIfPossible(const engine::ControllerColliderHit& hit) {
    const float s = characterController ? glm::length(characterController->velocity()) : 0.0f;
    engine::Rigidbody* body = hit.rigidbody();
    if (!body || body->isKinematic) return;
    // Coming down onto it: stand on it rather than shove it.
    if (hit.moveDirection.y < -0.3f) return;
    const float length = glm::length(hit.moveDirection);
    // Rules out the division by zero in the next step.
    if (length <= 0.0f) return;
    body->SetVelocity(hit.moveDirection / length * s);
}

// Swaps the visible model. The three references are cleared first, so without a template or a
// visual they stay empty, which SetTrigger and SetCharacterColor check for. The new copy has the
// template's colours, so the racer's colour is applied again at the end.
void Player::SetCharacterModel(const engine::TemplateRef& model) {
    if (playerModel) engine::Destroy(playerModel->sceneObject());
    playerModel = nullptr;
    playerRenderer = nullptr;
    animator = nullptr;
    if (model && playerVisual) {
        if (engine::SceneObject* copy = engine::Instantiate(model, playerVisual->transform())) {
            playerModel = copy->GetComponent<SkinModel>();
            playerRenderer = copy->GetComponentInChildren<engine::MeshRenderer>(true);
            animator = copy->GetComponentInChildren<engine::Animator>(true);
            if (!playerModel) engine::Log::Warning("Player: the character model {} has no SkinModel", copy->name);
        }
    }
    SetCharacterColor(PlayerColor);
}

void Player::SetCharacterColor(const ColorStub& colorStub) {
    PlayerColor = colorStub;
    if (playerModel) {
        const std::vector<engine::MeshRenderer*> renderers = playerModel->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true);
        if (playerModel->hasRealColorsInSkin) {
            const LevelBuilder* builder = LevelBuilder::Instance.Get();
            const std::string skin = (builder && builder->playerSkinMaterial) ? builder->playerSkinMaterial->name : std::string();
            // In a model with real colours only the materials whose name contains the level's skin
            // material's name are tinted. An empty name is ruled out first, because it would be
            // found in any name and tint everything. GetMaterials is called only for a renderer
            // that has a match.
            for (engine::MeshRenderer* r : renderers)
                for (const auto& m : r->materials)
                    if (m && !skin.empty() && m->name.find(skin) != std::string::npos)
                        for (const auto& own : r->GetMaterials())
                            if (own->name.find(skin) != std::string::npos) own->SetColor(colorStub.color);
        } else {
            // Every material of every part, the clothes in the secondary colour; what the model
            // keeps (eyes, skin, glass ...) is the template's to say.
            playerModel->ApplyColors(colorStub.color, colorStub.secondaryColor);
        }
    }
    // Repaints this racer's vehicle in each area, not just the current one, so the vehicles
    // waiting further on match a colour changed later.
    if (const LevelBuilder* builder = LevelBuilder::Instance.Get())
        for (const auto& area : builder->AssembleAreas) {
            if (!area) continue;
            if (engine::SceneObject* v = area->GetPlayerVehicle(sceneObject()))
                if (auto* vehicle = v->GetComponent<kitrace::Vehicle>()) vehicle->setColor(PlayerColor.color);
        }
}

// Walks a copy, because entries leave ItemsCarrying inside the loop. Each entry must still be in
// the list when it is erased, so DropItem has to leave the list alone.
void Player::DropAllItemsCarrying() {
    const std::vector<engine::Ref<VehicleItem>> carried = ItemsCarrying;
    for (const auto& item : carried) {
        if (item) item->DropItem();
        ItemsCarrying.erase(std::find(ItemsCarrying.begin(), ItemsCarrying.end(), item));
    }
    PlaceNameLabel();
}

// The counter is shared by the racers, and its value after the increment is the place: if two have
// finished, the next gets 3. Must be called once per racer, or later places shift.
void Player::CompleteRace() {
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    game->NumberOfUsersCompletedTheLevel += 1;
    PositionInRace = game->NumberOfUsersCompletedTheLevel;
}

void Player::Fall(Vector3 pushDir) { StartTask(FallCr(pushDir)); }

// Takes the racer out of play for the slide and the rest, 0.5 + 0.5 = 1 second, then gives control
// back. CanControl goes off before the wait, so contacts during the fall cause no second knock and
// no pick-up.
engine::Task Player::FallCr(Vector3 pushDir) {
    if (!ItemsCarrying.empty()) DropAllItemsCarrying();
    isRunning = false;
    CanControl = false;
    SetTrigger("Fall");
    if (ControlLogic) ControlLogic->StopLogic();
    // Serves only to test whether the push has a horizontal part; a push straight up or down, or
    // none, gives nothing to turn to. Otherwise the racer faces against the push and so falls
    // backwards.
    const Vector3 flat(-pushDir.x, 0.0f, -pushDir.z);
    if (playerVisual && glm::length(flat) > 0.0f)
        playerVisual->transform()->SetRotation(engine::math::LookRotation(-pushDir, Vector3(0.0f, 1.0f, 0.0f)));
    engine::Ref<engine::CharacterController> mover = characterController;
    const float push = settings.fallPush;
    // The slide speed scales with the frame time, as the game has always had it.
    engine::Task slide = AnimationHelper::Animate(settings.fallSlideTime, [mover, pushDir, push](float) {
        // For a push of length one, 300 times a frame of 1/60 s gives 5 units/s, and a frame of
        // 1/30 s gives 10. Change fallPush with that in mind.
        if (mover && mover->isActiveAndEnabled()) mover->SimpleMove(pushDir * engine::Time::deltaTime * push);
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(slide);
    co_await engine::WaitForSeconds(settings.fallRestTime);
    CanControl = true;
    // Comes after CanControl is back on, so the restarted control can act at once.
    if (ControlLogic) ControlLogic->RestartLogic();
}

// Raises animation layer 1 over the running pose, holds it and lowers it again, 0.1 + 0.5 + 0.1 =
// 0.7 seconds in all. The control is not stopped, so the racer runs on meanwhile.
engine::Task Player::HitCr() {
    PlayLightImpact();
    SetTrigger("Hit");
    engine::Ref<engine::Animator> anim = animator;
    engine::Task fadeIn = AnimationHelper::Animate(settings.hitFadeTime, [anim](float t) {
        if (anim) anim->SetLayerWeight(1, t);
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(fadeIn);
    co_await engine::WaitForSeconds(settings.hitHoldTime);
    engine::Task fadeOut = AnimationHelper::Animate(settings.hitFadeTime, [anim](float t) {
        if (anim) anim->SetLayerWeight(1, engine::math::Lerp(1.0f, 0.0f, t));
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(fadeOut);
}

void Player::ReparentAndFollow() {
    GameController* game = GameController::Instance.Get();
    if (game && game->cameraFollower && cameraTarget)
        game->cameraFollower->ReparentAndFollow(settings.cameraBackTime, sceneObject(), cameraTarget->transform());
}

void Player::StartDancing() { SetTrigger("Dance"); }
void Player::StartCrying() { SetTrigger("Sad"); }
void Player::NodHead() { SetTrigger("NodHead"); }

// Checks for the user itself, so the rules above can call it for whichever racer acted without
// buzzing for a computer's.
void Player::PlayLightImpact() const {
    if (!IsUser()) return;
    if (auto* vibration = OstraModules::GameFeedback::VibrationController::Instance.Get())
        vibration->PlayVibration(engine::HapticTypes::LightImpact);
}

// Does nothing for a racer without an animator, so the game rules work the same when no model is
// loaded.
void Player::SetTrigger(const std::string& trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void Player::SpawnSmoke(float scale) { SpawnSmokeAt(transform()->position() + Vector3(0.0f, settings.smokeHeight, 0.0f), scale); }

// The puff gets no parent, so it stays where it was made when the racer or the vehicle moves on.
void Player::SpawnSmokeAt(Vector3 position, float scale) {
    if (!smokeEffectTemplate) return;
    engine::SceneObject* smoke = engine::Instantiate(smokeEffectTemplate);
    if (!smoke) return;
    smoke->transform()->SetPosition(position);
    smoke->transform()->SetLocalScale(Vector3(scale));
}

}  // namespace kitrace

using kitrace::Player;
// Lists the members that the header marks as editor-set. The settings are left out on purpose of
// that split, so their numbers come from the code alone.
ENGINE_COMPONENT(Player, engine::Component) {
    b.Field("playerVisual", &Player::playerVisual)
        .Field("collider", &Player::collider)
        .Field("cameraTarget", &Player::cameraTarget)
        .Field("characterController", &Player::characterController)
        .Field("playerNameText", &Player::playerNameText)
        .Field("smokeEffectTemplate", &Player::smokeEffectTemplate)
        .Field("putPlayerInVehicleVertical", &Player::putPlayerInVehicleVertical);
}
