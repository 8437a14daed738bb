#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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
        // schedule with nothing in it, a wheel without bands, a speed pad with no surface and a gold
        // platform set nobody builds, a flying stage too short to climb on (its twice as long twin
        // passes) and a rowing boat without oars.
        for (const char* expected : {"Empty", "an entry for \"Motorbike\"", "a Vehicle on its root", "a VehicleItem on its root",
                                     "an ObstacleSegment on the root", "at least 5 colours", "/unlockables: expected at least one",
                                     "/rewardLevels: expected at least one", "scoreAngles: expected at least one band",
                                     "PadWithoutSurface.json: at Boost: expected a direct child tagged \"MovingPlatformPad\"",
                                     "goldPlatformInfos: expected an entry with a template for \"DoubleRaised\"",
                                     "Flights.json: at /levelSegments/0/obstacleSegmentInfos: expected at least 67 units of road "
                                     "for a Plane to climb before it descends, found 40",
                                     "OarlessBoat.json: at RowingBoat/paddles: expected at least one Paddle"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
        EXPECT_EQ(problems.size(), 13u) << all;
    }
    engine::Assets::SetRoot(saved);
    engine::ProjectSettings::Load();
}

namespace {
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

// Damage the run would only meet later, found by the check first: each one named once, with its
// file and the path inside it.
TEST(AppAssetCheck, FindsOutOfRangeValuesWrongKindsAndEscapesInTheGameData) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("kitrace-assetcheck-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(KITRACE_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
    const auto edit = [&](const std::string& relative, auto&& change) {
        nlohmann::json j = nlohmann::json::parse(ReadAll(copy / relative));
        change(j);
        std::ofstream(copy / relative) << j.dump(1);
    };
    edit("templates/course/Race.json", [](auto& j) { j["children"][2]["components"][0]["roadWidth"] = 2000; });
    edit("templates/course/road/Hill.json", [](auto& j) { j["components"][0]["zDepth"] = 0; });
    edit("templates/characters/Bear.json", [](auto& j) { j["children"][0]["components"][0]["materials"][0] = "@templates/course/GoalArea"; });
    edit("templates/characters/Astronaut.json", [](auto& j) { j["children"][0]["components"][0]["materials"][0] = "@../../etc/passwd"; });
    edit("project.json", [](auto& j) { j["gravity"] = {0, -98.1, 0}; });
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(copy);
    {
        engine::Engine engine;
        const auto problems = kitrace::CheckAllAssets();
        std::string all;
        for (auto& p : problems) all += p + "\n";
        for (const char* expected : {
                 "templates/course/Race.json: at /children/2/components/0/roadWidth: expected a number from 4 to 200",
                 "templates/course/road/Hill.json: at /components/0/zDepth: expected a number from 1 to 1000",
                 "templates/characters/Bear.json: at /children/0/components/0/materials/0: expected an asset that loads "
                 "(templates/course/GoalArea.json: at /: expected a material (this file is a template",
                 "templates/characters/Astronaut.json: at /children/0/components/0/materials/0: expected a reference inside the assets folder",
                 "project.json: at /gravity/1: expected a number from -50 to 50"})
            EXPECT_NE(all.find(expected), std::string::npos) << expected << " in:\n" << all;
        EXPECT_EQ(problems.size(), 5u) << all;
    }
    engine::Assets::SetRoot(saved);
    engine::ProjectSettings::Load();
    fs::remove_all(copy);
}

TEST(AppAssetCheck, NamesABrokenLanguageFileAndARepeatedLanguage) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("kitrace-langcheck-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(KITRACE_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
    std::ofstream(copy / "lang/fr.xml") << "<resources><Shop>BOUTIQUE</Shop>";
    nlohmann::json settings = nlohmann::json::parse(ReadAll(copy / "data/LocalizationSettings.json"));
    settings["languages"].push_back({{"language", "German"}, {"xmlFile", "@lang/de"}});
    std::ofstream(copy / "data/LocalizationSettings.json") << settings.dump(1);
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(copy);
    {
        engine::Engine engine;
        const auto problems = kitrace::CheckAllAssets();
        std::string all;
        for (auto& p : problems) all += p + "\n";
        EXPECT_NE(all.find("data/LocalizationSettings.json: at /languages/3/xmlFile: lang/fr.xml: at byte"), std::string::npos) << all;
        EXPECT_NE(all.find("data/LocalizationSettings.json: at /languages/5: expected a language not listed before (de)"),
                  std::string::npos)
            << all;
        EXPECT_EQ(problems.size(), 2u) << all;
    }
    engine::Assets::SetRoot(saved);
    engine::Assets::ClearCache();
    fs::remove_all(copy);
}
