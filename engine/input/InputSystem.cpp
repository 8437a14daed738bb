/*
 * Queues a frame's scripted events before the snapshot that applies them.
 */
#include "engine/input/InputSystem.h"

namespace engine {

void InputSystem::BeginFrame() {
    ++frame_;
    if (script_) script_->QueueFrame(frame_);
    Input::Snapshot();
}

}  // namespace engine
