/*
 * Spawns small named levels through the level builder and checks where everything lands: stages,
 * roads, walls, borders, goal, racers, vehicles and loose parts. Levels, saved state, builder and
 * engine come from CourseFixture, and results are read back from the builder's lists or from root
 * objects found by name. Callbacks in RaceHooks record what the builder asks of racers and
 * vehicles, so they have to be installed before the call that triggers them. Most expected numbers
 * follow from a 20 wide track centred on x 0 and an assembly area 24 deep.
 */
#include <cmath>

#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "game/course/ObstacleSegment.h"
#include "game/modules/ListHelper.h"
#include "tests/course/CourseFixture.h"

using namespace kitrace;
using engine::SceneObject;
using engine::Vector3;

namespace {

// One recorded call of the initializeRacer hook, kept in call order so that entry k can be
// compared with lane k.
struct SpawnedRacer {
    SceneObject* racer;
    std::string name;
    std::string colorId;
    bool isUser;
};

// Looks at root objects only, so a match nested under a parent is not counted. The result keeps
// the order of Roots(), which callers rely on when they index it, as with walls[0] on the +x side.
std::vector<SceneObject*> RootsNamed(engine::Engine& e, const std::string& name) {
    std::vector<SceneObject*> out;
    for (auto* root : e.Roots())
        if (root->name == name) out.push_back(root);
    return out;
}

}  // namespace

class CourseLayout : public CourseFixture {};

