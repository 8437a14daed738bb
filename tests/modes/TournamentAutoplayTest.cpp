/*
 * Plays a whole tournament without a display and checks the printed lines, the shrinking player
 * counts and the saved progress counter. Play() prepares the shared statics, runs the engine with
 * a seed and puts them back, so one test can call it twice and compare the runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/modes/TournamentAutoplay.h"
#include "game/progression/PersistableState.h"
#include "game/publisher/PlaceholderAds.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;

namespace {

/// What one headless tournament run prints on a new device, line by line.
std::vector<std::string> Play(std::uint64_t seed, int* totalTournamentLevels = nullptr) {
    // In-memory preferences, an empty asset cache and reset statics keep one run from influencing
    // the next, which the comparison by seed depends on.
    engine::Prefs::Open(":memory:");
    engine::Assets::ClearCache();
    test::ResetGameStatics();
    PlaceholderAds::resolveAtOnce = true;
    std::vector<std::string> lines;
    {
        // The inner scope destroys the engine before the statics are reset and the preferences
        // closed.
        engine::Engine engine;
        engine.scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        TournamentAutoplayOptions options;
        options.seed = seed;
        EXPECT_EQ(RunTournamentAutoplay(engine, options, out), 0);
        // open_memstream sets text and size only on a flush or close, so the stream is closed
        // before they are read. The buffer is the caller's to free.
        std::fclose(out);
        std::istringstream in(std::string(text, size));
        std::free(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (totalTournamentLevels && PersistableState::Instance())
            *totalTournamentLevels = PersistableState::Instance()->totalTournamentLevelsCompleted;
    }
    PlaceholderAds::resolveAtOnce = false;
    test::ResetGameStatics();
    engine::Prefs::Close();
    return lines;
}

const std::regex kRound(R"(tournament=1 round=(\d) of=5 players=(\d+) field=(\d+) place=(\d+|-) result=(won|lost|revived|left))");
const std::regex kEnd(R"(tournament=1 result=(won|lost|left) rounds=(\d))");

}  // namespace

// Seed 2 loses the final; the same seed plays the same tournament again.
TEST(TournamentAutoplay, PrintsARoundLineEachWithShrinkingFiguresThenTheTournamentAndRepeatsBySeed) {
    int counted = 0;
    const std::vector<std::string> lines = Play(2, &counted);
    ASSERT_GE(lines.size(), 2u);
    const int fields[] = {10, 8, 6, 5, 4};
    int previous = 1 << 20, survived = 0;
    // The last line holds the tournament's result, so the loop stops before it. With four lines,
    // rounds 1 to 3 are checked and the end must say rounds=3.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, kRound)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
        EXPECT_LT(std::stoi(m[2]), previous) << lines[i];
        previous = std::stoi(m[2]);
        EXPECT_EQ(std::stoi(m[3]), fields[i]);
        survived += m[5] == "won" || m[5] == "revived";
    }
    std::smatch end;
    ASSERT_TRUE(std::regex_match(lines.back(), end, kEnd)) << lines.back();
    EXPECT_EQ(std::stoi(end[2]), static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(counted, survived) << "every won or revived round is counted in the record";
    EXPECT_EQ(Play(2), lines);
}
