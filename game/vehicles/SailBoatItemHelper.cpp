/*
 * Negates a part's local x scale on one outcome of a draw from the "decoration" random stream,
 * which mirrors the part without changing its size.
 */
#include "game/vehicles/SailBoatItemHelper.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void SailBoatItemHelper::Awake() {
    if (engine::RandomStreams::Get("decoration").Range(0, 2) != 1) return;
    engine::Vector3 s = transform()->localScale();
    s.x = -s.x;
    transform()->SetLocalScale(s);
}

}  // namespace kitrace

using kitrace::SailBoatItemHelper;
ENGINE_COMPONENT(SailBoatItemHelper, engine::Component) {}