// Stage 0 has a 30 and a 40 deep road piece and stage 1 has none, so the second stage shows that a
// road of depth 0 still gets its walls and passes its end on to the goal.
TEST_F(CourseLayout, StagesFollowEachOtherWithTheirRoadsWallsAndGoal) {
    builder->SpawnLevel(Level("Two"));
    ASSERT_EQ(builder->AssembleAreas.size(), 2u);
    AssembleArea& first = *builder->AssembleAreas[0];
    AssembleArea& second = *builder->AssembleAreas[1];
    const float areaDepth = 4 + 20;  // parking plus assembly platform of the template
    ASSERT_FLOAT_EQ(first.GetZDepth(), areaDepth);

    const auto roads30 = RootsNamed(*engine, "Road30");
    const auto roads40 = RootsNamed(*engine, "Road40");
    const auto walls = RootsNamed(*engine, "Wall");
    ASSERT_EQ(roads30.size(), 1u);
    ASSERT_EQ(roads40.size(), 1u);
    ASSERT_EQ(walls.size(), 4u);  // two per stage, the second stage's of depth 0
    ASSERT_TRUE(builder->GoalArea);

    struct Case { const char* what; float actual; float expected; };
    // Traced along z: area 0 starts at 0, its road at 24, the mirrored piece at 54, area 1 at 94
    // and the goal at 118.
    const Case cases[] = {
        {"area 0 z", first.transform()->position().z, 0},
        {"first piece z", roads30[0]->transform()->position().z, areaDepth},
        {"mirrored piece z", roads40[0]->transform()->position().z, areaDepth + 30},
        {"mirrored piece x scale", roads40[0]->transform()->localScale().x, -1},
        {"mirrored piece y scale", roads40[0]->transform()->localScale().y, 1},
        {"mirrored piece z scale", roads40[0]->transform()->localScale().z, 1},
        {"plain piece x scale", roads30[0]->transform()->localScale().x, 1},
        {"road depth 0", first.RoadAreaDepth, 70},
        {"area 1 z", second.transform()->position().z, areaDepth + 70},
        {"road depth 1", second.RoadAreaDepth, 0},
        {"goal z", builder->GoalArea->transform()->position().z, areaDepth + 70 + areaDepth},
        {"wall +x", walls[0]->transform()->position().x, 10},
        {"wall +x z", walls[0]->transform()->position().z, areaDepth},
        {"wall +x scale", walls[0]->transform()->localScale().x, 1},
        {"wall -x", walls[1]->transform()->position().x, -10},
        {"wall -x scale", walls[1]->transform()->localScale().x, -1},
        {"wall height", walls[1]->transform()->localScale().y, 100},
        {"wall depth", walls[1]->transform()->localScale().z, 70},
        {"second stage wall depth", walls[3]->transform()->localScale().z, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    // Only the first stage keeps its back wall; behind the second one lies the road the racers
    // arrive on.
    EXPECT_TRUE(first.backWall->activeSelf());
    EXPECT_FALSE(second.backWall->activeSelf());
    EXPECT_EQ(first.AssembleAreaIndex, 0);
    EXPECT_EQ(second.AssembleAreaIndex, 1);
    EXPECT_EQ(second.VehicleType, VehicleType::Motorbike);
    EXPECT_EQ(CountNamed("Border"), 0);  // no flying stage
}

// Lanes split the 20 wide track evenly: lane k of n lies at 20 / (n + 1) * (k + 1) - 10, so four
// racers stand at -6, -2, 2 and 6.
TEST_F(CourseLayout, LanesAndTheUsersLaneForOneToSevenRacers) {
    struct Case { int racers; int userLane; std::vector<float> lanes; };
    // The user's lanes equal n / 2 with halves rounded to the even number: 3 racers give 1.5 and
    // lane 2, 5 give 2.5 and also lane 2, 7 give 3.5 and lane 4. Plain integer division would give
    // 1 for three racers and 3 for seven.
    const Case cases[] = {
        {1, 0, {0}},
        {2, 1, {-10.0f / 3, 10.0f / 3}},
        {3, 2, {-5, 0, 5}},
        {4, 2, {-6, -2, 2, 6}},
        {5, 2, {-20.0f / 3, -10.0f / 3, 0, 10.0f / 3, 20.0f / 3}},
        {6, 3, {}},
        {7, 4, {-7.5f, -5, -2.5f, 0, 2.5f, 5, 7.5f}},
    };
    for (const Case& c : cases) {
        // Setting the count is enough here, as both lane functions are called without spawning a
        // level.
        builder->NumberOfPlayers = c.racers;
        EXPECT_EQ(builder->UserLaneIndex(), c.userLane) << c.racers << " racers";
        // The list for six racers is empty, so that case checks the user's lane alone.
        for (std::size_t k = 0; k < c.lanes.size(); ++k)
            EXPECT_NEAR(builder->GetSpawnPosForPlayerIndex(static_cast<int>(k)).x, c.lanes[k], 1e-5f)
                << c.racers << " racers, lane " << k;
    }
}

TEST_F(CourseLayout, RacersGetLanesNamesAndColoursWithoutTheUsersColour) {
    std::vector<SpawnedRacer> spawned;
    RaceHooks::Get().initializeRacer = [&](SceneObject& racer, const std::string& name, const engine::TemplateRef&,
                                           const ColorStub& color, bool isUser) {
        spawned.push_back({&racer, name, color.id, isUser});
    };
    // A fixed name makes the opponents' names predictable and tells them apart from the user's
    // "You".
    RaceHooks::Get().randomName = [] { return std::string("Bot"); };
    state->currentColor = "green";  // entry 2

    // Saves the shared random generator and puts it back after spawning, so BuildOpponentColors
    // repeats the shuffle made inside SpawnLevel. This works as long as SpawnLevel draws nothing
    // from that generator before it shuffles the colours; an earlier draw would make the colour
    // comparison below fail.
    const engine::Rng before = OstraModules::ListHelper::rng();
    builder->SpawnLevel(Level("Two"));
    OstraModules::ListHelper::rng() = before;
    const std::vector<ColorStub> shuffled = builder->BuildOpponentColors();

    ASSERT_EQ(spawned.size(), 4u);
    ASSERT_EQ(shuffled.size(), 4u);  // entries 0..4 without the user's
    // Opponents take the shuffled colour at their own lane index, so the user's lane leaves entry
    // 2 unused. The 0 in that position is a filler that is never read.
    const std::size_t opponentEntry[] = {0, 1, 0, 3};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE("lane " + std::to_string(k));
        EXPECT_EQ(spawned[k].racer, builder->Players[k].Get());
        EXPECT_FLOAT_EQ(spawned[k].racer->transform()->position().x, builder->GetSpawnPosForPlayerIndex(int(k)).x);
        EXPECT_FLOAT_EQ(spawned[k].racer->transform()->position().y, 1);
        EXPECT_FLOAT_EQ(spawned[k].racer->transform()->position().z, 7);
        // With four racers the user's lane is 2, as in the lane table above.
        EXPECT_EQ(spawned[k].isUser, k == 2);
        if (k == 2) {
            EXPECT_EQ(spawned[k].name, "You");
            EXPECT_EQ(spawned[k].colorId, "green");
            EXPECT_EQ(builder->UserPlayer.Get(), spawned[k].racer);
        } else {
            EXPECT_EQ(spawned[k].name, "Bot");
            EXPECT_EQ(spawned[k].colorId, shuffled[opponentEntry[k]].id);
            EXPECT_NE(spawned[k].colorId, "green");
        }
    }
    // The user's colour is also published in a static member, which has to follow the saved
    // choice.
    EXPECT_EQ(LevelBuilder::UserColor.id, "green");
}

TEST_F(CourseLayout, OneParkedVehiclePerRacerPerAreaAndOnlyTheUsersFirstIsVisible) {
    std::vector<std::pair<SceneObject*, SceneObject*>> vehicleStarts;
    RaceHooks::Get().initializeVehicle = [&](SceneObject&, SceneObject&, VehicleType, SceneObject* startPlatform) {
        // Only the start platform is compared later, so the first half of the pair stays null.
        vehicleStarts.emplace_back(nullptr, startPlatform);
    };
    builder->SpawnLevel(Level("Two"));
    const auto cars = RootsNamed(*engine, "Car");
    const auto bikes = RootsNamed(*engine, "Bike");
    ASSERT_EQ(cars.size(), 4u);
    ASSERT_EQ(bikes.size(), 4u);
    ASSERT_EQ(vehicleStarts.size(), 8u);
    // Vehicles are initialised area by area: calls 0 to 3 belong to area 0 and calls 4 to 7 to
    // area 1, hence i / 4.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(vehicleStarts[i].second, builder->AssembleAreas[i / 4]->parkingPlatform.Get()) << "vehicle " << i;

    for (std::size_t n = 0; n < 2; ++n) {
        const AssembleArea& area = *builder->AssembleAreas[n];
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE("area " + std::to_string(n) + ", lane " + std::to_string(k));
            SceneObject* racer = builder->Players[k].Get();
            // The lookup is keyed by the racer object, so each area must know its own vehicle for
            // the same racer.
            SceneObject* vehicle = area.GetPlayerVehicle(racer);
            ASSERT_NE(vehicle, nullptr);
            const Vector3 p = vehicle->transform()->position();
            EXPECT_FLOAT_EQ(p.x, builder->GetSpawnPosForPlayerIndex(int(k)).x);
            EXPECT_FLOAT_EQ(p.y, 0.82f);
            // Measured from the area's own start, so the same offset of 4 has to hold for the
            // second area at z 94.
            EXPECT_FLOAT_EQ(p.z, area.transform()->position().z + 4);
            const bool user = racer == builder->UserPlayer.Get();
            // The user's vehicle for the second area exists from the start but stays hidden, like
            // all the opponents' vehicles.
            EXPECT_EQ(vehicle->activeSelf(), user && n == 0);
            // Opponents are spawned inactive too; the control test below expects them active by
            // the time their control starts.
            EXPECT_EQ(racer->activeSelf(), user);
        }
    }
    // One full set of parts per racer: 5 slots on the car, 4 on the bike (in a nested frame).
    EXPECT_EQ(builder->AssembleAreas[0]->VehicleItems.size(), 20u);
    EXPECT_EQ(builder->AssembleAreas[1]->VehicleItems.size(), 16u);
    EXPECT_EQ(builder->AssembleAreas[1]->VehicleItems[0]->VehicleType, VehicleType::Motorbike);

    SceneObject* parking0 = builder->AssembleAreas[0]->parkingPlatform.Get();
    SceneObject* parking1 = builder->AssembleAreas[1]->parkingPlatform.Get();
    // The chain runs from area to area and ends in null, both after the last platform and for an
    // object that is not a parking platform.
    EXPECT_EQ(builder->GetNextParkingPlatform(parking0), parking1);
    EXPECT_EQ(builder->GetNextParkingPlatform(parking1), nullptr);
    EXPECT_EQ(builder->GetNextParkingPlatform(builder->GoalArea.Get()), nullptr);
}

