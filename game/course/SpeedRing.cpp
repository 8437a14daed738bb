/*
 * Boosts a vehicle on contact and flashes the ring, with Update fading the colour back to the one
 * Awake recorded. A ring without a renderer has no material and still boosts.
 */
#include "game/course/SpeedRing.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "game/vehicles/Vehicle.h"

namespace kitrace {

void SpeedRing::Awake() {
    if (!ringSpriteRenderer) return;
    material_ = ringSpriteRenderer->GetMaterial();
    startColor = material_->color();
}

void SpeedRing::Update() {
    if (!material_) return;
    material_->SetColor(engine::Color::Lerp(material_->color(), startColor, engine::Time::deltaTime * settings.easeRate));
}

void SpeedRing::Hit(Vehicle* vehicle) {
    if (vehicle) vehicle->ApplySpeedBoost(settings.boost);
    // Comes after the boost, so reduced motion drops the flash and leaves the push unchanged.
    if (!material_ || OstraModules::Accessibility::AccessibilitySettings::ReduceMotion()) return;  // no flash
    const float f = settings.flash;
    // Scaled from startColor, so repeated hits do not compound: a channel of 0.4 goes to 0.8 and
    // stays there.
    material_->SetColor(engine::Color(startColor.r * f, startColor.g * f, startColor.b * f, startColor.a * f));
}

}  // namespace kitrace

using kitrace::SpeedRing;
ENGINE_COMPONENT(SpeedRing, kitrace::RoadObstacle) { b.Field("ringSpriteRenderer", &SpeedRing::ringSpriteRenderer); }
