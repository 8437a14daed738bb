#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/assembly/VehicleItemIndex.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// What the index must agree with: the first of the nearest in a scan of the whole list.
VehicleItem* Scan(const std::vector<engine::Ref<VehicleItem>>& items, const Vector3& from, const VehicleItemIndex::Accept& accept) {
    VehicleItem* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : items) {
        VehicleItem* item = ref.Get();
        if (!item || !accept(*item)) continue;
        const float d = glm::distance(from, item->transform()->position());
        if (d < bestDistance) bestDistance = d, best = item;
    }
    return best;
}

class CourseItemIndex : public ::testing::Test {
protected:
    VehicleItem* Part(const Vector3& at, engine::Transform* parent) {
        SceneObject* o = SceneObject::Create("Part", parent);
        o->transform()->SetPosition(at);
        VehicleItem* item = o->AddComponent<VehicleItem>();
        items.emplace_back(item);
        return item;
    }
    engine::Engine engine;
    SceneObject* loose = SceneObject::Create("Area");
    SceneObject* carrier = SceneObject::Create("Racer");
    std::vector<engine::Ref<VehicleItem>> items;
    VehicleItemIndex index;
};

}  // namespace

// Parts spread over a wide area, twins at one spot (ties), some carried, some filtered out,
// queried from inside and far outside the area: always the scan's answer.
TEST_F(CourseItemIndex, FindsWhatAScanOfEveryPartFinds) {
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto coord = [&](float span) { return static_cast<float>(next() % 10000) / 10000.0f * span - span * 0.5f; };
    for (int i = 0; i < 300; ++i) Part(Vector3(coord(200), 0.4f, coord(20) + 10), i % 7 == 0 ? carrier->transform() : loose->transform());
    Part(Vector3(3, 0.4f, 12), loose->transform());
    Part(Vector3(3, 0.4f, 12), loose->transform());  // the later twin never wins
    items[5]->isFalling = true;
    const std::vector<const engine::Transform*> parents{loose->transform()};

    for (int q = 0; q < 200; ++q) {
        const Vector3 from(coord(q % 10 == 0 ? 600 : 220), 1, coord(q % 10 == 0 ? 200 : 24) + 10);
        const unsigned mask = next();
        // Every fifth query takes any part, the others turn down about a third of them.
        const VehicleItemIndex::Accept accept = [&](const VehicleItem& item) {
            const auto bits = static_cast<unsigned>(std::fabs(item.transform()->position().x) * 10.0f);
            return q % 5 == 0 || ((bits ^ mask) % 3) != 0;
        };
        EXPECT_EQ(index.Nearest(items, parents, from, accept), Scan(items, from, accept)) << "query " << q;
        if (q % 50 == 49) carrier->transform()->SetPosition(Vector3(coord(100), 0, coord(20)));  // carried parts go along
    }
    const VehicleItemIndex::Accept all = [](const VehicleItem&) { return true; };
    EXPECT_EQ(index.Nearest(items, parents, Vector3(3, 0.4f, 12), all), items[300].Get());
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), [](const VehicleItem&) { return false; }), nullptr);
}

// A band across the ground (a racer's own stretch of a wide field): the scan's answer among the
// parts inside it, for bands narrower than a cell, across many cells, off the grid and unbounded.
TEST_F(CourseItemIndex, ABandFindsWhatAScanOfThePartsInsideItFinds) {
    unsigned seed = 777;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto coord = [&](float span) { return static_cast<float>(next() % 10000) / 10000.0f * span - span * 0.5f; };
    for (int i = 0; i < 200; ++i) Part(Vector3(coord(200), 0.4f, coord(20) + 10), i % 9 == 0 ? carrier->transform() : loose->transform());
    const std::vector<const engine::Transform*> parents{loose->transform()};
    const float inf = std::numeric_limits<float>::infinity();
    struct Band { float lo, hi; };
    for (const Band band : {Band{-1.0f, 1.5f}, Band{-60.0f, -20.0f}, Band{90.0f, 300.0f}, Band{150.0f, 160.0f}, Band{-inf, 5.0f},
                            Band{-inf, inf}}) {
        SCOPED_TRACE(::testing::Message() << band.lo << " .. " << band.hi);
        for (int q = 0; q < 40; ++q) {
            const Vector3 from(coord(240), 1, coord(30) + 10);
            const VehicleItemIndex::Accept all = [](const VehicleItem&) { return true; };
            const VehicleItemIndex::Accept inside = [&](const VehicleItem& item) {
                const float x = item.transform()->position().x;
                return x >= band.lo && x <= band.hi;
            };
            EXPECT_EQ(index.Nearest(items, parents, from, all, band.lo, band.hi), Scan(items, from, inside)) << "query " << q;
        }
    }
}

