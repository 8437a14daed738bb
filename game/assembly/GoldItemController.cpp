/*
 * Connects the assembly areas to the gold platforms without the areas calling this service
 * directly. On waking it fills the shared hooks; an area then runs the install hook, which looks
 * up the set for its platform kind, instantiates it, passes it the vehicle's part template and the
 * spawn time, and registers each platform with the area. Spawning starts later, through the second
 * hook. Platforms also read the boost, materials and effects from the current instance when they
 * make a part.
 */
#include "game/assembly/GoldItemController.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/GoldItemPlatform.h"
#include "game/assembly/GoldItemPlatformParent.h"
#include "game/assembly/GoldPlatformHooks.h"
#include "game/vehicles/GeneralVehicleController.h"

namespace kitrace {

void GoldItemController::Awake() {
    instance = this;
    auto& hooks = GoldPlatformHooks::Get();
    // The hook looks the controller up on each call instead of capturing this, so it does nothing
    // once the instance is gone.
    hooks.install = [](AssembleArea& area) {
        if (const GoldItemController* controller = instance.Get()) controller->InstallPlatforms(area);
    };
    hooks.enableSpawner = [](engine::SceneObject& platform) {
        if (GoldItemPlatform* p = platform.GetComponent<GoldItemPlatform>()) p->enableSpawner();
    };
}

// Clears the hooks if this is the current instance or no live one is left. When another live
// controller has taken over, the hooks are its own and must stay.
void GoldItemController::OnDestroy() {
    if (instance.Get() != this && instance) return;
    GoldPlatformHooks::Get() = {};
}

const GoldPlatformInfo* GoldItemController::GetPlatformInfo(GoldPlatformType platformType) const {
    for (const auto& info : goldPlatformInfos)
        if (info.platformType == platformType) return &info;
    return nullptr;
}

std::shared_ptr<engine::Material> GoldItemController::GetGoldMaterial(VehicleType vehicleType) const {
    return vehicleType == VehicleType::SailBoat ? goldSailMaterial : goldMaterial;
}

void GoldItemController::InstallPlatforms(AssembleArea& area) const {
    const GoldPlatformInfo* info = GetPlatformInfo(area.GoldPlatformType);
    // A kind without an entry, or an entry without a template, leaves the area with no gold
    // platforms; this is not logged as an error.
    if (!info || !info->goldItemPlatformParentTemplate) return;
    const engine::Vector3 at = area.assemblePlatform ? area.assemblePlatform->transform()->position() : area.transform()->position();
    engine::SceneObject* copy = engine::Instantiate(info->goldItemPlatformParentTemplate, at, engine::Quaternion(1, 0, 0, 0));
    GoldItemPlatformParent* set = copy ? copy->GetComponent<GoldItemPlatformParent>() : nullptr;
    if (!set) {
        engine::Log::Error("GoldItemController: the platform set \"{}\" has no GoldItemPlatformParent",
                           info->goldItemPlatformParentTemplate.name());
        if (copy) engine::Destroy(copy);
        return;
    }
    copy->transform()->SetParent(area.transform(), true);
    const GeneralVehicleController* catalogue = GeneralVehicleController::Instance.Get();
    const GeneralVehicleInfo* vehicle = catalogue ? catalogue->GetVehicleInfo(area.VehicleType) : nullptr;
    // Without a catalogue entry the platforms get an empty template, and their spawn step then
    // returns without making a part.
    set->initialize(area.VehicleType, vehicle ? vehicle->vehicleItemTemplate : engine::TemplateRef{}, goldItemSpawnTime);
    for (GoldItemPlatform* platform : set->getPlatforms()) {
        // The back reference lets the platform add the parts it spawns to this area's
        // VehicleItems.
        platform->AssembleArea = &area;
        area.AddGoldItemPlatform(platform->sceneObject());
    }
}

}  // namespace kitrace

using kitrace::GoldItemController;
ENGINE_COMPONENT(GoldItemController, engine::Component) {
    b.Field("goldItemSpawnTime", &GoldItemController::goldItemSpawnTime)
        .Range(0, 600)
        .Field("goldItemSpeedBoostMultiplier", &GoldItemController::goldItemSpeedBoostMultiplier)
        .Range(0, 10)
        .Field("goldMaterial", &GoldItemController::goldMaterial)
        .Field("goldSailMaterial", &GoldItemController::goldSailMaterial)
        .Field("goldParticlesTemplate", &GoldItemController::goldParticlesTemplate)
        .Field("spawnParticlesTemplate", &GoldItemController::spawnParticlesTemplate)
        .Field("goldPlatformInfos", &GoldItemController::goldPlatformInfos);
}
