/*
 * Places its object ahead units along +z from the target in each Update, then turns it. The
 * position is written first because the facing is computed from it: with ahead 23 the look
 * direction is (0, 0, -23).
 */
#include "game/course/LookAt.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void LookAt::Update() {
    if (!lookAtTarget) return;
    const engine::Vector3 target = lookAtTarget->transform()->position();
    transform()->SetPosition(target + engine::Vector3(0.0f, 0.0f, ahead));
    transform()->SetRotation(engine::math::LookRotation(target - transform()->position()));
}

}  // namespace kitrace

using kitrace::LookAt;
ENGINE_COMPONENT(LookAt, engine::Component) { b.Field("lookAtTarget", &LookAt::lookAtTarget); }
