/*
 * Registers a road piece's template and mirror flag as authored fields.
 */
#include "game/race/ObstacleSegmentInfo.h"

using kitrace::ObstacleSegmentInfo;
ENGINE_RECORD(ObstacleSegmentInfo) {
    b.Field("obstacleSegment", &ObstacleSegmentInfo::obstacleSegment).Field("flipX", &ObstacleSegmentInfo::flipX);
}
