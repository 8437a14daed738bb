#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/assembly/GoldPlatformInfo.h"
#include "game/vehicles/VehicleType.h"

namespace engine {
class Material;
}

namespace kitrace {

class AssembleArea;

/// Timing and strength of gold parts.
struct GoldItemSettings {
    float goldItemSpawnTime = 3.0f;              ///< seconds from enabling (or the last part's first pick-up) to the next part
    float goldItemSpeedBoostMultiplier = 0.1f;   ///< added to a vehicle's speed multiplier per gold part placed
};

/// The game scene's gold-item service: the platform sets, the gold looks and effects. It plugs
/// itself into the assembly areas' seams when it wakes, so it must come before the level builder.
class GoldItemController : public engine::Component {
public:
    static inline engine::Ref<GoldItemController> instance;

    float goldItemSpawnTime = GoldItemSettings{}.goldItemSpawnTime;                       ///< seconds
    float goldItemSpeedBoostMultiplier = GoldItemSettings{}.goldItemSpeedBoostMultiplier;  ///< per part
    std::shared_ptr<engine::Material> goldMaterial;      ///< every kind but the sail boat
    std::shared_ptr<engine::Material> goldSailMaterial;  ///< sail-boat parts
    engine::TemplateRef goldParticlesTemplate;   ///< sparkle attached to every gold part
    engine::TemplateRef spawnParticlesTemplate;  ///< burst where a platform spawns a part
    std::vector<GoldPlatformInfo> goldPlatformInfos;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    /// The first set of that kind, or none.
    const GoldPlatformInfo* GetPlatformInfo(GoldPlatformType platformType) const;
    std::shared_ptr<engine::Material> GetGoldMaterial(VehicleType vehicleType) const;
    float GetGoldItemSpeedBoostMultiplier() const { return goldItemSpeedBoostMultiplier; }

    /// Copies the stage's platform set onto the area's assembly platform and registers its platforms.
    void InstallPlatforms(AssembleArea& area) const;
};

}  // namespace kitrace
