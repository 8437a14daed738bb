/*
 * Turns its object each frame by speed times the frame time: 360 at 0.02 s gives 7.2 degrees.
 */
#include "game/screens/Spinner.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void Spinner::Update() { transform()->Rotate(engine::Vector3(0, 0, -speed * engine::Time::deltaTime)); }

ENGINE_COMPONENT(Spinner, engine::Component) { b.Field("speed", &Spinner::speed); }

}  // namespace kitrace
