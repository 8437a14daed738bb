/*
 * Checks how a parking platform hands out its six spots and how it drops those near a vehicle.
 * Spots are offsets from the platform along x, and each pick takes one out of
 * availableParkingSpots, so the order of calls within a test matters. The first tests empty a
 * platform pick by pick, the next removes spots around a vehicle given in world coordinates, and
 * the last checks the links inside the shipped area template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/ParkingPlatform.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

class CourseParking : public ::testing::Test {
protected:
    ParkingPlatform* Platform(const Vector3& position, const Vector3& scale = Vector3(1)) {
        SceneObject* o = SceneObject::Create("Parking");
        o->transform()->SetPosition(position);
        o->transform()->SetLocalScale(scale);
        return o->AddComponent<ParkingPlatform>();
    }
    // Sorting lets a test compare which spots are present without depending on the order in which
    // they were handed out or stored.
    static std::vector<float> Xs(const std::vector<Vector3>& spots) {
        std::vector<float> xs;
        for (const Vector3& s : spots) xs.push_back(s.x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    engine::Engine engine;
};

}  // namespace

TEST_F(CourseParking, SixDistinctSpotsOnOneLineThenNone) {
    ParkingPlatform* platform = Platform(Vector3(0, 0, 100));
    std::vector<Vector3> handedOut;
    for (int i = 0; i < 6; ++i) {
        const auto spot = platform->PickParkingSpot();
        ASSERT_TRUE(spot) << "pick " << i + 1;
        handedOut.push_back(*spot);
        // The platform stands at z 100, yet z is 0 here: a spot is relative to the platform, not a
        // world position.
        EXPECT_EQ(spot->y, 0);
        EXPECT_EQ(spot->z, 0);
    }
    EXPECT_EQ(Xs(handedOut), (std::vector<float>{-8, -4, -1.5f, 1.5f, 4, 8}));
    EXPECT_FALSE(platform->PickParkingSpot());
    EXPECT_FALSE(platform->PickParkingSpot()) << "and stays empty";
}

TEST_F(CourseParking, ASpotNearAVehicleIsTheNearestAcrossFirstOfEquals) {
    ParkingPlatform* platform = Platform(Vector3(0, 0, 100));
    struct Case { float offsetX; float spot; };
    // The cases share one platform, so each sees what the earlier ones left. -2.75 is 1.25 from
    // both -4 and -1.5 and takes -4; 0 is then equally far from -1.5 and 1.5 and takes -1.5. By
    // the last case just 4 remains, so even -100 gets it. Reordering the cases changes the
    // answers.
    const Case cases[] = {{-20, -8}, {-2.75f, -4}, {0, -1.5f}, {0.2f, 1.5f}, {100, 8}, {-100, 4}};
    for (const Case& c : cases) {
        const auto spot = platform->PickParkingSpotNear(c.offsetX);
        ASSERT_TRUE(spot) << c.offsetX;
        EXPECT_FLOAT_EQ(spot->x, c.spot) << "near " << c.offsetX;
    }
    EXPECT_TRUE(platform->availableParkingSpots.empty());
    EXPECT_FALSE(platform->PickParkingSpotNear(0));
}

TEST_F(CourseParking, TheUsersVehicleBlocksTheSpotsWithinThreeUnits) {
    struct Case { Vector3 platform; Vector3 scale; Vector3 vehicle; std::vector<float> kept; const char* what; };
    // Spots strictly closer than 3 in all three axes are dropped. On the scaled platform the spot
    // at 8 is sqrt(0.8² + 1²) = 1.28 from the vehicle and goes, while the one at 4 is 4.2 away and
    // stays; multiplying offsets by the scale of 20 would put the first at x 160. From -5.5, the
    // spots at -8 and -4 are 2.5 and 1.5 away, so both go.
    const Case cases[] = {
        {{0, 0, 100}, {1, 1, 1}, {0, 0.8f, 100.5f}, {-8, -4, 4, 8}, "1.77 away removed, 4.11 away kept"},
        // The parking object is scaled to its size; offsets are plain world units all the same.
        {{0, -0.5f, 200}, {20, 1, 4}, {8, 0.3f, 201}, {-8, -4, -1.5f, 1.5f, 4}, "scaled platform, vehicle at the edge"},
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 30}, {-8, -4, -1.5f, 1.5f, 4, 8}, "vehicle elsewhere"},
        {{0, 0, 0}, {1, 1, 1}, {-5.5f, 0, 0}, {-1.5f, 1.5f, 4, 8}, "near two spots at once"},
        {{0, 0, 0}, {1, 1, 1}, {1.5f, 0, 0}, {-8, -4, -1.5f, 8}, "exactly 3 away is kept"},
    };
    for (const Case& c : cases) {
        // A new platform for each case, because removed spots do not come back.
        ParkingPlatform* platform = Platform(c.platform, c.scale);
        platform->RemoveTheClosestParkingSpots(c.vehicle);
        EXPECT_EQ(Xs(platform->availableParkingSpots), c.kept) << c.what;
    }
}

TEST_F(CourseParking, TheAreaTemplatesParkingPlatformBelongsToItsArea) {
    engine::Assets::ClearCache();
    SceneObject* copy = engine::InstantiateByName("templates/course/AssembleArea");
    ASSERT_NE(copy, nullptr);
    AssembleArea* area = copy->GetComponent<AssembleArea>();
    // Both links are asserted before the next line follows them, so a badly wired template fails
    // the test instead of crashing it.
    ASSERT_TRUE(area && area->parkingPlatform);
    auto* platform = area->parkingPlatform->GetComponent<ParkingPlatform>();
    ASSERT_NE(platform, nullptr);
    // The link has to run both ways: the area names the platform object, and the platform
    // component names the same area.
    EXPECT_EQ(platform->assembleArea.Get(), area);
    EXPECT_EQ(platform->availableParkingSpots.size(), 6u);
}
