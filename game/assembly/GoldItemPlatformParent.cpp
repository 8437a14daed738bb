/*
 * Passes one set of spawn settings to the platforms listed on the set's root, and gives callers
 * that same list as plain pointers.
 */
#include "game/assembly/GoldItemPlatformParent.h"

#include "engine/core/Reflect.h"
#include "game/assembly/GoldItemPlatform.h"

namespace kitrace {

void GoldItemPlatformParent::initialize(VehicleType vehicleType, const engine::TemplateRef& itemTemplate, float spawnTime) {
    for (GoldItemPlatform* platform : getPlatforms()) platform->initialize(vehicleType, itemTemplate, spawnTime);
}

std::vector<GoldItemPlatform*> GoldItemPlatformParent::getPlatforms() const {
    std::vector<GoldItemPlatform*> out;
    // Empty or expired references are skipped, so callers can use each returned pointer without a
    // null check, but should not store them.
    for (const auto& platform : goldItemPlatforms)
        if (platform) out.push_back(platform.Get());
    return out;
}

}  // namespace kitrace

using kitrace::GoldItemPlatformParent;
ENGINE_COMPONENT(GoldItemPlatformParent, engine::Component) {
    b.Field("goldItemPlatforms", &GoldItemPlatformParent::goldItemPlatforms);
}
