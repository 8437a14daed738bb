#include "game/assembly/VehicleItemIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

void VehicleItemIndex::Rebuild(const std::vector<engine::Ref<VehicleItem>>& items,
                               const std::vector<const engine::Transform*>& looseParents) {
    cells_.clear();
    moving_.clear();
    fixed_.clear();
    minX_ = minZ_ = std::numeric_limits<int>::max();
    maxX_ = maxZ_ = std::numeric_limits<int>::min();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const VehicleItem* item = items[i].Get();
        if (!item) continue;
        if (!item->CanBePickedUp && !item->isFalling) {
            fixed_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const engine::Transform* parent = item->transform()->parent();
        const bool lying = !item->isFalling && std::find(looseParents.begin(), looseParents.end(), parent) != looseParents.end();
        if (!lying) {
            moving_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const engine::Vector3 p = item->transform()->position();
        const int cx = Cell(p.x), cz = Cell(p.z);
        cells_[Key(cx, cz)].push_back({static_cast<std::uint32_t>(i), p});
        minX_ = std::min(minX_, cx), maxX_ = std::max(maxX_, cx);
        minZ_ = std::min(minZ_, cz), maxZ_ = std::max(maxZ_, cz);
    }
    builtFrame_ = engine::Time::frameCount;
    builtCount_ = items.size();
    stale_ = false;
}

VehicleItem* VehicleItemIndex::Nearest(const std::vector<engine::Ref<VehicleItem>>& items,
                                       const std::vector<const engine::Transform*>& looseParents, const engine::Vector3& from,
                                       const Accept& accept, float minX, float maxX) {
    if (stale_ || builtFrame_ != engine::Time::frameCount || builtCount_ != items.size()) Rebuild(items, looseParents);
    float best = std::numeric_limits<float>::infinity();
    std::uint32_t bestIndex = std::numeric_limits<std::uint32_t>::max();
    // The same measure as a scan of the list, so equal distances compare equal.
    auto consider = [&](std::uint32_t i) {
        VehicleItem* item = items[i].Get();
        if (!item || !item->CanBePickedUp) return;
        const engine::Vector3 p = item->transform()->position();
        if (!(p.x >= minX && p.x <= maxX) || !accept(*item)) return;
        const float d = glm::distance(from, p);
        if (d < best || (d == best && i < bestIndex)) best = d, bestIndex = i;
    };
    for (std::uint32_t i : moving_) consider(i);
    for (std::uint32_t i : fixed_)
        if (const VehicleItem* item = items[i].Get(); item && item->CanBePickedUp) consider(i);

    const int cx = Cell(from.x), cz = Cell(from.z);
    // The band's cells: clamped to the grid first, so an unbounded band stays in int range.
    const int loX = std::max(minX_, minX > static_cast<float>(minX_) * cellSize ? Cell(minX) : minX_);
    const int hiX = std::min(maxX_, maxX < static_cast<float>(maxX_ + 1) * cellSize ? Cell(maxX) : maxX_);
    bool moved = false;
    auto visit = [&](int x, int z) {
        if (moved || x < loX || x > hiX || z < minZ_ || z > maxZ_) return;
        const auto cell = cells_.find(Key(x, z));
        if (cell == cells_.end()) return;
        for (const Entry& e : cell->second) {
            const VehicleItem* item = items[e.index].Get();
            if (item && item->transform()->position() != e.position) {
                moved = true;
                return;
            }
            consider(e.index);
        }
    };
    const int rings = loX > hiX ? -1 : std::max({cx - loX, hiX - cx, cz - minZ_, maxZ_ - cz, -1});
    for (int r = 0; r <= rings && !moved; ++r) {
        // Every point of ring r lies more than r - 1 whole cells away across the ground.
        if (static_cast<float>(r - 1) * cellSize > best) break;
        if (r == 0) {
            visit(cx, cz);
            continue;
        }
        for (int x = cx - r; x <= cx + r; ++x) visit(x, cz - r), visit(x, cz + r);
        for (int z = cz - r + 1; z <= cz + r - 1; ++z) visit(cx - r, z), visit(cx + r, z);
    }
    if (moved) {
        // A part moved since the grid was built: measure every part this time, build anew next.
        stale_ = true;
        best = std::numeric_limits<float>::infinity();
        bestIndex = std::numeric_limits<std::uint32_t>::max();
        for (std::uint32_t i = 0; i < items.size(); ++i) consider(i);
    }
    return bestIndex < items.size() ? items[bestIndex].Get() : nullptr;
}

}  // namespace kitrace
