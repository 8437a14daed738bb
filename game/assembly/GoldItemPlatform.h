#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

class AssembleArea;
class GoldItem;

/// One gold platform: once enabled it makes a gold part spawnTime seconds later, and the next one
/// spawnTime seconds after that part is first picked up, so at most one fresh part waits on it.
class GoldItemPlatform : public engine::Component {
public:
    // Editor-set.
    engine::Ref<engine::SceneObject> spawnPoint;  ///< parent of each spawned part
    engine::Vector2 spawnAreaOffset{0.0f, 0.0f};   ///< units, half extents of the random offset: x across, y along the course
    bool spawnWithGravity = false;                 ///< the part is dropped and falls onto the platform

    // Runtime state.
    engine::Ref<kitrace::AssembleArea> AssembleArea;
    engine::TemplateRef itemTemplate;
    VehicleType vehicleType = VehicleType::Car;
    float spawnTime = 0.0f;  ///< seconds before each spawn
    bool isSpawningEnabled = false;
    engine::Ref<GoldItem> goldItem;  ///< the latest spawned part

    bool WantsFrameHooks() const override { return false; }

    void initialize(VehicleType initVehicleType, const engine::TemplateRef& initItemTemplate, float initSpawnTime);
    /// Switches the platform on; a platform already on ignores it.
    void enableSpawner();
    /// Schedules the next part (only once enabled); also each spawned part's first pick-up handler.
    void startSpawnTimer();

private:
    engine::Task spawnItemInSeconds();
    void SpawnItem();
};

}  // namespace kitrace
