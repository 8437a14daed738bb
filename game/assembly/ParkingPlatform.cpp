#include "game/assembly/ParkingPlatform.h"

#include <algorithm>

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

void ParkingPlatform::RemoveTheClosestParkingSpots(const engine::Vector3& comparePosition) {
    const engine::Vector3 origin = transform()->position();
    std::erase_if(availableParkingSpots, [&](const engine::Vector3& offset) {
        return glm::distance(origin + offset, comparePosition) < blockRadius;
    });
}

}  // namespace kitrace

using kitrace::ParkingPlatform;
ENGINE_COMPONENT(ParkingPlatform, engine::Component) { b.Field("assembleArea", &ParkingPlatform::assembleArea); }
