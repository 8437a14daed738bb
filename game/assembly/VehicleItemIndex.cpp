#include "game/assembly/VehicleItemIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kitrace {

namespace {
constexpr int kGridMargin = 4;           ///< cells of room kept around the lying parts when the grid is laid out
constexpr std::size_t kScanLyingParts = 24;  ///< up to this many lying parts a search measures each instead of walking rings
}  // namespace

void VehicleItemIndex::Insert(std::uint32_t index) {
    const Slot& s = slots_[index];
    if (s.cx < gridX_ || s.cx >= gridX_ + gridW_ || s.cz < gridZ_ || s.cz >= gridZ_ + gridH_) {
        Regrid(s.cx, s.cz);  // takes every lying slot, this one included
        return;
    }
    CellAt(s.cx, s.cz).push_back(index);
}

void VehicleItemIndex::Remove(std::uint32_t index) {
    const Slot& s = slots_[index];
    std::vector<std::uint32_t>& cell = CellAt(s.cx, s.cz);
    const auto it = std::find(cell.begin(), cell.end(), index);
    if (it == cell.end()) return;
    *it = cell.back();
    cell.pop_back();
}

void VehicleItemIndex::Regrid(int cx, int cz) {
    int loX = cx, hiX = cx, loZ = cz, hiZ = cz;
    for (const Slot& s : slots_)
        if (s.kind == Kind::Lying) loX = std::min(loX, s.cx), hiX = std::max(hiX, s.cx), loZ = std::min(loZ, s.cz), hiZ = std::max(hiZ, s.cz);
    gridX_ = loX - kGridMargin;
    gridZ_ = loZ - kGridMargin;
    gridW_ = hiX - loX + 1 + 2 * kGridMargin;
    gridH_ = hiZ - loZ + 1 + 2 * kGridMargin;
    for (auto& cell : cells_) cell.clear();
    cells_.resize(static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_));
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind == Kind::Lying) CellAt(slots_[i].cx, slots_[i].cz).push_back(i);
}

void VehicleItemIndex::Refresh(const std::vector<engine::Ref<VehicleItem>>& items,
                               std::span<const engine::Transform* const> looseParents) {
    const auto count = static_cast<std::uint32_t>(items.size());
    for (std::uint32_t i = count; i < slots_.size(); ++i)
        if (slots_[i].kind == Kind::Lying) Remove(i);
    slots_.resize(count);
    moving_.clear();
    fixed_.clear();
    lying_.clear();
    minX_ = minZ_ = std::numeric_limits<int>::max();
    maxX_ = maxZ_ = std::numeric_limits<int>::min();
    for (std::uint32_t i = 0; i < count; ++i) {
        const VehicleItem* item = items[i].Get();
        Slot& s = slots_[i];
        Kind kind = Kind::Gone;
        engine::Vector3 p(0.0f);
        if (item && !item->CanBePickedUp && !item->isFalling) {
            kind = Kind::Fixed;
        } else if (item) {
            const engine::Transform* t = item->transform();
            const bool lying = !item->isFalling && std::find(looseParents.begin(), looseParents.end(), t->parent()) != looseParents.end();
            kind = lying ? Kind::Lying : Kind::Moving;
            if (lying) p = t->position();
        }
        const bool same = s.item == item && s.kind == kind && (kind != Kind::Lying || s.position == p);
        if (!same) {
            if (s.kind == Kind::Lying) Remove(i);
            s.item = item;
            s.kind = kind;
            if (kind == Kind::Lying) {
                s.position = p;
                s.cx = Cell(p.x), s.cz = Cell(p.z);
                Insert(i);
            }
        }
        switch (kind) {
            case Kind::Fixed: fixed_.push_back(i); break;
            case Kind::Moving: moving_.push_back(i); break;
            case Kind::Lying:
                lying_.push_back(i);
                minX_ = std::min(minX_, s.cx), maxX_ = std::max(maxX_, s.cx);
                minZ_ = std::min(minZ_, s.cz), maxZ_ = std::max(maxZ_, s.cz);
                break;
            case Kind::Gone: break;
        }
    }
    builtFrame_ = engine::Time::frameCount;
    stale_ = false;
}

