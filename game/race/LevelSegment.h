#pragma once
#include <vector>

#include "engine/core/MathUtil.h"
#include "game/assembly/GoldPlatformType.h"
#include "game/race/ObstacleSegmentInfo.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

/// One stage of a level: the vehicle built in its area, the area's gold platforms, and the road
/// pieces laid after the area (possibly none).
struct LevelSegment {
    VehicleType vehicleType = VehicleType::Car;
    GoldPlatformType goldPlatformType = GoldPlatformType::None;
    std::vector<ObstacleSegmentInfo> obstacleSegmentInfos;
    /// Share of the area's parts (0..1) that lie on the user's side of the platform, within half
    /// its width around the user's lane; the rest scatter over all of it. A first level uses it
    /// so a new player finds parts close by while learning.
    float partsNearUser = 0.0f;

    /// Display colour of the stage in level overviews: yellow for cars, magenta otherwise, doubled.
    engine::Color GetColor() const;
};

}  // namespace kitrace
