/*
 * Turns the marker about its own z axis on each update and, when a bob height is set, moves it
 * relative to the resting position recorded on waking.
 */
#include "game/assembly/CarArea.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void CarArea::Awake() { rest_ = transform()->localPosition(); }

void CarArea::Update() {
    engine::Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * engine::math::AngleAxis(rotateSpeed * engine::Time::deltaTime, engine::Vector3(0, 0, 1)));
    if (bobHeight == 0.0f) return;
    time_ += engine::Time::deltaTime;
    // The wave starts at zero, so bobbing begins without a jump: with bobHeight 2 and bobRate 1
    // the offset is 0, 2 and 0 at 0, 0.5 and 1 second.
    const float up = bobHeight * 0.5f * (1.0f - std::cos(time_ * bobRate * 2.0f * 3.14159265f));
    t->SetLocalPosition(rest_ + engine::Vector3(0.0f, up, 0.0f));
}

}  // namespace kitrace

using kitrace::CarArea;
ENGINE_COMPONENT(CarArea, engine::Component) {
    b.Field("rotateSpeed", &CarArea::rotateSpeed).Range(-3600, 3600)
        .Field("bobHeight", &CarArea::bobHeight).Range(-10, 10)
        .Field("bobRate", &CarArea::bobRate).Range(0, 10);
}