TEST_F(CourseLayout, ALevelRacesItsOwnFieldUnlessTheCountWasChosenFromOutside) {
    struct Case { const char* level; int sceneField; bool keep; int racers; };
    const Case cases[] = {
        {"Duel", 4, false, 2},  // the level's own field
        {"Duel", 5, true, 5},   // a measured run's count stays
        {"Two", 3, false, 3},   // a level without one races the scene's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " over a field of " + std::to_string(c.sceneField) + (c.keep ? " kept" : ""));
        // The old engine is destroyed first; assigning the new one directly would construct it
        // while the old one was still alive.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine::InstantiateByName("templates/Course");
        // The builder belongs to the freshly instantiated course, so the pointer from the previous
        // case must not be used again.
        builder = LevelBuilder::Instance.Get();
        ASSERT_NE(builder, nullptr);
        // Both values have to be in place before SpawnLevel, which settles the size of the field
        // and may overwrite the count.
        builder->NumberOfPlayers = c.sceneField;
        builder->keepNumberOfPlayers = c.keep;
        builder->SpawnLevel(Level(c.level));
        EXPECT_EQ(builder->NumberOfPlayers, c.racers);
        EXPECT_EQ(static_cast<int>(builder->Players.size()), c.racers);
        // The areas count their parts from the field that races: one set of 5 car parts per racer.
        EXPECT_EQ(static_cast<int>(builder->AssembleAreas[0]->VehicleItems.size()), 5 * c.racers);
        // The first lane shows that the spacing uses the final count: -10/3 for two racers, -5 for
        // three and -20/3 for five.
        EXPECT_FLOAT_EQ(builder->GetSpawnPosForPlayerIndex(0).x, 20.0f / static_cast<float>(c.racers + 1) - 10.0f);
    }
}

