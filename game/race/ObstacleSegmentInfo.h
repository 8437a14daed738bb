#pragma once
#include "engine/core/Template.h"

namespace kitrace {

/// One road piece of a stage: which template to copy and whether to mirror it left-right.
struct ObstacleSegmentInfo {
    engine::TemplateRef obstacleSegment;  ///< carries an ObstacleSegment; its zDepth is its length
    bool flipX = false;                   ///< negate the copy's local x scale
};

}  // namespace kitrace
