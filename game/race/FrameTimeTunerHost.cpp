/*
 * Measures the time between successive updates on a steady clock, so game time scale does not
 * affect it.
 */
#include "game/race/FrameTimeTunerHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace kitrace {

void FrameTimeTunerHost::Awake() { engine::DontDestroyOnLoad(sceneObject()); }

void FrameTimeTunerHost::Update() {
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no predecessor, so it only sets last_.
    if (last_) tuner_.RecordFrame(std::chrono::duration<double>(now - *last_).count());
    last_ = now;
}

ENGINE_COMPONENT(FrameTimeTunerHost, engine::Component) {}

}  // namespace kitrace