TEST_F(CourseLayout, FlyingStageBordersStopAtFiftyAndPlanesAreStaggered) {
    builder->SpawnLevel(Level("Flying"));
    const auto borders = RootsNamed(*engine, "Border");
    // Markers stand 10 apart, so 600 units would take 60 per side without the cap, and the last
    // one stands at 490 past the road's start.
    ASSERT_EQ(borders.size(), 100u);  // 600 units deep: 50 per side, not 60
    const float roadStart = builder->AssembleAreas[0]->GetZDepth();
    EXPECT_FLOAT_EQ(borders[0]->transform()->position().x, -10);
    EXPECT_FLOAT_EQ(borders[0]->transform()->position().z, roadStart);
    EXPECT_FLOAT_EQ(borders[49]->transform()->position().z, roadStart + 490);
    // The list holds the whole -x side first, so index 50 is the first marker on the +x side.
    EXPECT_FLOAT_EQ(borders[50]->transform()->position().x, 10);

    const AssembleArea& area = *builder->AssembleAreas[0];
    // Four racers with six parts each.
    EXPECT_EQ(area.VehicleItems.size(), 24u);  // the plane starts from the car's five slots and adds one
    for (std::size_t k = 0; k < 4; ++k) {
        const float z = area.GetPlayerVehicle(builder->Players[k].Get())->transform()->position().z;
        // Even lanes stand at 4.6 and odd lanes at 3.4, so neighbouring planes are 1.2 apart in
        // depth. The area starts at z 0, which lets world positions be compared directly.
        EXPECT_FLOAT_EQ(z, 4 + (k % 2 == 0 ? 0.6f : -0.6f)) << "lane " << k;
    }
    // The car stage after it has no markers of its own.
    EXPECT_EQ(builder->AssembleAreas[1]->VehicleType, VehicleType::Car);
}

TEST_F(CourseLayout, WaterStageLengthensTheAreaAndFloatsTheBoats) {
    builder->SpawnLevel(Level("Water"));
    const AssembleArea& land = *builder->AssembleAreas[0];
    const AssembleArea& water = *builder->AssembleAreas[1];
    EXPECT_FALSE(land.frontWaterArea->activeSelf());
    // On land the wall stands just beyond the 24 deep area; on the water stage it moves out to 36,
    // the end of the water.
    EXPECT_FLOAT_EQ(land.invisibleFrontWall->transform()->localPosition().z, 24.5f);
    EXPECT_TRUE(water.frontWaterArea->activeSelf());
    EXPECT_FLOAT_EQ(water.GetZDepth(), 24 + 12);
    const float waterZ = water.transform()->position().z;
    EXPECT_FLOAT_EQ(water.invisibleFrontWall->transform()->position().z, waterZ + 36);
    // The goal follows the lengthened area and a 40 deep road, so the extra 12 of water has to be
    // counted in the layout after it as well.
    EXPECT_FLOAT_EQ(builder->GoalArea->transform()->position().z, waterZ + 36 + 40);
    const Vector3 boat = water.GetPlayerVehicle(builder->Players[0].Get())->transform()->position();
    EXPECT_FLOAT_EQ(boat.y, 0.6f);
    // Boats wait in the middle of the 12 deep water, 6 past the platform's edge, and not at the
    // parking offset of 4 used on land.
    EXPECT_FLOAT_EQ(boat.z, waterZ + 24 + 6);
}

