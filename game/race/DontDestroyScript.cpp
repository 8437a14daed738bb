/*
 * Marks its object as persistent in Awake, so the object outlives the scene that loaded it.
 */
#include "game/race/DontDestroyScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace kitrace {

void DontDestroyScript::Awake() { engine::DontDestroyOnLoad(sceneObject()); }

ENGINE_COMPONENT(DontDestroyScript, engine::Component) {}

}  // namespace kitrace
