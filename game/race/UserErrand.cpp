/*
 * Works out where the user's racer should head and gives it as shares of the screen. Find first
 * checks that a race is running, then branches: a current vehicle means driving, otherwise carried
 * items lead to the racer's own vehicle and empty hands to the nearest fitting part. Describe
 * turns the result into one line of text. Nothing is kept between calls, so a result holds only
 * for the moment it was taken.
 */
#include "game/race/UserErrand.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/assembly/VehicleItem.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Vector2;
using engine::Vector3;

namespace {

Player* FindUser() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    for (Player* p : engine::Engine::Current().FindObjectsOfType<Player>())
        if (p->IsUser()) return p;
    return nullptr;
}

/// The area whose parts the racer's vehicle is built from: the one of the platform it last reached.
const AssembleArea* ErrandArea(const Player& player) {
    // The last entry is the platform reached most recently; without one there is no area to
    // search.
    if (!player.Vehicle || player.Vehicle->ParkingPlatformsVisited.empty()) return nullptr;
    const engine::SceneObject* platformObject = player.Vehicle->ParkingPlatformsVisited.back().Get();
    const ParkingPlatform* platform = platformObject ? platformObject->GetComponent<ParkingPlatform>() : nullptr;
    return platform ? platform->assembleArea.Get() : nullptr;
}

Vector2 OnScreen(const engine::Camera& camera, const Vector3& world) {
    const Vector3 v = camera.WorldToViewportPoint(world);
    // Viewport y grows upwards while the errand counts from the top, so 0.25 becomes 0.75.
    return {v.x, 1.0f - v.y};
}

}  // namespace

UserErrand UserErrand::Find() {
    UserErrand e;
    const GameController* game = GameController::Instance.Get();
    const engine::Camera* camera = (game && game->cameraFollower) ? game->cameraFollower->actualCamera.Get() : nullptr;
    Player* user = FindUser();
    // Returns the untouched errand, whose mode is still None.
    if (!game || !game->levelIsStarted || game->isWinning || !camera || !user) return e;
    if (const Vehicle* driven = user->CurrentVehicle.Get()) {
        e.mode = Mode::Driving;
        const Vector3 at = driven->transform()->position();
        e.racer = OnScreen(*camera, at);
        // Straight on where no platform follows: the goal lies ahead.
        const engine::SceneObject* next = driven->NextParkingPlatform.Get();
        // The course runs along +z, so a vehicle at z = 50 gets a target at z = 70.
        e.target = OnScreen(*camera, next ? next->transform()->position() : at + Vector3(0.0f, 0.0f, 20.0f));
        return e;
    }
    e.mode = Mode::OnFoot;
    const Vector3 from = user->transform()->position();
    e.racer = OnScreen(*camera, from);
    if (!user->ItemsCarrying.empty()) {
        // Carried items come before any search: they have to reach the vehicle first.
        if (user->Vehicle) e.target = OnScreen(*camera, user->Vehicle->transform()->position());
        return e;
    }
    const AssembleArea* area = ErrandArea(*user);
    if (!area || !user->Vehicle) return e;
    const VehicleType kind = user->Vehicle->VehicleType;
    // Only parts of the vehicle's own kind that can be picked up count; if none fits, target stays
    // empty while mode and racer are still set.
    if (const VehicleItem* item = area->NearestVehicleItem(
            from, [kind](const VehicleItem& i) { return i.CanBePickedUp && i.VehicleType == kind; }))
        e.target = OnScreen(*camera, item->transform()->position());
    return e;
}

std::string UserErrand::Describe() const {
    if (mode == Mode::None) return "mode=none";
    char text[128];
    std::snprintf(text, sizeof text, "mode=%s racer=%.3f,%.3f", mode == Mode::Driving ? "drive" : "foot", racer.x, racer.y);
    std::string out = text;
    // An errand without a target leaves this part out, so a reader must not expect it.
    if (target) {
        std::snprintf(text, sizeof text, " target=%.3f,%.3f", target->x, target->y);
        out += text;
    }
    return out;
}

}  // namespace kitrace
