#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// A spinning wall: turns about its own y axis at a constant rate.
class MovingWall : public engine::Component {
public:
    static constexpr float spinSpeed = 100.0f;  ///< degrees per second about local y

    void Update() override;
};

}  // namespace kitrace
