#pragma once
#include <chrono>
#include <optional>

#include "engine/core/Component.h"
#include "game/publisher/FrameTimeTuner.h"

namespace kitrace {

/// Feeds the frame-time tuner one real frame duration per frame; lives across scene loads.
class FrameTimeTunerHost : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    FrameTimeTuner& tuner() { return tuner_; }

private:
    FrameTimeTuner tuner_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace kitrace
