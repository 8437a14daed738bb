#pragma once
#include <optional>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace engine {

/// Takes the input snapshot at step 2 of every logic frame, first queueing the events a replay
/// script holds for that frame. Frames are counted from 1 since the system was added.
class InputSystem : public EngineSystem {
public:
    void SetScript(InputScript script) { script_ = std::move(script); }
    int frame() const { return frame_; }
    void BeginFrame() override;

private:
    std::optional<InputScript> script_;
    int frame_ = 0;
};

}  // namespace engine