TEST_F(CourseLayout, ControlStartsWithTheUserThenEachOpponentLaterAndPausesSkipTheUser) {
    std::vector<std::pair<SceneObject*, std::uint64_t>> starts;
    std::vector<SceneObject*> stopped, restarted;
    auto& hooks = RaceHooks::Get();
    hooks.startControl = [&](SceneObject& racer, AssembleArea& area) {
        // Control has to start in the first area, and the racer must already be active when the
        // hook runs.
        EXPECT_EQ(&area, builder->AssembleAreas[0].Get());
        EXPECT_TRUE(racer.activeSelf());
        starts.emplace_back(&racer, engine::Time::frameCount);
    };
    hooks.stopLogic = [&](SceneObject& racer) { stopped.push_back(&racer); };
    hooks.restartLogic = [&](SceneObject& racer) { restarted.push_back(&racer); };
    builder->SpawnLevel(Level("Two"));
    engine->Step();  // the race starts from a running frame, as from the start button
    builder->StartControlForAllPlayers();
    // The last opponent starts 24 frames after the user, so the 60 frames run here cover all the
    // starts.
    engine->StepSeconds(1.0);

    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].first, builder->UserPlayer.Get());
    EXPECT_EQ(starts[1].first, builder->Players[0].Get());
    EXPECT_EQ(starts[2].first, builder->Players[1].Get());
    EXPECT_EQ(starts[3].first, builder->Players[3].Get());
    EXPECT_EQ(starts[1].second, starts[0].second);  // the first opponent starts with the user
    EXPECT_EQ(starts[2].second - starts[1].second, 12u);  // 0.2 s of 60 frames a second
    EXPECT_EQ(starts[3].second - starts[2].second, 12u);

    builder->StopAllAILogic();
    EXPECT_TRUE(builder->AllPlayersHasBeenPaused);
    builder->StartAllAILogic();
    EXPECT_FALSE(builder->AllPlayersHasBeenPaused);
    // The user, Players[2], is left out. Comparing whole vectors also checks the lane order and
    // that no racer is called twice.
    const std::vector<SceneObject*> opponents = {builder->Players[0].Get(), builder->Players[1].Get(), builder->Players[3].Get()};
    EXPECT_EQ(stopped, opponents);
    EXPECT_EQ(restarted, opponents);
}

TEST_F(CourseLayout, RecolouringTheOpponentsAvoidsTheUsersNewColour) {
    std::vector<std::string> given;
    // Installed before spawning, so the three entries expected below cover SpawnLevel and the
    // recolouring together.
    RaceHooks::Get().setCharacterColor = [&](SceneObject&, const ColorStub& c) { given.push_back(c.id); };
    builder->SpawnLevel(Level("Two"));
    // The colour changes after the opponents already have theirs, so one of them may be wearing
    // the user's new colour until the reset.
    state->currentColor = "orange";
    builder->resetAiPlayerColors();
    ASSERT_EQ(given.size(), 3u);
    for (const std::string& id : given) EXPECT_NE(id, "orange");
    // The three comparisons cover every pair, so no two opponents share a colour.
    EXPECT_NE(given[0], given[1]);
    EXPECT_NE(given[1], given[2]);
    EXPECT_NE(given[0], given[2]);
}

TEST_F(CourseLayout, ALevelCanLayMostPartsOnTheUsersSide) {
    builder->SpawnLevel(Level("DuelNearUser"));
    ASSERT_EQ(builder->Players.size(), 2u);
    AssembleArea* area = builder->AssembleAreas[0].Get();
    // Two racers with five car parts each.
    ASSERT_EQ(area->VehicleItems.size(), 10u);
    // Half the platform's width around the user's lane: the opponent's lane lies outside it.
    const float user = builder->GetSpawnPosForPlayerIndex(builder->UserLaneIndex()).x;
    // With two racers the lanes are 0 and 1, so 1 minus the user's index is the opponent's lane:
    // -10/3 against the user's 10/3.
    const float opponent = builder->GetSpawnPosForPlayerIndex(1 - builder->UserLaneIndex()).x;
    const float reach = area->ScatterHalfWidth() * 0.5f;
    // If the opponent's lane lay inside the band, parts near the opponent would count as near the
    // user and the tally would prove nothing.
    ASSERT_GT(std::fabs(opponent - user), reach);
    int nearUser = 0;
    for (VehicleItem* item : area->LiveVehicleItems())
        if (std::fabs(item->transform()->position().x - user) <= reach) ++nearUser;
    // Six of the ten parts is the smallest majority; the rest may lie anywhere on the platform.
    EXPECT_GE(nearUser, 6);
}
