/*
 * Hands out parking spots from one shrinking list, so a spot is given at most once. Both pick
 * methods and the blocking method remove entries from it and nothing here puts them back; callers
 * must handle an empty result.
 */
#include "game/assembly/ParkingPlatform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/modules/ListHelper.h"

namespace kitrace {

std::optional<engine::Vector3> ParkingPlatform::PickParkingSpot() {
    if (availableParkingSpots.empty()) return std::nullopt;
    OstraModules::ListHelper::Shuffle(availableParkingSpots);
    const engine::Vector3 spot = availableParkingSpots.front();
    availableParkingSpots.erase(availableParkingSpots.begin());
    return spot;
}

std::optional<engine::Vector3> ParkingPlatform::PickParkingSpotNear(float offsetX) {
    if (availableParkingSpots.empty()) return std::nullopt;
    // With offsetX 5 and the full list, 4 wins at distance 1; once it is taken, 8 at distance 3
    // beats 1.5 at 3.5.
    const auto nearest = std::min_element(availableParkingSpots.begin(), availableParkingSpots.end(),
                                          [offsetX](const engine::Vector3& a, const engine::Vector3& b) {
                                              return std::fabs(a.x - offsetX) < std::fabs(b.x - offsetX);
                                          });
    const engine::Vector3 spot = *nearest;
    availableParkingSpots.erase(nearest);
    return spot;
}

void ParkingPlatform::RemoveTheClosestParkingSpots(const engine::Vector3& comparePosition) {
    const engine::Vector3 origin = transform()->position();
    std::erase_if(availableParkingSpots, [&](const engine::Vector3& offset) {
        // With the vehicle at the platform's origin, the spots at -1.5 and 1.5 go and the rest
        // stay; a height difference counts towards the distance too.
        return glm::distance(origin + offset, comparePosition) < blockRadius;
    });
}

}  // namespace kitrace

using kitrace::ParkingPlatform;
ENGINE_COMPONENT(ParkingPlatform, engine::Component) { b.Field("assembleArea", &ParkingPlatform::assembleArea); }
