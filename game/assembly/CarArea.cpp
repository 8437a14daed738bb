#include "game/assembly/CarArea.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void CarArea::Update() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::math::AngleAxis(rotateSpeed * engine::Time::deltaTime, engine::Vector3(0, 0, 1)));
}

}  // namespace kitrace

using kitrace::CarArea;
ENGINE_COMPONENT(CarArea, engine::Component) { b.Field("rotateSpeed", &CarArea::rotateSpeed).Range(-3600, 3600); }
