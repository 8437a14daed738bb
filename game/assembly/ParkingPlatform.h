#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/assembly/AssembleArea.h"

namespace kitrace {

/// An assembly area's parking platform. Its object carries the trigger that arriving vehicles
/// detect. It hands the arriving computer racers distinct spots on one line across the course,
/// so they neither stop in one heap nor on top of the user's vehicle.
class ParkingPlatform : public engine::Component {
public:
    static constexpr float blockRadius = 3.0f;  ///< units around the user's parked vehicle where no spot stays

    engine::Ref<AssembleArea> assembleArea;  ///< the area this platform belongs to
    /// Offsets from the platform's world position (unrotated, unscaled) not yet handed out or blocked.
    std::vector<engine::Vector3> availableParkingSpots{
        {-8, 0, 0}, {-4, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}, {4, 0, 0}, {8, 0, 0}};

    bool WantsFrameHooks() const override { return false; }

    /// A random spot not handed out before, taken off the list; none when all are gone.
    std::optional<engine::Vector3> PickParkingSpot();
    /// The spot whose offset across (x) is nearest `offsetX`, taken off the list (the first of
    /// equals); none when all are gone. A wide field parks lane by lane this way.
    std::optional<engine::Vector3> PickParkingSpotNear(float offsetX);
    /// Blocks every remaining spot less than blockRadius from comparePosition (world).
    void RemoveTheClosestParkingSpots(const engine::Vector3& comparePosition);
};

}  // namespace kitrace
