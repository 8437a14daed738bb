/*
 * Turns by -speed degrees about local z in each Update, with no frame time involved: at speed 2,
 * 60 frames make 120 degrees.
 */
#include "game/course/Rotate.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void Rotate::Update() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::math::Euler(0.0f, 0.0f, -static_cast<float>(speed)));
}

}  // namespace kitrace

using kitrace::Rotate;
ENGINE_COMPONENT(Rotate, engine::Component) { b.Field("speed", &Rotate::speed).Range(-360, 360); }