VehicleItem* VehicleItemIndex::Nearest(const std::vector<engine::Ref<VehicleItem>>& items,
                                       std::span<const engine::Transform* const> looseParents, const engine::Vector3& from,
                                       Filter accept, float minX, float maxX) {
    if (stale_ || builtFrame_ != engine::Time::frameCount || slots_.size() != items.size()) Refresh(items, looseParents);
    float best = std::numeric_limits<float>::infinity();
    std::uint32_t bestIndex = std::numeric_limits<std::uint32_t>::max();
    // The same measure as a scan of the list, so equal distances compare equal; the caller's
    // test only runs for a part that would win.
    auto measure = [&](std::uint32_t i, VehicleItem& item, const engine::Vector3& p) {
        if (!item.CanBePickedUp || !(p.x >= minX && p.x <= maxX)) return;
        const float d = glm::distance(from, p);
        if (!(d < best || (d == best && i < bestIndex)) || !accept(item)) return;
        best = d, bestIndex = i;
    };
    auto consider = [&](std::uint32_t i) {
        if (VehicleItem* item = items[i].Get()) measure(i, *item, item->transform()->position());
    };
    // A lying part is measured where the grid has it; one found elsewhere ends the search.
    bool moved = false;
    auto considerLying = [&](std::uint32_t i) {
        VehicleItem* item = items[i].Get();
        if (!item) return;
        const engine::Vector3 p = item->transform()->position();
        if (p != slots_[i].position) {
            moved = true;
            return;
        }
        measure(i, *item, p);
    };
    for (std::uint32_t i : moving_) consider(i);
    for (std::uint32_t i : fixed_)
        if (const VehicleItem* item = items[i].Get(); item && item->CanBePickedUp) consider(i);

    const int cx = Cell(from.x), cz = Cell(from.z);
    // The band's cells: clamped to the grid first, so an unbounded band stays in int range.
    const int loX = std::max(minX_, minX > static_cast<float>(minX_) * cellSize ? Cell(minX) : minX_);
    const int hiX = std::min(maxX_, maxX < static_cast<float>(maxX_ + 1) * cellSize ? Cell(maxX) : maxX_);
    if (lying_.size() <= kScanLyingParts) {
        // Few parts: measuring each costs less than walking the rings. Unless one moved, the
        // rings find the same: a part they stop short of lies further than the nearest.
        const float bestBefore = best;
        const std::uint32_t indexBefore = bestIndex;
        for (std::uint32_t i : lying_) {
            considerLying(i);
            if (moved) break;
        }
        if (!moved) return bestIndex < items.size() ? items[bestIndex].Get() : nullptr;
        // A part moved: the rings decide, as they would have, whether this search sees it.
        moved = false;
        best = bestBefore;
        bestIndex = indexBefore;
    }
    auto visit = [&](int x, int z) {
        for (std::uint32_t i : CellAt(x, z)) {
            considerLying(i);
            if (moved) return;
        }
    };
    const int rings = loX > hiX ? -1 : std::max({cx - loX, hiX - cx, cz - minZ_, maxZ_ - cz, -1});
    for (int r = 0; r <= rings && !moved; ++r) {
        // Every point of ring r lies more than r - 1 whole cells away across the ground.
        if (static_cast<float>(r - 1) * cellSize > best) break;
        // Ring r's rows (z = cz -+ r) and columns (x = cx -+ r) where they cross the band and the grid.
        const int x0 = std::max(cx - r, loX), x1 = std::min(cx + r, hiX);
        for (const int z : {cz - r, cz + r}) {
            if (z >= minZ_ && z <= maxZ_)
                for (int x = x0; x <= x1 && !moved; ++x) visit(x, z);
            if (r == 0) break;
        }
        const int z0 = std::max(cz - r + 1, minZ_), z1 = std::min(cz + r - 1, maxZ_);
        for (const int x : {cx - r, cx + r}) {
            if (r > 0 && x >= loX && x <= hiX)
                for (int z = z0; z <= z1 && !moved; ++z) visit(x, z);
        }
    }
    if (moved) {
        // A part moved since the last check: measure every part this time, check anew next.
        stale_ = true;
        best = std::numeric_limits<float>::infinity();
        bestIndex = std::numeric_limits<std::uint32_t>::max();
        for (std::uint32_t i = 0; i < items.size(); ++i) consider(i);
    }
    return bestIndex < items.size() ? items[bestIndex].Get() : nullptr;
}

}  // namespace kitrace
