/*
 * Runs a spawn cycle driven by pick-ups instead of a repeating timer. Enabling starts one delayed
 * task, the task makes one part, and that part's pick-up handler starts the next task. Each part
 * is set up as an ordinary vehicle item first, then made gold and listed in the area, so code that
 * walks the area's parts finds it too. The template and delay must be set through initialize
 * before the platform is enabled.
 */
#include "game/assembly/GoldItemPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/GoldItem.h"
#include "game/assembly/GoldItemController.h"
#include "game/assembly/VehicleItem.h"

namespace kitrace {

using engine::Vector3;

namespace {
constexpr float kSpawnLift = 0.19f;        ///< units above the spawn point, so the part sits on the pad
constexpr float kSpawnBurstScale = 2.0f;   ///< size of the burst where a part appears
}  // namespace

void GoldItemPlatform::initialize(VehicleType initVehicleType, const engine::TemplateRef& initItemTemplate, float initSpawnTime) {
    vehicleType = initVehicleType;
    itemTemplate = initItemTemplate;
    spawnTime = initSpawnTime;
}

void GoldItemPlatform::enableSpawner() {
    // A second call would otherwise start a second timer beside the first, and two parts could
    // wait on the platform at once.
    if (isSpawningEnabled) return;
    isSpawningEnabled = true;
    startSpawnTimer();
}

void GoldItemPlatform::startSpawnTimer() {
    if (isSpawningEnabled) StartTask(spawnItemInSeconds());
}

engine::Task GoldItemPlatform::spawnItemInSeconds() {
    co_await engine::WaitForSeconds(spawnTime);
    SpawnItem();
}

void GoldItemPlatform::SpawnItem() {
    // Returning early here or below also ends the cycle, because only a spawned part's pick-up
    // starts another timer.
    if (!itemTemplate) return;
    engine::Transform* parent = spawnPoint ? spawnPoint->transform() : transform();
    engine::SceneObject* copy = engine::Instantiate(itemTemplate, parent);
    VehicleItem* item = copy ? copy->GetComponent<VehicleItem>() : nullptr;
    if (!item) {
        engine::Log::Error("GoldItemPlatform: the part template \"{}\" has no VehicleItem", itemTemplate.name());
        if (copy) engine::Destroy(copy);
        return;
    }
    item->Initialize(vehicleType);
    engine::Rng& rng = engine::RandomStreams::Get("gold");
    // The y of spawnAreaOffset spreads along local z: with an offset of (1, 0.5), x falls within
    // -1 to 1 and z within -0.5 to 0.5.
    const float x = rng.Range(-spawnAreaOffset.x, spawnAreaOffset.x);
    const float z = rng.Range(-spawnAreaOffset.y, spawnAreaOffset.y);
    // Added to the position the copy already has under its parent, so an offset built into the
    // template is kept.
    item->transform()->SetLocalPosition(item->transform()->localPosition() + Vector3(x, kSpawnLift, z));

    // The handler belongs to the part, which may outlive this platform, so it holds a Ref and
    // checks it before restarting the timer.
    const engine::Ref<GoldItemPlatform> self(this);
    item->ItemPickedUp.push_back([self] {
        if (self) self->startSpawnTimer();
    });

    const GoldItemController* controller = GoldItemController::instance.Get();
    const GoldItemSettings defaults;
    // Without a controller the part is still gold and gets the default boost of 0.1, but no gold
    // material, sparkle or burst.
    const float boost = controller ? controller->goldItemSpeedBoostMultiplier : defaults.goldItemSpeedBoostMultiplier;
    GoldItem* gold = copy->AddComponent<GoldItem>();
    goldItem = gold->initialize(boost, controller ? controller->GetGoldMaterial(vehicleType) : nullptr,
                                controller ? controller->goldParticlesTemplate : engine::TemplateRef{});
    if (spawnWithGravity) item->DropItem();
    if (AssembleArea) AssembleArea->VehicleItems.emplace_back(item);
    if (controller && controller->spawnParticlesTemplate)
        if (engine::SceneObject* burst = engine::Instantiate(controller->spawnParticlesTemplate, item->transform()->position(),
                                                             engine::Quaternion(1, 0, 0, 0)))
            burst->transform()->SetLocalScale(Vector3(kSpawnBurstScale));
}

}  // namespace kitrace

using kitrace::GoldItemPlatform;
ENGINE_COMPONENT(GoldItemPlatform, engine::Component) {
    b.Field("spawnPoint", &GoldItemPlatform::spawnPoint)
        .Field("spawnAreaOffset", &GoldItemPlatform::spawnAreaOffset)
        .Field("spawnWithGravity", &GoldItemPlatform::spawnWithGravity);
}
