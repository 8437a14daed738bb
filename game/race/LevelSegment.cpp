#include "game/race/LevelSegment.h"

namespace kitrace {

engine::Color LevelSegment::GetColor() const {
    // Doubled on every channel, alpha included, so the stage bars read brightly in overviews.
    if (vehicleType == VehicleType::Car) return engine::Color(2.0f, 2.0f * 0.92f, 2.0f * 0.016f, 2.0f);
    return engine::Color(2.0f, 0.0f, 2.0f, 2.0f);
}

}  // namespace kitrace

using kitrace::LevelSegment;
ENGINE_RECORD(LevelSegment) {
    b.Field("vehicleType", &LevelSegment::vehicleType)
        .Field("goldPlatformType", &LevelSegment::goldPlatformType)
        .Field("obstacleSegmentInfos", &LevelSegment::obstacleSegmentInfos).Count(0, 32)
        .Field("partsNearUser", &LevelSegment::partsNearUser).Range(0, 1);
}
