#include "game/course/SpeedPad.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

void SpeedPad::Awake() { surfaces.Create(*sceneObject(), "SpeedPad"); }

void SpeedPad::Update() {
    if (!surfaces.material()) return;
    const float dt = engine::Time::deltaTime;
    speed = engine::math::Lerp(speed, startSpeed, dt * settings.easeRate);
    surfaces.Ease(dt * settings.easeRate, speed, dt);
}

void SpeedPad::Hit(Vehicle* vehicle) {
    // A pad without surfaces is broken data: it neither boosts nor shows anything.
    if (!surfaces.material() || !vehicle) return;
    vehicle->ApplySpeedBoost(settings.boost);
    speed = settings.hitSpeed;
    // With reduced motion the arrows still race, but the pad does not flash.
    if (!OstraModules::Accessibility::AccessibilitySettings::ReduceMotion()) surfaces.SetColor(engine::Color(1, 1, 1, 1));
}

}  // namespace kitrace

using kitrace::SpeedPad;
ENGINE_COMPONENT(SpeedPad, kitrace::RoadObstacle) { b.Field("startSpeed", &SpeedPad::startSpeed).Range(0, 100); }
