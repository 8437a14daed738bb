/*
 * Sets up one assembly platform, scatters the loose vehicle parts on it and keeps the lists of
 * parts, gold platforms and player vehicles. Initialize must measure the platform and install the
 * gold platforms before SpawnItems runs, because the scatter reads the width, depth and gold
 * colliders those steps leave behind. The number of parts comes from counting slots in the
 * vehicle's template. The later queries walk the stored lists and skip references whose objects
 * are gone.
 */
#include "game/assembly/AssembleArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/assembly/GoldPlatformHooks.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/vehicles/GeneralVehicleController.h"

namespace kitrace {

using engine::SceneObject;
using engine::Vector3;

namespace {
constexpr int kMaxScatterCandidates = 10;  ///< the last candidate is taken even when it overlaps
constexpr int kStripScatterRacers = 8;     ///< from this field size up, each racer's share of parts lies in a strip of its own
constexpr float kPartDropHeight = 0.7f;    ///< units above the platform's origin

constexpr int kMaxTemplateChain = 16;  ///< templates started from each other, as the loader allows

/// Part slots in a template tree, counting the trees it starts from.
int CountPartSlots(const engine::Json& node, int chain = 0) {
    if (!node.is_object()) return 0;
    int n = 0;
    if (node.contains("template") && node["template"].is_string()) {
        const std::string ref = node["template"].get<std::string>();
        if (ref.rfind('@', 0) == 0) {
            const auto inner = engine::Template::Load(ref.substr(1));
            // A template that starts from itself would count for ever.
            if (chain >= kMaxTemplateChain)
                throw engine::AssetError(inner->file, "/template", "templates started from each other at most 16 deep");
            // The first reference is followed with chain 0 and the sixteenth with 15, so a
            // seventeenth in a row throws.
            n += CountPartSlots(inner->root, chain + 1);
        }
    }
    if (node.contains("components") && node["components"].is_array())
        for (const auto& c : node["components"])
            if (c.is_object() && c.contains("type") && c["type"] == "VehicleItemPosition") ++n;  // value() throws on a non-string
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"]) n += CountPartSlots(child, chain);
    return n;
}

// Boxes overlap only when their ranges meet on all three axes. Faces that just touch count as
// overlapping.
bool Overlap(const engine::Aabb& a, const engine::Aabb& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
           a.max.z >= b.min.z;
}
}  // namespace

void AssembleArea::Initialize(int initAssembleAreaIndex, kitrace::VehicleType initVehicleType,
                              kitrace::GoldPlatformType initGoldPlatformType, int numberOfPlayers,
                              const NearStretch& nearStretch) {
    AssembleAreaIndex = initAssembleAreaIndex;
    VehicleType = initVehicleType;
    GoldPlatformType = initGoldPlatformType;

    borderMargin = 1.5f;
    if (assemblePlatform) {
        const Vector3 scale = assemblePlatform->transform()->localScale();
        // Width and depth are half sizes measured from the platform's centre, less the margin: a
        // scale of 20 gives 20 * 0.5 - 1.5 = 8.5, so parts lie between -8.5 and 8.5.
        width = scale.x * 0.5f - borderMargin;
        depth = scale.z * 0.5f - borderMargin;
    }

    // Emptied before the install hook runs, so that the scatter avoids the colliders the hook adds
    // through AddGoldItemPlatform. With no hook set, the area simply has no gold platforms.
    goldPlatformColliders.clear();
    auto& gold = GoldPlatformHooks::Get();
    if (GoldPlatformType != kitrace::GoldPlatformType::None && gold.install) gold.install(*this);

    // Switched off first, so an area set up again for a land vehicle doesn't keep its water.
    if (frontWaterArea) frontWaterArea->SetActive(false);
    if (IsWaterStage() && frontWaterArea) {
        frontWaterArea->SetActive(true);
        if (invisibleFrontWall && frontWaterAreaLine) {
            const Vector3 wall = invisibleFrontWall->transform()->position();
            // Only z changes: the wall moves to the water line and keeps its place across and its
            // height.
            invisibleFrontWall->transform()->SetPosition(
                Vector3(wall.x, wall.y, frontWaterAreaLine->transform()->position().z));
        }
    }

    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const GeneralVehicleInfo* info = catalogue ? catalogue->GetVehicleInfo(VehicleType) : nullptr;
    if (!info || !info->vehicleTemplate) {
        engine::Log::Error("AssembleArea: no vehicle catalogue entry for kind {}, area {} stays empty",
                           static_cast<int>(VehicleType), AssembleAreaIndex);
        return;
    }
    // One full set per racer: the slots on this kind's vehicle, times the racers.
    // A large field spreads over a wide platform: scattered at random, some stretches are left
    // short of parts and their racers run across the whole field for the last ones.
    const int strips = numberOfPlayers >= kStripScatterRacers ? numberOfPlayers : 1;
    // With 6 slots, 10 racers give 60 parts over 10 strips, while 7 racers give 42 parts scattered
    // over the whole width.
    SpawnItems(*info, CountPartSlots(info->vehicleTemplate.ptr->root) * numberOfPlayers, strips, nearStretch);
}

void AssembleArea::SpawnItems(const GeneralVehicleInfo& vehicleInfo, int total, int strips, const NearStretch& nearStretch) {
    if (!vehicleInfo.vehicleItemTemplate || !assemblePlatform) return;
    engine::Transform* platform = assemblePlatform->transform();
    // Each attempt draws x and then z from this named stream, so changing the order or number of
    // draws shifts every later position taken from it.
    engine::Rng& rng = engine::RandomStreams::Get("assembly");
    for (int i = 0; i < total; ++i) {
        SceneObject* copy = engine::Instantiate(vehicleInfo.vehicleItemTemplate, platform->parent());
        VehicleItem* item = copy ? copy->GetComponent<VehicleItem>() : nullptr;
        if (!item) {
            engine::Log::Error("AssembleArea: the part template \"{}\" has no VehicleItem", vehicleInfo.vehicleItemTemplate.name());
            if (copy) engine::Destroy(copy);
            // Each further copy would come from the same template and fail the same way, so the
            // whole run stops here after one message.
            return;
        }
        item->Initialize(vehicleInfo.vehicleType);
        Vector3 size(1.0f);
        if (item->boxCollider) {
            const Vector3 s = item->transform()->lossyScale();
            // A mirrored object has a negative scale, which would swap the box's min and max and
            // break the overlap test, so the absolute values are used. A part without a box
            // collider counts as a 1 unit cube.
            size = item->boxCollider->size * Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
        }
        Vector3 candidate;
        // Parts go to the strips in turn. With width 8 and 8 strips, each strip is 2 wide: part 0
        // lands in -8..-6, and part 9 in strip 1, -6..-4.
        const int strip = i % std::max(strips, 1);
        const float stripWidth = 2.0f * width / static_cast<float>(std::max(strips, 1));
        float left = -width + stripWidth * static_cast<float>(strip);
        float right = strips > 1 ? left + stripWidth : width;
        // Part i is near when the running count of near parts steps up at it: the share is met
        // exactly and the near parts mix with the others through the order.
        const float share = std::clamp(nearStretch.share, 0.0f, 1.0f);
        // With a share of 0.25, i = 3 is the first near part, as floor(1.0) > floor(0.75), and i =
        // 7 the next: one in four. A near part leaves its strip for the near stretch.
        if (share > 0.0f && std::floor(static_cast<float>(i + 1) * share) > std::floor(static_cast<float>(i) * share)) {
            left = std::clamp(nearStretch.minX, -width, width);
            // Clamped from left upwards, so a maxX below minX gives a stretch of no width instead
            // of a reversed range.
            right = std::clamp(nearStretch.maxX, left, width);
        }
        for (int attempt = 0; attempt < kMaxScatterCandidates; ++attempt) {
            const float x = rng.Range(left, right);
            // The low z side keeps a second margin: a depth of 8.5 gives -7..8.5.
            const float z = rng.Range(borderMargin - depth, depth);
            candidate = platform->position() + Vector3(x, kPartDropHeight, z);
            // Only gold platforms are tested, so parts may overlap each other.
            if (!OverlapsGoldPlatform(candidate, size)) break;
        }
        item->transform()->SetPosition(candidate);
        VehicleItems.emplace_back(item);
    }
}

// Centre and size become a min/max box. The size must not be negative, or the comparisons in
// Overlap fail.
bool AssembleArea::OverlapsGoldPlatform(const Vector3& center, const Vector3& size) const {
    const engine::Aabb box{center - size * 0.5f, center + size * 0.5f};
    for (const auto& collider : goldPlatformColliders)
        if (collider && Overlap(box, collider->bounds())) return true;
    return false;
}

// Adds the full z scales of both platforms and, on water stages, the local z of the water line: 10
// + 20 + 5 = 35. Pieces that aren't set add nothing.
float AssembleArea::GetZDepth() const {
    float z = 0.0f;
    if (parkingPlatform) z += parkingPlatform->transform()->localScale().z;
    if (assemblePlatform) z += assemblePlatform->transform()->localScale().z;
    if (IsWaterStage() && frontWaterAreaLine) z += frontWaterAreaLine->transform()->localPosition().z;
    return z;
}

// Reads the stored VehicleType, so Initialize has to set that before it asks.
bool AssembleArea::IsWaterStage() const {
    return GeneralVehicleController::GetVehicleCategory(VehicleType) == VehicleCategory::Water;
}

void AssembleArea::AddGoldItemPlatform(SceneObject* platform) {
    if (!platform) return;
    GoldItemPlatforms.emplace_back(platform);
    // Colliders are picked once, when the platform is added: one enabled later is not avoided, and
    // parts already placed don't move.
    for (engine::Collider* c : platform->GetComponentsInChildren<engine::Collider>(false))
        if (c->enabled()) goldPlatformColliders.emplace_back(c);
}

void AssembleArea::enableGoldItemSpawner() {
    auto& hooks = GoldPlatformHooks::Get();
    if (!hooks.enableSpawner) return;
    for (const auto& platform : GoldItemPlatforms)
        if (platform) hooks.enableSpawner(*platform);
}

void AssembleArea::AddPlayerVehicle(SceneObject* player, SceneObject* vehicle) {
    // Appended without looking for an earlier entry; the lookup and the removal both take the
    // first match for a player.
    vehicleDictionary_.emplace_back(player, vehicle);
}

void AssembleArea::RemovePlayerVehicle(const SceneObject* player) {
    for (auto it = vehicleDictionary_.begin(); it != vehicleDictionary_.end(); ++it)
        if (it->first && it->first.Get() == player) {
            if (it->second) engine::Destroy(it->second.Get());
            // Erasing invalidates the iterator, so the loop has to end here. The vehicle itself is
            // destroyed along with its entry.
            vehicleDictionary_.erase(it);
            return;
        }
}

// The same count Initialize multiplies by the number of racers, for one vehicle; 0 when the
// catalogue or the vehicle's template is not there.
int AssembleArea::PartSlotsOf(kitrace::VehicleType vehicleType) {
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const GeneralVehicleInfo* info = catalogue ? catalogue->GetVehicleInfo(vehicleType) : nullptr;
    return info && info->vehicleTemplate ? CountPartSlots(info->vehicleTemplate.ptr->root) : 0;
}

SceneObject* AssembleArea::GetPlayerVehicle(const SceneObject* player) const {
    for (const auto& [racer, vehicle] : vehicleDictionary_)
        if (racer && racer.Get() == player) return vehicle.Get();
    return nullptr;
}

// The pointers are plain ones and don't follow an item's destruction, so use them at once rather
// than store them.
std::vector<VehicleItem*> AssembleArea::LiveVehicleItems() const {
    std::vector<VehicleItem*> out;
    out.reserve(VehicleItems.size());
    for (const auto& item : VehicleItems)
        if (item) out.push_back(item.Get());
    return out;
}

VehicleItem* AssembleArea::NearestVehicleItem(const Vector3& from, VehicleItemIndex::Filter accept, float minX, float maxX) const {
    // Holds the parents loose parts hang under: the one SpawnItems gives its copies and the shared
    // drop parent. Either may be unset, so count, not the array size, says how many entries are
    // filled.
    const engine::Transform* loose[2];
    std::size_t count = 0;
    if (assemblePlatform) loose[count++] = assemblePlatform->transform()->parent();
    if (VehicleItem::dropParent) loose[count++] = VehicleItem::dropParent.Get();
    return itemIndex_.Nearest(VehicleItems, std::span<const engine::Transform* const>(loose, count), from, accept, minX, maxX);
}

}  // namespace kitrace

using kitrace::AssembleArea;
// Binds only the scene references. The margin, width and depth are left out because Initialize
// works them out.
ENGINE_COMPONENT(AssembleArea, engine::Component) {
    b.Field("parkingPlatform", &AssembleArea::parkingPlatform)
        .Field("assemblePlatform", &AssembleArea::assemblePlatform)
        .Field("backWall", &AssembleArea::backWall)
        .Field("invisibleColliders", &AssembleArea::invisibleColliders)
        .Field("frontWaterArea", &AssembleArea::frontWaterArea)
        .Field("frontWaterAreaLine", &AssembleArea::frontWaterAreaLine)
        .Field("invisibleFrontWall", &AssembleArea::invisibleFrontWall);
}
