#pragma once
#include "engine/core/Component.h"

namespace kitrace {

/// Root of a road piece. The level builder lays pieces end to end by their depth.
class ObstacleSegment : public engine::Component {
public:
    float zDepth = 10.0f;  ///< length along the course, units

    bool WantsFrameHooks() const override { return false; }
};

}  // namespace kitrace
