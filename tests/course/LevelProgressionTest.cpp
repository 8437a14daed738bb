#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "game/race/LevelDatabase.h"
#include "game/vehicles/VehicleType.h"

using namespace kitrace;

namespace {

/// What a player meets for the first time: a vehicle kind or a road piece. The plain straights
/// are one thing (a longer road teaches nothing, and the plain water is the only road a boat has).
std::string Thing(const ObstacleSegmentInfo& info) {
    const std::string name = info.obstacleSegment.name();
    return name == "StraightLong" || name == "WaterStraight" ? "Straight" : name;
}

struct Level {
    std::set<std::string> things;
    int roadPieces = 0;
    int field = 0;  ///< racers the level sets; 0: the game scene's
};

std::vector<Level> ShippedLevels() {
    engine::Assets::ClearCache();
    auto db = engine::Assets::Load<LevelDatabase>("data/LevelDatabase");
    std::vector<Level> levels;
    for (const auto& asset : db->levels) {
        Level level;
        level.field = asset->numberOfPlayers;
        for (const LevelSegment& stage : asset->levelSegments) {
            level.things.insert("vehicle " + std::to_string(static_cast<int>(stage.vehicleType)));
            for (const ObstacleSegmentInfo& info : stage.obstacleSegmentInfos) {
                level.things.insert(Thing(info));
                ++level.roadPieces;
            }
        }
        levels.push_back(level);
    }
    return levels;
}

}  // namespace

TEST(LevelProgression, TheFirstTwentyLevelsBringOneNewRoadPieceOrVehicleKindAtATime) {
    engine::Engine engine;
    const std::vector<Level> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 20u);
    // Level 1 is the game itself: one vehicle kind on plain road.
    EXPECT_EQ(levels[0].things, (std::set<std::string>{"vehicle " + std::to_string(static_cast<int>(VehicleType::Car)), "Straight"}));
    std::set<std::string> seen = levels[0].things;
    for (std::size_t i = 1; i < 20; ++i) {
        std::vector<std::string> fresh;
        for (const std::string& thing : levels[i].things)
            if (seen.insert(thing).second) fresh.push_back(thing);
        EXPECT_LE(fresh.size(), 1u) << "level " << i + 1 << " brings " << fresh.size() << " new things, the first "
                                    << (fresh.empty() ? std::string() : fresh.front());
    }
}

TEST(LevelProgression, AnObstacleComesByLevelThreeAndTheLevelsGrowLongerBandByBand) {
    engine::Engine engine;
    const std::vector<Level> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 20u);
    // Ramps, pads and rings only speed a vehicle up; anything else on the road is in its way.
    const std::set<std::string> noObstacle = {"Straight", "Hill", "SpeedPads", "SpeedRings"};
    int firstObstacle = 0;
    for (std::size_t i = 0; i < 20 && firstObstacle == 0; ++i)
        for (const std::string& thing : levels[i].things)
            if (thing.rfind("vehicle ", 0) != 0 && !noObstacle.count(thing)) firstObstacle = static_cast<int>(i) + 1;
    EXPECT_GE(firstObstacle, 2) << "level 1 has none";
    EXPECT_LE(firstObstacle, 3);
    auto average = [&](std::size_t first, std::size_t last) {
        double pieces = 0;
        for (std::size_t i = first - 1; i < last; ++i) pieces += levels[i].roadPieces;
        return pieces / static_cast<double>(last - first + 1);
    };
    EXPECT_LT(average(1, 3), average(4, 10));
    EXPECT_LT(average(4, 10), average(11, 20));
}

TEST(LevelProgression, TheFirstThreeLevelsRaceOneOpponentAndTheFieldNeverShrinksAfterThem) {
    engine::Engine engine;
    const std::vector<Level> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 20u);
    // A new player races one computer racer while learning; from level 4 on, the full field.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(levels[i].field, 2) << "level " << i + 1;
    for (std::size_t i = 3; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].field, 0) << "level " << i + 1 << " sets its own field of " << levels[i].field;
}
