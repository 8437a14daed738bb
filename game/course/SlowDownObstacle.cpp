/*
 * Drives the pad's look through PadSurfaces: Hit sets a brightened colour and Update eases it back
 * while the texture scrolls.
 */
#include "game/course/SlowDownObstacle.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace kitrace {

void SlowDownObstacle::Awake() { surfaces.Create(*sceneObject(), "SlowDownObstacle"); }

void SlowDownObstacle::Update() {
    const float dt = engine::Time::deltaTime;
    surfaces.Ease(dt * easeRate, speed, dt);
}

void SlowDownObstacle::Hit(Vehicle*) {
    // Brightens from the rest colour, not the current one, so contact held over many frames stays
    // at +0.05 instead of climbing.
    const engine::Color c = surfaces.startColor();
    surfaces.SetColor(engine::Color(c.r + hitBrighten, c.g + hitBrighten, c.b + hitBrighten, c.a));
}

}  // namespace kitrace

using kitrace::SlowDownObstacle;
ENGINE_COMPONENT(SlowDownObstacle, kitrace::RoadObstacle) {
    b.Field("friction", &SlowDownObstacle::friction).Range(0, 1).Field("speed", &SlowDownObstacle::speed).Range(0, 100);
}
