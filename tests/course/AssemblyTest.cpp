/*
 * Drives the assembly platforms and the parts scattered on them, using the templates and builder
 * that CourseFixture sets up. The scatter tests make an area, adjust it, call Initialize and then
 * measure where the parts lie, with gold platforms supplied through a hook or left out. The
 * remaining tests follow single parts through pick-up, drop, fall and destruction. Hooks and
 * platform changes have to be in place before Initialize, since that call lays the parts.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/assembly/VehicleItem.h"
#include "game/vehicles/GeneralVehicleController.h"
#include "tests/course/CourseFixture.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Makes a box whose size is its scale, so scale (10, 1, 10) at the origin has its top face at y
// 0.5. The layer matters to callers: a falling part lands on "Platform" and passes "Player".
SceneObject* Box(const std::string& name, const Vector3& position, const Vector3& scale, const char* layer) {
    SceneObject* o = SceneObject::Create(name);
    o->layer = engine::LayerMask::NameToLayer(layer);
    o->transform()->SetPosition(position);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<engine::BoxCollider>();
    return o;
}

// Compares footprints on x and z alone; height is ignored, and boxes that merely touch count as
// overlapping, which makes the scatter check strict.
bool Intersects(const engine::Aabb& a, const engine::Aabb& b) {
    return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.z <= b.max.z && a.max.z >= b.min.z;
}

}  // namespace

class CourseAssembly : public CourseFixture {
protected:
    // Adds another copy of the template to the scene at each call; the returned component belongs
    // to the engine and dies with it.
    AssembleArea* Area() {
        SceneObject* copy = engine::InstantiateByName("templates/AssembleArea");
        return copy->GetComponent<AssembleArea>();
    }
    const GeneralVehicleInfo& CarInfo() { return *GeneralVehicleController::Instance->GetVehicleInfo(VehicleType::Car); }
};

TEST_F(CourseAssembly, ScatterStaysOnThePlatformAndOffTheGoldPlatforms) {
    // Gold platform over the right half of the assembly platform (centred at z 14, 20 deep).
    GoldPlatformHooks::Get().install = [](AssembleArea& area) {
        // Centre 5 and width 10 cover x from 0 to 10, so the parts have to find room at negative
        // x.
        area.AddGoldItemPlatform(Box("Gold", Vector3(5, 0, 14), Vector3(10, 1, 20), "Platform"));
    };
    AssembleArea* area = Area();
    area->Initialize(0, VehicleType::Car, GoldPlatformType::CenteredRaised, 4);
    ASSERT_EQ(area->VehicleItems.size(), 20u);
    ASSERT_EQ(area->goldPlatformColliders.size(), 1u);
    EXPECT_TRUE(area->CanSpawnGoldItems());
    EXPECT_FLOAT_EQ(area->width, 8.5f);
    EXPECT_FLOAT_EQ(area->depth, 8.5f);
    const engine::Aabb gold = area->goldPlatformColliders[0]->bounds();
    for (VehicleItem* item : area->LiveVehicleItems()) {
        const Vector3 p = item->transform()->position();
        EXPECT_GE(p.x, -8.5f);
        EXPECT_LE(p.x, 8.5f);
        EXPECT_GE(p.z - 14.0f, -7.0f);  // z range [borderMargin - depth, depth] around the platform
        EXPECT_LE(p.z - 14.0f, 8.5f);
        EXPECT_FLOAT_EQ(p.y, -0.5f + 0.7f);
        EXPECT_FALSE(Intersects(item->boxCollider->bounds(), gold)) << "part at " << p.x << ", " << p.z;
        EXPECT_EQ(item->transform()->parent(), area->transform());
    }
}

TEST_F(CourseAssembly, WithoutGoldEveryPartTakesItsFirstCandidateAndFullCoverItsTenth) {
    struct Case { const char* what; bool coverAll; int drawsPerPart; };
    // A candidate costs two draws, x then z, so 2 draws mean the first was taken and 20 mean ten
    // were tried.
    for (const Case c : {Case{"no gold platforms", false, 2}, Case{"gold over the whole platform", true, 20}}) {
        SCOPED_TRACE(c.what);
        GoldPlatformHooks::Get().install = [&](AssembleArea& area) {
            if (c.coverAll) area.AddGoldItemPlatform(Box("Gold", Vector3(0, 0, 14), Vector3(30, 4, 30), "Platform"));
        };
        AssembleArea* area = Area();
        area->Initialize(0, VehicleType::Car, GoldPlatformType::DoubleRaised, 1);
        // Initialize has already laid parts; emptying the list leaves the three from SpawnItems at
        // indices 0 to 2.
        area->VehicleItems.clear();
        // A copy of the generator, taken after Initialize and before SpawnItems: it foretells the
        // same draws without using up the area's own. Taken at another moment it would be out of
        // step.
        engine::Rng expected = engine::RandomStreams::Get("assembly");
        area->SpawnItems(CarInfo(), 3);
        ASSERT_EQ(area->VehicleItems.size(), 3u);
        for (int part = 0; part < 3; ++part) {
            float x = 0, z = 0;
            // Later pairs overwrite earlier ones, so x and z end as the last candidate tried, the
            // one a fully covered platform settles for.
            for (int draw = 0; draw < c.drawsPerPart / 2; ++draw) {
                x = expected.Range(-area->width, area->width);
                z = expected.Range(area->borderMargin - area->depth, area->depth);
            }
            const Vector3 p = area->VehicleItems[part]->transform()->position();
            EXPECT_FLOAT_EQ(p.x, x) << "part " << part;
            EXPECT_FLOAT_EQ(p.z, 14.0f + z) << "part " << part;
        }
        EXPECT_EQ(area->CanSpawnGoldItems(), c.coverAll);
    }
}

// A large field's parts: random across the whole platform, some stretches fall short and their
// racers run across the field for the last parts. Each racer's share lies in a strip of its own.
TEST_F(CourseAssembly, ALargeFieldGetsEveryRacersShareOfPartsInAStripOfItsOwn) {
    struct Case { int racers; bool strips; };
    for (const Case c : {Case{4, false}, Case{8, true}, Case{16, true}}) {
        SCOPED_TRACE(c.racers);
        AssembleArea* area = Area();
        // Areas from earlier passes stay in the scene, so each goes to its own z: 400, 800 and
        // 1600.
        area->transform()->SetPosition(Vector3(0, 0, 100.0f * c.racers));
        area->assemblePlatform->transform()->SetLocalScale(Vector3(3.2f * (c.racers + 1), 1, 20));
        area->Initialize(0, VehicleType::Car, GoldPlatformType::None, c.racers);
        const int slots = static_cast<int>(area->VehicleItems.size()) / c.racers;
        ASSERT_GT(slots, 0);
        const float stripWidth = 2.0f * area->width / static_cast<float>(c.racers);
        std::vector<int> inStrip(static_cast<std::size_t>(c.racers), 0);
        for (VehicleItem* item : area->LiveVehicleItems()) {
            const float x = item->transform()->position().x - area->assemblePlatform->transform()->position().x;
            ASSERT_GE(x, -area->width);
            ASSERT_LE(x, area->width);
            // With 8 racers a part exactly on the right edge computes strip 8; the minimum puts it
            // in strip 7, the last valid index.
            const int strip = std::min(c.racers - 1, static_cast<int>((x + area->width) / stripWidth));
            ++inStrip[static_cast<std::size_t>(strip)];
        }
        if (c.strips) EXPECT_EQ(inStrip, std::vector<int>(static_cast<std::size_t>(c.racers), slots));
        else EXPECT_NE(inStrip, std::vector<int>(static_cast<std::size_t>(c.racers), slots)) << "a small field keeps its free scatter";
    }
}

// The near share lies in its stretch, mixed through the order so the first pick-ups are not all
// near; a stretch reaching past the platform is cut at its edge.
TEST_F(CourseAssembly, TheNearShareOfPartsLiesInItsStretchSpreadThroughTheOrder) {
    struct Case { float share; float minX; float maxX; int near; float low; float high; };
    const Case cases[] = {
        {0.6f, 1.0f, 5.0f, 6, 1.0f, 5.0f},
        {1.0f, -3.0f, -1.0f, 10, -3.0f, -1.0f},
        {0.5f, 4.0f, 20.0f, 5, 4.0f, 8.5f},  // cut at the platform's edge (width 8.5)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        AssembleArea* area = Area();
        area->Initialize(0, VehicleType::Car, GoldPlatformType::None, 2, AssembleArea::NearStretch{c.share, c.minX, c.maxX});
        ASSERT_EQ(area->VehicleItems.size(), 10u);
        int near = 0, nearInFirstHalf = 0;
        for (std::size_t i = 0; i < area->VehicleItems.size(); ++i) {
            const float x = area->VehicleItems[i]->transform()->position().x;
            EXPECT_GE(x, -8.5f);
            EXPECT_LE(x, 8.5f);
            // Part i is near when the running total of shares passes a whole number. At 0.6 that
            // picks parts 1, 3, 4, 6, 8 and 9: six of ten, three of them in the first half.
            const bool isNear = std::floor(static_cast<float>(i + 1) * c.share) > std::floor(static_cast<float>(i) * c.share);
            if (!isNear) continue;
            EXPECT_GE(x, c.low) << "part " << i;
            EXPECT_LE(x, c.high) << "part " << i;
            ++near;
            if (i < 5) ++nearInFirstHalf;
        }
        EXPECT_EQ(near, c.near);
        // At share 1 all five of the first half are near, so the mixing check does not apply.
        if (c.share < 1.0f) EXPECT_LT(nearInFirstHalf, 5) << "the near parts are mixed through the order, not laid first";
    }
}

TEST_F(CourseAssembly, DroppedPartPopsUpThenFallsThroughEverythingButAPlatform) {
    SceneObject* ground = Box("Ground", Vector3(0, 0, 0), Vector3(10, 1, 10), "Platform");
    Box("Racer", Vector3(0, 2.5f, 0), Vector3(1, 1, 1), "Player");  // in the way, not a platform
    SceneObject* carrier = SceneObject::Create("Carrier");
    carrier->transform()->SetPosition(Vector3(0, 5, 0));
    SceneObject* part = engine::InstantiateByName("templates/Part", carrier->transform());
    VehicleItem* item = part->GetComponent<VehicleItem>();
    // Cleared here so that finding it true after the landing shows that the drop restored it.
    item->CanBePickedUp = false;

    item->DropItem();
    // The part leaves the carrier for the builder's own parent, which is why moving the carrier
    // below does not shift it.
    EXPECT_EQ(part->transform()->parent(), builder->transform()->parent());
    EXPECT_FALSE(item->boxCollider->enabled());
    carrier->transform()->SetPosition(Vector3(20, 5, 0));  // the carrier runs on; the part stays

    float peak = 5;
    // The frame limit ends the loop if the part does not land; the assertion below then reports
    // it.
    for (int frame = 0; frame < 240 && item->isFalling; ++frame) {
        engine->Step();
        peak = std::max(peak, part->transform()->position().y);
    }
    // The pop lifts the part 2.5 above its start at y 5, to about 7.5, before it falls.
    EXPECT_NEAR(peak - 5, 2.5f, 0.1f);
    ASSERT_FALSE(item->isFalling);
    EXPECT_NEAR(part->transform()->position().y, 0.5f + item->carItemHeight, 1e-3f);  // ground box on the top face
    EXPECT_FLOAT_EQ(part->transform()->position().x, 0);
    EXPECT_TRUE(item->boxCollider->enabled());
    EXPECT_TRUE(item->CanBePickedUp);

    // Over a gap it never stops.
    engine::Destroy(ground);
    item->DropItem();
    engine->Step(300);
    EXPECT_TRUE(item->isFalling);
    EXPECT_LT(part->transform()->position().y, -50.0f);
}

TEST_F(CourseAssembly, PickUpNotifiesItsPlatformOnlyTheFirstTime) {
    SceneObject* part = engine::InstantiateByName("templates/Part");
    VehicleItem* item = part->GetComponent<VehicleItem>();
    int calls = 0;
    item->ItemPickedUp.push_back([&] { ++calls; });
    item->pickedUp();
    EXPECT_FALSE(item->boxCollider->enabled());
    item->DropItem();
    item->pickedUp();
    // One call after two pick-ups: the drop between them does not arm the notice again.
    EXPECT_EQ(calls, 1);
}

TEST_F(CourseAssembly, PartsThatDieWithTheirVehicleDropOutOfTheAreasWalk) {
    AssembleArea* area = Area();
    area->Initialize(0, VehicleType::Car, GoldPlatformType::None, 1);
    ASSERT_EQ(area->VehicleItems.size(), 5u);
    SceneObject* vehicle = SceneObject::Create("Vehicle");
    area->VehicleItems[1]->transform()->SetParent(vehicle->transform());
    area->VehicleItems[3]->transform()->SetParent(vehicle->transform());

    engine::Destroy(vehicle);  // a vehicle leaving at the next platform takes its parts with it
    engine->Step();
    EXPECT_EQ(area->VehicleItems.size(), 5u);
    // The entry stays in the list but reads as empty, so the other indices keep their meaning.
    // LiveVehicleItems leaves such entries out, here 5 - 2 = 3.
    EXPECT_FALSE(area->VehicleItems[1]);
    EXPECT_EQ(area->LiveVehicleItems().size(), 3u);
    for (VehicleItem* item : area->LiveVehicleItems()) EXPECT_FALSE(item->IsDestroyed());
}
