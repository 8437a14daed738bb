/*
 * Fills the callback slots of RaceHooks and VehicleProgressHooks with lambdas that find the Player
 * or Vehicle component on a scene object and pass the call to it. Awake only runs Install, which
 * assigns the slots anew, so repeating it is harmless. The lambdas capture nothing and look up
 * components and the GameController when called, so they hold no pointers into an old scene.
 */
#include "game/players/PlayerHooks.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/assembly/VehicleProgressHooks.h"
#include "game/modes/NameGenerator.h"
#include "game/players/AIPlayerControlLogic.h"
#include "game/players/ComputerDrivenUserControlLogic.h"
#include "game/players/Player.h"
#include "game/players/UserInputPlayerControlLogic.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/RaceHooks.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::SceneObject;

void PlayerHooks::Awake() { Install(); }

void PlayerHooks::Install() {
    RaceHooks& hooks = RaceHooks::Get();
    hooks.initializeRacer = [](SceneObject& racer, const std::string& name, const engine::TemplateRef& model,
                               const ColorStub& color, bool isUser) {
        Player* player = racer.GetComponent<Player>();
        if (!player) return;
        // The control is chosen once per racer, here: computerDrivesUser and userSkill must be set
        // before the racer is initialized, and a later change does not reach it.
        std::unique_ptr<PlayerControlLogic> control;
        if (!isUser) control = std::make_unique<AIPlayerControlLogic>();
        else if (computerDrivesUser) {
            auto computer = std::make_unique<ComputerDrivenUserControlLogic>();
            // Without a userSkill the computer keeps its default settings.
            if (userSkill) computer->computer.settings = UserSkillSettings(*userSkill);
            control = std::move(computer);
        }
        else control = std::make_unique<UserInputPlayerControlLogic>();
        // The racer takes over ownership of its control.
        player->Initialize(name, model, color, std::move(control));
    };
    hooks.randomName = [] { return NameGenerator::GetRandomName(); };
    hooks.startControl = [](SceneObject& racer, AssembleArea& area) {
        if (Player* player = racer.GetComponent<Player>()) player->StartControl(&area);
    };
    hooks.stopLogic = [](SceneObject& racer) {
        // ControlLogic may be null, so both it and the component are tested before the call.
        if (Player* player = racer.GetComponent<Player>(); player && player->ControlLogic) player->ControlLogic->StopLogic();
    };
    hooks.restartLogic = [](SceneObject& racer) {
        if (Player* player = racer.GetComponent<Player>(); player && player->ControlLogic) player->ControlLogic->RestartLogic();
    };
    hooks.setCharacterColor = [](SceneObject& racer, const ColorStub& color) {
        if (Player* player = racer.GetComponent<Player>()) player->SetCharacterColor(color);
    };
    hooks.followUser = [](SceneObject& racer) {
        Player* player = racer.GetComponent<Player>();
        GameController* game = GameController::Instance.Get();
        // The camera moves only when both ends exist: the racer's camera target and the game's
        // follower.
        if (player && player->cameraTarget && game && game->cameraFollower)
            game->cameraFollower->ReparentAndFollow(0.0f, &racer, player->cameraTarget->transform());
    };
    hooks.initializeVehicle = [](SceneObject& vehicleObject, SceneObject& racer, VehicleType kind, SceneObject* startPlatform) {
        Vehicle* vehicle = vehicleObject.GetComponent<Vehicle>();
        if (!vehicle) return;
        vehicle->Initialize(racer.GetComponent<Player>(), kind);
        // A vehicle built on a platform counts that platform as visited from the start.
        if (startPlatform) vehicle->ParkingPlatformsVisited.emplace_back(startPlatform);
    };
    VehicleProgressHooks::Get().seatState = [](const SceneObject& vehicleObject) {
        VehicleSeatState seat;
        const Vehicle* vehicle = vehicleObject.GetComponent<Vehicle>();
        // An object without a Vehicle reports the default seat state.
        if (!vehicle) return seat;
        seat.driverSeated = static_cast<bool>(vehicle->PlayerInVehicle);
        // The owner is vehicle->Player, not whoever is seated, so its flags can be true while
        // driverSeated is still false.
        seat.ownerCanControl = vehicle->Player && vehicle->Player->CanControl;
        seat.ownerIsUser = vehicle->Player && vehicle->Player->IsUser();
        return seat;
    };
}

}  // namespace kitrace

using kitrace::PlayerHooks;
ENGINE_COMPONENT(PlayerHooks, engine::Component) {}
