#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/assembly/VehicleItem.h"

namespace kitrace {

/// Finds an area's nearest part without measuring every part: the parts lying loose are kept in
/// a grid across the ground, rebuilt once a frame (or when parts are added), and searched ring by
/// ring outwards; parts that may move within the frame (carried, falling, mounted) are measured
/// where they are. The answer is the one a scan of the whole list gives: the smallest distance,
/// the earlier part of equals. Parts lying loose move only in the physics step (picked up,
/// knocked loose), before the racers' searches: one moved later in the frame is caught when the
/// search passes where it lay, and that search measures every part. A part that cannot be picked
/// up (fixed on a vehicle) is never an answer: a large field holds hundreds of those, and each
/// search only checks that they are still fixed.
class VehicleItemIndex {
public:
    static constexpr float cellSize = 4.0f;  ///< units across one grid cell

    using Accept = std::function<bool(const VehicleItem&)>;
    /// The nearest of `items` to `from` that `accept` takes, or none. `looseParents` hold the
    /// parts lying still on the ground. Only parts with minX <= x <= maxX count: the grid's cells
    /// outside that band are not visited at all.
    VehicleItem* Nearest(const std::vector<engine::Ref<VehicleItem>>& items,
                         const std::vector<const engine::Transform*>& looseParents, const engine::Vector3& from,
                         const Accept& accept, float minX = -std::numeric_limits<float>::infinity(),
                         float maxX = std::numeric_limits<float>::infinity());

private:
    struct Entry {
        std::uint32_t index;
        engine::Vector3 position;  ///< where the part lay when the grid was built
    };
    void Rebuild(const std::vector<engine::Ref<VehicleItem>>& items, const std::vector<const engine::Transform*>& looseParents);
    static std::int64_t Key(int cx, int cz) { return (static_cast<std::int64_t>(cx) << 32) ^ static_cast<std::uint32_t>(cz); }
    static int Cell(float v) { return static_cast<int>(std::floor(v / cellSize)); }

    std::uint64_t builtFrame_ = ~0ull;
    std::size_t builtCount_ = 0;
    bool stale_ = true;
    std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
    std::vector<std::uint32_t> moving_;  ///< indices of parts measured where they are
    std::vector<std::uint32_t> fixed_;   ///< indices of parts that could not be picked up at the build
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;
};

}  // namespace kitrace
