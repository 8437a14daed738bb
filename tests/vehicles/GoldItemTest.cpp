/*
 * Checks when gold parts appear on a platform, how they are dressed, and how much speed they add
 * once placed on a vehicle. The first two tests build a platform with a child spawn point and wait
 * for parts by stepping the engine, 60 steps to the second. Parts are counted by searching below
 * the platform, so one counts as carried off only after it has been given another parent. The last
 * test skips the platform and puts gold parts straight onto a car.
 */
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/assembly/GoldItem.h"
#include "game/assembly/GoldItemController.h"
#include "game/assembly/GoldItemPlatform.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// Gold parts lying under the platform's spawn point (dropped ones have left it).
std::vector<VehicleItem*> SpawnedParts(GoldItemPlatform* platform) {
    std::vector<VehicleItem*> out;
    for (VehicleItem* item : platform->sceneObject()->GetComponentsInChildren<VehicleItem>(true))
        if (item->IsGoldItem()) out.push_back(item);
    return out;
}

}  // namespace

class GoldItems : public DrivingWorld {
protected:
    // The returned platform is still switched off: the timer does not run until a test calls
    // `enableSpawner`.
    GoldItemPlatform* Platform(float spawnTime = 3.0f) {
        SceneObject* o = SceneObject::Create("GoldPlatform");
        SceneObject* spawn = SceneObject::Create("SpawnPoint");
        spawn->transform()->SetParent(o->transform(), false);
        auto* platform = o->AddComponent<GoldItemPlatform>();
        platform->spawnPoint = spawn;
        platform->initialize(VehicleType::Car, PartTemplate(), spawnTime);
        return platform;
    }
    static engine::TemplateRef PartTemplate() { return engine::TemplateRef{engine::Template::Load("templates/vehicles/CarPart")}; }
};

TEST_F(GoldItems, FirstPartAfterThreeSecondsNextThreeSecondsAfterItsFirstPickUpOneTimerWhenEnabledTwice) {
    GoldItemPlatform* platform = Platform();
    engine->Step(30);
    EXPECT_TRUE(SpawnedParts(platform).empty()) << "a disabled platform never spawns";
    platform->enableSpawner();
    platform->enableSpawner();
    // At 60 steps a second, 3 s is 180 steps. Splitting them into 179 and 1 pins the spawn to the
    // exact step, counted from enabling and not from the 30 idle steps before it.
    engine->Step(179);
    EXPECT_TRUE(SpawnedParts(platform).empty()) << "just before 3 s";
    engine->Step(1);
    ASSERT_EQ(SpawnedParts(platform).size(), 1u) << "one part at 3 s, not two";
    VehicleItem* first = SpawnedParts(platform)[0];
    EXPECT_EQ(platform->goldItem->sceneObject(), first->sceneObject());
    EXPECT_FLOAT_EQ(platform->goldItem->SpeedBoost, 0.1f);

    // Ten seconds, more than three spawn intervals, so a timer that simply repeated would have
    // left several parts here.
    engine->Step(600);
    EXPECT_EQ(SpawnedParts(platform).size(), 1u) << "an unclaimed part holds the next one back";

    first->pickedUp();
    // `pickedUp` restarts the wait, but only the change of parent takes the part out of what
    // `SpawnedParts` finds.
    first->transform()->SetParent(nullptr, true);  // carried away by the racer
    engine->Step(179);
    EXPECT_TRUE(SpawnedParts(platform).empty());
    engine->Step(1);
    ASSERT_EQ(SpawnedParts(platform).size(), 1u) << "3 s after the pick-up";
    VehicleItem* second = SpawnedParts(platform)[0];
    EXPECT_NE(second, first);

    // Taken again after a drop: no further part.
    first->pickedUp();
    // More than two intervals. The one part counted is `second`, since `first` no longer hangs
    // under the platform.
    engine->Step(400);
    EXPECT_EQ(SpawnedParts(platform).size(), 1u);
}

TEST_F(GoldItems, GoldPartsAreDressedInTheKindsGoldAndSparkle) {
    SceneObject* service = SceneObject::Create("GoldItems");
    auto* controller = service->AddComponent<GoldItemController>();
    controller->goldMaterial = std::make_shared<engine::Material>("Gold");
    controller->goldSailMaterial = std::make_shared<engine::Material>("GoldSail");
    controller->goldParticlesTemplate = engine::TemplateRef{engine::Template::Load("templates/course/gold/GoldSparkle")};
    EXPECT_EQ(controller->GetGoldMaterial(VehicleType::SailBoat), controller->goldSailMaterial);
    EXPECT_EQ(controller->GetGoldMaterial(VehicleType::Car), controller->goldMaterial);

    GoldItemPlatform* platform = Platform(0.5f);
    platform->enableSpawner();
    // Half a second is 30 steps; one more gives the spawn a step of margin.
    engine->Step(31);
    ASSERT_TRUE(platform->goldItem);
    for (engine::MeshRenderer* r : platform->goldItem->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const auto& m : r->materials) EXPECT_EQ(m, controller->goldMaterial) << r->sceneObject()->name;
    ASSERT_TRUE(platform->goldItem->goldParticles);
    EXPECT_EQ(platform->goldItem->goldParticles->transform()->parent(), platform->goldItem->transform());
}

TEST_F(GoldItems, EachPlacedGoldPartRaisesTheTopSpeedByItsBoost) {
    struct Case {
        int gold;
        float top;
    };
    // The boosts add up on the base speed and do not compound: two parts give 32 * (1 + 0.1 + 0.1)
    // = 38.4, where compounding would give 38.72.
    for (const Case c : {Case{0, 32.0f}, Case{1, 35.2f}, Case{2, 38.4f}}) {
        SCOPED_TRACE(c.gold);
        Vehicle* v = Spawn("Car", VehicleType::Car);
        for (std::size_t i = 0; i < v->vehicleItemPositions.size(); ++i) {
            SceneObject* part = engine::InstantiateByName("templates/vehicles/CarPart");
            // The first `gold` slots get a gold part and the rest a plain one, so the car is fully
            // fitted in each case and only the gold differs.
            if (static_cast<int>(i) < c.gold) part->AddComponent<GoldItem>()->initialize(0.1f, nullptr, {});
            v->PutVehicleItemOn(part->GetComponent<VehicleItem>());
        }
        EXPECT_EQ(v->CountNumberOfGoldItems(), c.gold);
        driver->held = true;
        driver->stick = Vector3(0, 0.3f, 0);
        engine->Step(200);
        EXPECT_NEAR(v->Speed, c.top, 1e-3f);
        // The next case spawns at the same spot, so this car is destroyed and a step run first.
        engine::Destroy(v->sceneObject());
        engine->Step();
    }
}
