#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Spins an obstacle at a constant rate about its own axes.
class ObstacleRotatorUpdater : public engine::Component {
public:
    engine::Vector3 rotationAmount{0, 0, 0};  ///< degrees per second about local x, y, z

    void Update() override;
};

}  // namespace kitrace
