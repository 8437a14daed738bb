/*
 * Points an arrow at the user's vehicle when it is off screen and the user is on foot carrying
 * parts. LateUpdate fetches the user and the camera, Decide applies the conditions of Wanted and
 * projects the vehicle, and Place does the pure screen geometry. The resulting placement then
 * drives the arrow's visibility, position, turn, pulse and colour.
 */
#include "game/players/VehicleArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/players/Player.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kVehicleMiddle = 0.8f;  ///< units above the vehicle's origin the arrow aims at
}

bool VehicleArrow::Wanted(const Player* user) {
    // CurrentVehicle is the vehicle being driven, Vehicle the one the racer owns; the arrow needs
    // the first empty and the second active in the scene.
    return user && user->CanControl && !user->CurrentVehicle && !user->ItemsCarrying.empty() && user->Vehicle &&
           user->Vehicle->sceneObject()->activeInHierarchy();
}

EdgeArrowPlacement VehicleArrow::Place(Vector3 viewport, float aspect, float margin) {
    EdgeArrowPlacement p;
    // The default placement is returned as hidden; this also protects the division by aspect
    // below.
    if (aspect <= 0.0f) return p;
    const float mx = margin, my = margin * aspect;  // the same pixels on both axes
    const bool ahead = viewport.z > 0.0f;
    // Seen while its middle is on the screen: half a vehicle at the edge needs no arrow.
    if (ahead && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f) return p;
    // In pixel proportions from the screen's centre; a point behind the camera is seen mirrored.
    Vector2 d((viewport.x - 0.5f) * aspect, viewport.y - 0.5f);
    if (!ahead) d = -d;
    if (glm::length(d) < 1e-6f) d = Vector2(0.0f, -1.0f);  // right behind: point down, towards the racer's back
    const float hx = (0.5f - mx) * aspect, hy = 0.5f - my;
    // Scales the direction until it meets the nearer side of the inset frame; an axis with almost
    // no movement gets a huge factor so the other decides. With aspect 0.5, margin 0.1 and a point
    // ahead at (1.5, 0.5), d is (0.5, 0), hx 0.2 and t 0.4, which puts the arrow at (0.9, 0.5)
    // with angle 0.
    const float t = std::min(std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e9f, std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e9f);
    const Vector2 edge = d * t;
    p.shown = true;
    p.viewportPoint = Vector2(0.5f + edge.x / aspect, 0.5f + edge.y);
    p.angle = glm::degrees(std::atan2(d.y, d.x));
    return p;
}

EdgeArrowPlacement VehicleArrow::Decide(const Player* user, const engine::Camera* camera, float margin) {
    if (!Wanted(user) || !camera) return {};
    const Vector3 at = user->Vehicle->transform()->position() + Vector3(0.0f, kVehicleMiddle, 0.0f);
    return Place(camera->WorldToViewportPoint(at), camera->aspect(), margin);
}

void VehicleArrow::LateUpdate() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const GameController* game = GameController::Instance.Get();
    const Player* user = builder && builder->UserPlayer ? builder->UserPlayer->GetComponent<Player>() : nullptr;
    const engine::Camera* camera = game && game->cameraFollower ? game->cameraFollower->actualCamera.Get() : nullptr;
    placement = Decide(user, camera, edgeMargin);
    Show(placement.shown);
    if (!placement.shown || !arrow) {
        // Each new appearance starts its pulse from normal size.
        pulseTime_ = 0.0f;
        return;
    }
    // Equal anchors pin the arrow to one point of its parent, given as a fraction, whatever the
    // resolution.
    arrow->anchorMin = arrow->anchorMax = placement.viewportPoint;
    arrow->anchoredPosition = Vector2(0.0f);
    // The image points up: turn it from up to the arrow's direction.
    arrow->transform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, placement.angle - 90.0f));
    pulseTime_ += engine::Time::deltaTime;
    // Swings between 1 and 1 + pulseScale, pulseRate times a second: a pulseScale of 0.2 peaks at
    // 1.2 halfway through a cycle.
    const float s = 1.0f + pulseScale * 0.5f * (1.0f - std::cos(pulseTime_ * pulseRate * 2.0f * 3.14159265f));
    arrow->transform()->SetLocalScale(Vector3(s, s, 1.0f));
    if (arrowImage) {
        // A shown placement implies that Wanted accepted the user, so the pointer is not null
        // here. Alpha is forced to 1 whatever the racer's colour holds.
        const engine::Color c = user->PlayerColor.color;
        arrowImage->color = engine::Color(c.r, c.g, c.b, 1.0f);
    }
}

void VehicleArrow::Show(bool shown) {
    // SetActive is called only on a change, not every frame.
    if (arrow && arrow->sceneObject()->activeSelf() != shown) arrow->sceneObject()->SetActive(shown);
}

}  // namespace kitrace

using kitrace::VehicleArrow;
ENGINE_COMPONENT(VehicleArrow, engine::Component) {
    b.Field("arrow", &VehicleArrow::arrow)
        .Field("arrowImage", &VehicleArrow::arrowImage)
        .Field("edgeMargin", &VehicleArrow::edgeMargin).Range(0, 0.5)
        .Field("pulseScale", &VehicleArrow::pulseScale).Range(0, 1)
        .Field("pulseRate", &VehicleArrow::pulseRate).Range(0, 20);
}
