/*
 * Turns its object about z a little each frame, in proportion to the frame time.
 */
#include "game/screens/ImageRotator.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace kitrace {

void ImageRotator::Update() {
    engine::Transform* t = transform();
    engine::Vector3 e = engine::math::EulerAngles(t->localRotation());
    // At 45 degrees per second a 0.02 s frame adds 0.9 degrees; a negative speed turns the other
    // way.
    e.z += rotateSpeed * engine::Time::deltaTime;
    t->SetLocalRotation(engine::math::Euler(e));
}

}  // namespace kitrace

using kitrace::ImageRotator;
ENGINE_COMPONENT(ImageRotator, engine::Component) { b.Field("rotateSpeed", &ImageRotator::rotateSpeed).Range(-3600, 3600); }
