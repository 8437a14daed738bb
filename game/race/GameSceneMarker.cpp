/*
 * Writes one log line when the component starts and does no per-frame work.
 */
#include "game/race/GameSceneMarker.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace kitrace {

void GameSceneMarker::Start() { engine::Log::Info("Game scene started"); }

ENGINE_COMPONENT(GameSceneMarker, engine::Component) {}

}  // namespace kitrace
