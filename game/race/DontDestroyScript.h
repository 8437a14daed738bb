#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Keeps its object alive across scene loads.
class DontDestroyScript : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
};

}  // namespace kitrace
