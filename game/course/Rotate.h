#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Spins scenery about its own −z axis by a fixed angle every frame (not per second).
class Rotate : public engine::Component {
public:
    int speed = 2;  ///< degrees per frame

    void Update() override;
};

}  // namespace kitrace
