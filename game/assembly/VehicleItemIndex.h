#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/assembly/VehicleItem.h"

namespace kitrace {

/// Finds an area's nearest part without measuring every part: the parts lying loose are kept in
/// a grid across the ground, checked once a frame (or when parts are added) and moved between
/// cells only where a part was picked up, dropped, landed, mounted or set elsewhere, and
/// searched ring by ring outwards; parts that may move within the frame (carried, falling) are
/// measured where they are. The answer is the one a scan of the whole list gives: the smallest
/// distance, the earlier part of equals. Parts lying loose move only in the physics step (picked
/// up, knocked loose), before the racers' searches: one moved later in the frame is caught when
/// the search passes where it lay, and that search measures every part. A part that cannot be
/// picked up (fixed on a vehicle) is never an answer: a large field holds hundreds of those, and
/// each search only checks that they are still fixed.
class VehicleItemIndex {
public:
    static constexpr float cellSize = 4.0f;  ///< units across one grid cell

    using Accept = std::function<bool(const VehicleItem&)>;

    /// Which parts a search takes: refers to the caller's test (a lambda, an Accept) for the
    /// length of one call, so a search builds nothing on the heap. Only ever a parameter.
    class Filter {
    public:
        template <class F>
            requires(!std::is_same_v<std::remove_cvref_t<F>, Filter>)
        Filter(const F& test)  // NOLINT: taken in place of the test itself
            : test_(&test), call_([](const void* t, const VehicleItem& item) { return static_cast<bool>((*static_cast<const F*>(t))(item)); }) {}
        bool operator()(const VehicleItem& item) const { return call_(test_, item); }

    private:
        const void* test_;
        bool (*call_)(const void*, const VehicleItem&);
    };

    /// The nearest of `items` to `from` that `accept` takes, or none. `looseParents` hold the
    /// parts lying still on the ground. Only parts with minX <= x <= maxX count: the grid's cells
    /// outside that band are not visited at all.
    VehicleItem* Nearest(const std::vector<engine::Ref<VehicleItem>>& items, std::span<const engine::Transform* const> looseParents,
                         const engine::Vector3& from, Filter accept, float minX = -std::numeric_limits<float>::infinity(),
                         float maxX = std::numeric_limits<float>::infinity());

private:
    enum class Kind : std::uint8_t { Gone, Fixed, Moving, Lying };
    /// What the index last saw of the part at one place of the list.
    struct Slot {
        const VehicleItem* item = nullptr;
        engine::Vector3 position{0.0f};  ///< where it lay, lying parts only
        int cx = 0, cz = 0;              ///< its cell, lying parts only
        Kind kind = Kind::Gone;
    };

    /// Brings the slots and cells up to the parts as they are now.
    void Refresh(const std::vector<engine::Ref<VehicleItem>>& items, std::span<const engine::Transform* const> looseParents);
    std::vector<std::uint32_t>& CellAt(int cx, int cz) {
        return cells_[static_cast<std::size_t>(cz - gridZ_) * static_cast<std::size_t>(gridW_) + static_cast<std::size_t>(cx - gridX_)];
    }
    void Insert(std::uint32_t index);
    void Remove(std::uint32_t index);
    /// Lays the grid out anew over the lying parts and the cell (cx, cz), with room around.
    void Regrid(int cx, int cz);
    static int Cell(float v) { return static_cast<int>(std::floor(v / cellSize)); }

    std::uint64_t builtFrame_ = ~0ull;
    bool stale_ = true;
    std::vector<Slot> slots_;                       ///< one per place in the list of parts
    std::vector<std::vector<std::uint32_t>> cells_;  ///< indices of lying parts, gridW_ × gridH_ cells
    int gridX_ = 0, gridZ_ = 0, gridW_ = 0, gridH_ = 0;
    std::vector<std::uint32_t> moving_;  ///< indices of parts measured where they are
    std::vector<std::uint32_t> lying_;   ///< indices of the parts in the grid, in list order
    std::vector<std::uint32_t> fixed_;   ///< indices of parts that could not be picked up at the last check
    int minX_ = 0, maxX_ = -1, minZ_ = 0, maxZ_ = -1;  ///< cells holding lying parts
};

}  // namespace kitrace
