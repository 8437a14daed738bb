#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// A busy icon: turns its object about its own z axis, clockwise on screen.
class Spinner : public engine::Component {
public:
    float speed = 360.0f;  ///< degrees per second

    void Update() override;
};

}  // namespace kitrace
