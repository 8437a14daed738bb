#include <gtest/gtest.h>

#include "app/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"

// Every shipped template, screen, scene and data asset loads: a bad field in any of them fails here
// with the file, the path inside it and what was expected.
TEST(AppAssetCheck, ShippedAssetsLoadWithoutProblems) {
    engine::Engine engine;
    const auto problems = kitrace::CheckAllAssets();
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    engine::ProjectSettings::Load();
}

TEST(AppAssetCheck, ReportsEveryBadFileInAnAssetsTree) {
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/core");
    {
        engine::Engine engine;
        const auto problems = kitrace::CheckAllAssets();
        // The core fixtures hold five broken templates on purpose.
        EXPECT_EQ(problems.size(), 5u);
        for (const char* bad : {"BadField", "BadType", "BadRef", "BadComponent", "BadJson"}) {
            bool named = false;
            for (auto& p : problems) named = named || p.find(bad) != std::string::npos;
            EXPECT_TRUE(named) << bad;
        }
    }
    engine::Assets::SetRoot(saved);
    engine::ProjectSettings::Load();
}

TEST(AppAssetCheck, GameRulesNameWhatTheRaceWouldMiss) {
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(KITRACE_SOURCE_DIR "/tests/fixtures/gamedata");
    {
        engine::Engine engine;
        const auto problems = kitrace::CheckAllAssets();
        std::string all;
        for (auto& p : problems) all += p + "\n";
        // An empty level, a kind without a catalogue entry, templates without the components the
        // race needs, a road piece that is not one, too few colours for four racers, a reward
        // schedule with nothing in it and a wheel without bands.
        for (const char* expected : {"Empty", "an entry for \"Motorbike\"", "a Vehicle on its root", "a VehicleItem on its root",
                                     "an ObstacleSegment on the root", "at least 5 colours", "/unlockables: expected at least one",
                                     "/rewardLevels: expected at least one", "scoreAngles: expected at least one band"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
        EXPECT_EQ(problems.size(), 9u) << all;
    }
    engine::Assets::SetRoot(saved);
    engine::ProjectSettings::Load();
}
