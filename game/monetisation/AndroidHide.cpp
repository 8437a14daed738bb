/*
 * Deactivates the owning object from inside its enable hook, so no other code has to call it.
 */
#include "game/monetisation/AndroidHide.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace kitrace {

void AndroidHide::OnEnable() { sceneObject()->SetActive(false); }

}  // namespace kitrace

using kitrace::AndroidHide;
ENGINE_COMPONENT(AndroidHide, engine::Component) {}
