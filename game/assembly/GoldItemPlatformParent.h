#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/vehicles/VehicleType.h"

namespace kitrace {

class GoldItemPlatform;

/// Root of a gold platform set: hands the stage's kind, part template and timing to each platform.
class GoldItemPlatformParent : public engine::Component {
public:
    std::vector<engine::Ref<GoldItemPlatform>> goldItemPlatforms;  ///< editor-set

    bool WantsFrameHooks() const override { return false; }

    void initialize(VehicleType vehicleType, const engine::TemplateRef& itemTemplate, float spawnTime);
    /// The set's platforms that still exist.
    std::vector<GoldItemPlatform*> getPlatforms() const;
};

}  // namespace kitrace
