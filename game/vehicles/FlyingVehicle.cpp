#include "game/vehicles/FlyingVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/course/RoadObstacle.h"
#include "game/modules/AnimationHelper.h"
#include "game/players/Player.h"

namespace kitrace {

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kFloorEpsilon = 1e-3f;    ///< units; this close above the floor counts as on it
constexpr float kMinBankLength = 1e-4f;   ///< units; a shorter step has no direction to bank into
constexpr float kFramesPerSecond = 60.0f;
}  // namespace

void FlyingVehicle::ExtendedInitialize() {
    driving.minSpeed = flying.minSpeed;
    driving.maxSpeed = flying.maxSpeed;
    driving.gravityAcc = 0.0f;
    startPos = transform()->position();
}

AssembleArea* FlyingVehicle::FlightArea() {
    if (flightArea) return flightArea.Get();
    // The start platform is the first one visited: the area this vehicle was parked and built in.
    if (!ParkingPlatformsVisited.empty() && ParkingPlatformsVisited.front())
        if (auto* platform = ParkingPlatformsVisited.front()->GetComponent<ParkingPlatform>()) flightArea = platform->assembleArea;
    if (!flightArea && Player) flightArea = Player->CurrentAssembleArea;
    return flightArea.Get();
}

void FlyingVehicle::ExtendedLateUpdateTick() {
    engine::Transform* t = transform();
    const float y = t->position().y;
    if ((!isDone || y > Floor()) && characterController && characterController->isActiveAndEnabled()) {
        // Not scaled by the frame time: the climb rate is the sine of the pitch, per frame.
        float rise = t->forward().y;
        if (isDone) rise = std::max(rise, Floor() - y);
        characterController->Move(Vector3(0.0f, rise, 0.0f));
    }
    if (const AssembleArea* area = FlightArea()) {
        const float z = t->position().z;
        const float areaZ = area->transform()->position().z;
        if (!isDone && z > areaZ + flying.liftOffDistance) FlyUp();
        // Boosted by rings a vehicle covers more ground while it comes down: it starts the
        // descent early enough to be down at the next parking platform, whatever its speed.
        const float roadEnd = areaZ + area->GetZDepth() + area->RoadAreaDepth;
        const bool late = roadEnd - z < Speed * ClimbSeconds(flying);
        if (z > areaZ + area->RoadAreaDepth - flying.liftOffDistance || (isInAir && late)) FlyDown();
    }
    FlyingLateUpdateTick();
}

void FlyingVehicle::FlyUp() {
    if (isInAir) return;
    isInAir = true;
    pitchTask_ = StartTask(PitchCr(-1.0f));
}

void FlyingVehicle::FlyDown() {
    if (!isInAir) return;
    // A climb still under way would keep pitching up against the descent.
    if (pitchTask_.IsRunning()) StopTask(pitchTask_);
    isInAir = false;
    isDone = true;
    pitchTask_ = StartTask(PitchCr(1.0f));
}

engine::Task FlyingVehicle::PitchCr(float direction) {
    engine::Transform* t = transform();
    const float target = t->position().y - direction * flying.planeHeight;
    const auto beyond = [direction, target](float y) { return direction < 0.0f ? y >= target : y <= target; };
    const engine::CollisionFlags stopSide = direction < 0.0f ? engine::CollisionFlags::Above : engine::CollisionFlags::Below;
    float last = t->position().y;
    // The first frame's vertical move ran before the pitch began: nothing to compare yet.
    bool compare = false;
    while (!beyond(t->position().y)) {
        if (direction > 0.0f && t->position().y <= Floor() + kFloorEpsilon) break;
        t->SetLocalRotation(t->localRotation() * engine::math::Euler(direction * flying.liftOffSpeed * engine::Time::deltaTime, 0.0f, 0.0f));
        co_await engine::NextFrame();
        const float now = t->position().y;
        const bool blocked = characterController && engine::HasFlag(characterController->collisionFlags(), stopSide);
        // A descent that stops a climb first swings the nose through level: only a nose already
        // pointing the new way and still not moving that way has stalled.
        const bool pointing = -direction * t->forward().y > flying.stallRise;
        const bool stalled = pointing && -direction * (now - last) < flying.stallRise;
        if (compare && (blocked || stalled)) break;
        compare = true;
        last = now;
    }
    static const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Task level = OstraModules::AnimationHelper::AnimateLocalRotation(flying.levelOutDuration, t, t->localRotation(),
                                                                             Quaternion(1, 0, 0, 0), &ease);
    co_await std::move(level);
}

float FlyingVehicle::ClimbSeconds(const FlyingSettings& settings) {
    const float step = settings.liftOffSpeed / kFramesPerSecond;
    if (step <= 0.0f || settings.planeHeight <= 0.0f) return settings.levelOutDuration;
    float pitch = 0.0f;
    float risen = 0.0f;
    int frames = 0;
    // Past 90 degrees the nose no longer rises: the pitch rate is too slow for the height.
    while (risen < settings.planeHeight && pitch < 90.0f) {
        pitch += step;
        risen += std::sin(glm::radians(pitch));
        ++frames;
    }
    return static_cast<float>(frames) / kFramesPerSecond + settings.levelOutDuration;
}

float FlyingVehicle::MinimumRoadDepth(const FlyingSettings& settings) {
    return 2.0f * settings.liftOffDistance + settings.maxSpeed * ClimbSeconds(settings);
}

void FlyingVehicle::RotateBasedOnControlDirection(const Vector3& directionV) {
    // After the goal the step shrinks to nothing: a look along no direction is undefined.
    if (glm::length(directionV) < kMinBankLength) return;
    engine::Transform* t = transform();
    const Vector3 v(-flying.bankExaggeration * directionV.x, directionV.y, directionV.z);
    const Quaternion q = engine::math::LookRotation(v, t->up());
    const Quaternion l = engine::math::Nlerp(t->localRotation(), q, flying.bankLerp);
    const Vector3 current = engine::math::EulerAngles(t->localRotation());
    t->SetLocalRotation(engine::math::Euler(current.x, current.y, engine::math::EulerAngles(l).y));
}

void FlyingVehicle::ExtendedContactStay(engine::Collider* other) {
    if (!other) return;
    if (RoadObstacle* obstacle = other->sceneObject()->GetComponentInParent<RoadObstacle>()) obstacle->Hit(this);
}

}  // namespace kitrace

using kitrace::FlyingVehicle;
ENGINE_COMPONENT(FlyingVehicle, kitrace::Vehicle) {}
