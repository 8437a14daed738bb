#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/assembly/GoldPlatformType.h"
#include "game/assembly/VehicleItem.h"
#include "game/assembly/VehicleItemIndex.h"
#include "game/vehicles/GeneralVehicleInfo.h"

namespace kitrace {

/// A share of the parts scattered in one stretch across the platform instead of all over it.
struct PartNearStretch {
    float share = 0.0f;  ///< 0..1 of the parts; 0 scatters every part over the whole platform
    float minX = 0.0f;   ///< units from the platform's centre, platform-local
    float maxX = 0.0f;   ///< units from the platform's centre, platform-local
};

/// One stage's assembly area: the platform strewn with loose parts, the parking platform with
/// every racer's vehicle, the gold platforms, and, on boat stages, the water strip in front.
class AssembleArea : public engine::Component {
public:
    // Editor-set parts of the template.
    engine::Ref<engine::SceneObject> parkingPlatform;     ///< the parking platform's object (its trigger and spots)
    engine::Ref<engine::SceneObject> assemblePlatform;    ///< its scale gives the area's size; its parent holds the parts
    engine::Ref<engine::SceneObject> backWall;            ///< kept by the first area only
    std::vector<engine::Ref<engine::Collider>> invisibleColliders;  ///< boundaries the vehicles pass through
    engine::Ref<engine::SceneObject> frontWaterArea;      ///< water strip, boat stages only
    engine::Ref<engine::SceneObject> frontWaterAreaLine;  ///< far edge of the strip; its local z is the length
    engine::Ref<engine::SceneObject> invisibleFrontWall;  ///< moved to the water's far edge on boat stages

    // Runtime state.
    std::vector<engine::Ref<engine::Collider>> goldPlatformColliders;
    float width = 0.0f;         ///< half the usable width, units
    float depth = 0.0f;         ///< half the usable depth, units
    float borderMargin = 1.5f;  ///< units kept free along the platform's edges
    kitrace::VehicleType VehicleType = kitrace::VehicleType::Car;
    kitrace::GoldPlatformType GoldPlatformType = kitrace::GoldPlatformType::None;
    /// Every part of this area, scattered or from gold platforms, kept after pick-up. Parts
    /// mounted on a vehicle die with it, so walk the list through LiveVehicleItems.
    std::vector<engine::Ref<VehicleItem>> VehicleItems;
    std::vector<engine::Ref<engine::SceneObject>> GoldItemPlatforms;
    float RoadAreaDepth = 0.0f;  ///< length of the road after this area, units
    int AssembleAreaIndex = 0;

    bool WantsFrameHooks() const override { return false; }

    using NearStretch = PartNearStretch;

    /// Sets the stage up and scatters one full set of parts per racer.
    void Initialize(int initAssembleAreaIndex, kitrace::VehicleType initVehicleType,
                    kitrace::GoldPlatformType initGoldPlatformType, int numberOfPlayers,
                    const NearStretch& nearStretch = {});
    /// Scatters total parts of the entry's kind over the platform, off the gold platforms; with
    /// several strips, part i lies in strip i % strips of equal strips across the platform. The
    /// near stretch's share of the parts, spread evenly through the order, lies in that stretch.
    void SpawnItems(const GeneralVehicleInfo& vehicleInfo, int total, int strips = 1, const NearStretch& nearStretch = {});
    /// Half the width the parts scatter over, units (border margin taken off).
    float ScatterHalfWidth() const { return width; }
    /// Length along the course: parking plus assembly platform, plus the water strip on boat stages.
    float GetZDepth() const;

    /// Registers a gold platform of this area and collects its active colliders (called by the
    /// gold-item service from its install hook).
    void AddGoldItemPlatform(engine::SceneObject* platform);
    bool CanSpawnGoldItems() const { return !GoldItemPlatforms.empty(); }
    void enableGoldItemSpawner();

    void AddPlayerVehicle(engine::SceneObject* player, engine::SceneObject* vehicle);
    /// Destroys the racer's parked vehicle here, if any, and forgets it.
    void RemovePlayerVehicle(const engine::SceneObject* player);
    /// Part slots on the catalogue's vehicle of a kind (one full set of parts); 0 without an entry.
    static int PartSlotsOf(kitrace::VehicleType vehicleType);
    /// The racer's vehicle in this area, or none.
    engine::SceneObject* GetPlayerVehicle(const engine::SceneObject* player) const;
    const std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>>>& vehicleDictionary() const {
        return vehicleDictionary_;
    }
    void SetRoadAreaDepth(float roadAreaDepth) { RoadAreaDepth = roadAreaDepth; }

    /// The area's parts that still exist, for this frame only.
    std::vector<VehicleItem*> LiveVehicleItems() const;
    /// The part nearest `from` that `accept` takes (the earlier in VehicleItems of equals), or none.
    VehicleItem* NearestVehicleItem(const engine::Vector3& from, VehicleItemIndex::Filter accept,
                                    float minX = -std::numeric_limits<float>::infinity(),
                                    float maxX = std::numeric_limits<float>::infinity()) const;

private:
    bool IsWaterStage() const;
    bool OverlapsGoldPlatform(const engine::Vector3& center, const engine::Vector3& size) const;

    std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>>> vehicleDictionary_;
    mutable VehicleItemIndex itemIndex_;
};

}  // namespace kitrace
