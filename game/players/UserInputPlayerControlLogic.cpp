#include "game/players/UserInputPlayerControlLogic.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Input;
using engine::Vector3;

void UserInputPlayerControlLogic::StartLogic(Player* initPlayer) {
    player = initPlayer;
    isPressingDown = false;
    if (player) logicRoutine = player->StartTask(DoInputCr());
}

void UserInputPlayerControlLogic::RestartLogic() {
    if (logicRoutine && player) player->StopTask(logicRoutine);
    logicRoutine = {};
    StartLogic(player.Get());
}

void UserInputPlayerControlLogic::StopLogic() {
    if (logicRoutine && player) player->StopTask(logicRoutine);
    logicRoutine = {};
}

Vector3 UserInputPlayerControlLogic::PointerViewPoint() {
    const engine::Vector2 pixels = Input::mousePosition();
    const GameController* game = GameController::Instance.Get();
    const engine::Camera* camera = (game && game->cameraFollower) ? game->cameraFollower->actualCamera.Get() : nullptr;
    Vector3 p;
    if (camera) {
        p = camera->ScreenToViewportPoint(Vector3(pixels, 0.0f));
    } else {
        const engine::Vector2 size = Input::screenSize();
        p = Vector3(size.x > 0 ? pixels.x / size.x : 0.0f, size.y > 0 ? pixels.y / size.y : 0.0f, 0.0f);
    }
    p.z = 0.0f;
    return p;
}

bool UserInputPlayerControlLogic::IgnoresPress() {
    if (!Input::GetMouseButton()) {
        pressOnUi_ = false;
        return false;
    }
    if (Input::GetMouseButtonDown()) {
        const engine::UiSystem* ui = engine::UiSystem::Current();
        // Only what the screens took (their controls, a modal shade) is kept off the racer; a
        // press anywhere else is the stick, the start screen's touch-to-start included.
        pressOnUi_ = ui && ui->PointerUsedThisFrame();
    }
    return pressOnUi_;
}

engine::Task UserInputPlayerControlLogic::DoInputCr() {
    // The mode is chosen once, at the start: the racer restarts its control after boarding and
    // after getting out.
    const bool onFoot = player && !player->CurrentVehicle;
    while (player) {
        if (onFoot) DoInput();
        else DoCarInput();
        co_await engine::NextFrame();
    }
}

void UserInputPlayerControlLogic::DoInput() {
    const bool ignored = IgnoresPress();
    Vector3 d = player->controlDir;
    const Vector3 p = PointerViewPoint();
    const bool held = Input::GetMouseButton() && !ignored;
    if (held && !isPressingDown) {
        previousViewPoint = p;
        d = Vector3(0.0f);
        isPressingDown = true;
    }
    const Vector3 next = d + (p - previousViewPoint);
    if (held) player->Move(next);
    if (Input::GetMouseButtonUp()) isPressingDown = false;
    previousViewPoint = p;
}

void UserInputPlayerControlLogic::DoCarInput() {
    Vehicle* vehicle = player->CurrentVehicle.Get();
    if (!vehicle) return;
    const bool held = Input::GetMouseButton() && !IgnoresPress();
    Vector3 d = vehicle->ControlDir;
    const Vector3 p = PointerViewPoint();
    if (held && !isPressingDown) {
        hasPressedDown = true;
        previousViewPoint = p;
        d = Vector3(0.0f);
        isPressingDown = true;
    }
    // Before the first touch in a vehicle nothing is sent, and the start point is not tracked.
    if (!hasPressedDown) return;
    const Vector3 next = d + (p - previousViewPoint);
    if (held) vehicle->Move(next);
    if (Input::GetMouseButtonUp()) isPressingDown = false;
    previousViewPoint = p;
}

}  // namespace kitrace
