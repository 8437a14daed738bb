#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Spins a screen image (a glow, a sunburst) about its own z axis.
class ImageRotator : public engine::Component {
public:
    float rotateSpeed = 45.0f;  ///< degrees per second

    void Update() override;
};

}  // namespace kitrace
