#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Placeholder of the game scene until the race lands: says the scene started.
class GameSceneMarker : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Start() override;
};

}  // namespace kitrace