// Parts fixed on vehicles are never answers, whatever the caller accepts; one that can be picked
// up again later in the same frame (knocked loose and landed) is found where it is.
TEST_F(CourseItemIndex, APartFixedOnAVehicleIsNoAnswerUntilItCanBePickedUpAgain) {
    VehicleItem* fixed = Part(Vector3(1, 0.4f, 10), carrier->transform());
    VehicleItem* far = Part(Vector3(30, 0.4f, 10), loose->transform());
    fixed->CanBePickedUp = false;
    const std::vector<const engine::Transform*> parents{loose->transform()};
    const VehicleItemIndex::Accept all = [](const VehicleItem&) { return true; };
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0, 0.4f, 10), all), far);
    fixed->CanBePickedUp = true;  // within the frame: the grid is not built again
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0, 0.4f, 10), all), fixed);
}

// The grid is built at a frame's first search: parts that lay still moved between frames are
// found where they lie now; within the frame a part moved from where the search looks, a new
// part and a destroyed one are seen as they are.
TEST_F(CourseItemIndex, PartsMovedAddedOrGoneAreSeenWhereTheyAre) {
    const std::vector<const engine::Transform*> parents{loose->transform()};
    const VehicleItemIndex::Accept all = [](const VehicleItem&) { return true; };
    VehicleItem* far = Part(Vector3(80, 0, 0), loose->transform());
    VehicleItem* near = Part(Vector3(5, 0, 0), loose->transform());
    ASSERT_EQ(index.Nearest(items, parents, Vector3(0), all), near);

    far->transform()->SetPosition(Vector3(1, 0, 0));
    engine.Step();
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), all), far) << "set down next to the racer";
    far->transform()->SetPosition(Vector3(80, 0, 0));
    engine.Step();
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), all), near);

    near->transform()->SetPosition(Vector3(90, 0, 0));
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), all), far) << "moved away within the frame";
    near->transform()->SetPosition(Vector3(5, 0, 0));
    VehicleItem* added = Part(Vector3(-2, 0, 0), loose->transform());
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), all), added);
    engine::Destroy(added->sceneObject());
    EXPECT_EQ(index.Nearest(items, parents, Vector3(0), all), near);
}

// The grid is kept from frame to frame: over many frames parts are picked up and carried, put
// down elsewhere (some far off the grid), fixed on a vehicle and knocked loose again, added
// and destroyed, and every search still finds what a scan finds, for fields small enough to be
// measured part by part and large enough to be searched ring by ring.
TEST_F(CourseItemIndex, KeptFromFrameToFrameAsPartsComeAndGo) {
    for (const int count : {3, 24, 25, 160}) {
        SCOPED_TRACE(::testing::Message() << count << " parts");
        items.clear();
        unsigned seed = 4242u + static_cast<unsigned>(count);
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        auto coord = [&](float span) { return static_cast<float>(next() % 10000) / 10000.0f * span - span * 0.5f; };
        auto spot = [&] { return next() % 20 == 0 ? Vector3(coord(400) + 300, 0.4f, coord(300)) : Vector3(coord(60), 0.4f, coord(40)); };
        for (int i = 0; i < count; ++i) Part(spot(), loose->transform());
        VehicleItemIndex kept;
        const std::vector<const engine::Transform*> parents{loose->transform()};
        const VehicleItemIndex::Accept open = [](const VehicleItem& item) { return item.CanBePickedUp; };
        for (int frame = 0; frame < 60; ++frame) {
            for (int change = 0; change < 3; ++change) {
                VehicleItem* item = items[next() % items.size()].Get();
                if (!item) continue;
                switch (next() % 6) {
                    case 0: item->transform()->SetParent(carrier->transform(), true); break;  // picked up
                    case 1: item->transform()->SetParent(loose->transform(), false), item->transform()->SetPosition(spot()); break;
                    case 2: item->CanBePickedUp = false; break;  // fixed on a vehicle
                    case 3: item->CanBePickedUp = true, item->isFalling = next() % 2 == 0; break;  // knocked loose, maybe still falling
                    case 4: item->transform()->SetPosition(spot()); break;
                    case 5:
                        if (next() % 2 == 0) engine::Destroy(item->sceneObject());
                        else Part(spot(), loose->transform());
                        break;
                }
            }
            carrier->transform()->SetPosition(Vector3(coord(60), 0, coord(40)));
            engine.Step();
            for (int q = 0; q < 8; ++q) {
                const Vector3 from(coord(q % 4 == 0 ? 700 : 70), 1, coord(50));
                const float lo = coord(80), hi = q % 2 == 0 ? std::numeric_limits<float>::infinity() : lo + 12.0f;
                const VehicleItemIndex::Accept inside = [&](const VehicleItem& item) {
                    const float x = item.transform()->position().x;
                    return item.CanBePickedUp && x >= lo && x <= hi;
                };
                EXPECT_EQ(kept.Nearest(items, parents, from, open), Scan(items, from, open)) << "frame " << frame << " query " << q;
                EXPECT_EQ(kept.Nearest(items, parents, from, open, lo, hi), Scan(items, from, inside))
                    << "frame " << frame << " band query " << q;
            }
        }
    }
}
