/*
 * Plays whole races without a person at the controls and checks what the autoplay run prints,
 * saves, logs and leaves behind. The tests that race build a FreshGame first, then either collect
 * the printed lines through Run or drive an Autoplay object race by race to sample the engine in
 * between. Races are compared as text, one line per race, with the wall time cut off because it
 * differs between runs. Prefs, the asset cache and the game's statics are shared by the whole
 * process, so FreshGame resets them around each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/core/TaskScheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/PlaceholderAds.h"
#include "game/players/PlayerHooks.h"
#include "game/race/Autoplay.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;

namespace {

/// A first run on a new device, made afresh for every run so two runs can be compared.
class FreshGame {
public:
    // Stored progress, cached assets and statics are all reset before the engine exists, so
    // nothing built on it can pick up a value from an earlier run. The build scenes come last
    // because they are set on the engine's own scene manager.
    FreshGame() {
        engine::Prefs::Open(":memory:");
        engine::Assets::ClearCache();
        test::ResetGameStatics();
        engine = std::make_unique<engine::Engine>();
        engine->scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
    }
    // The engine is reset by hand because a member is otherwise destroyed only after the
    // destructor's body. Left to that, it would go down with the statics already reset and Prefs
    // already closed.
    ~FreshGame() {
        engine.reset();
        test::ResetGameStatics();
        engine::Prefs::Close();
    }
    /// What RunAutoplay prints, line by line, and its exit code.
    std::vector<std::string> Run(const AutoplayOptions& options, int* code = nullptr) {
        char* text = nullptr;
        std::size_t size = 0;
        // The stream allocates and grows the buffer itself. text and size can be relied on only
        // once the stream is flushed or closed, so fclose has to come before they are read.
        std::FILE* out = open_memstream(&text, &size);
        const int rc = RunAutoplay(*engine, options, out);
        std::fclose(out);
        if (code) *code = rc;
        std::vector<std::string> lines;
        // The string copies exactly size bytes, which lets the buffer be freed before the lines
        // are split. Freeing it is the caller's job with open_memstream.
        std::istringstream in(std::string(text, size));
        std::free(text);
        // A newline at the very end of the output adds no empty line, so the number of entries
        // equals the number of lines printed.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Public, so a test can build its own Autoplay on this engine and read its counts.
    std::unique_ptr<engine::Engine> engine;
};

// A line without the wall time field comes back whole, since find then gives npos and substr takes
// everything.
std::string WithoutWallTime(const std::string& line) { return line.substr(0, line.find(" wall_ms=")); }

// Groups are 1 race, 2 level, 3 place, 4 the finish list and 5 frames. A line such as "race=1
// level=1 place=1 finish=You:1990,Ann:- frames=2000 wall_ms=8.5" matches and gives
// "You:1990,Ann:-" as group 4. A dash stands for no place or no arrival, and a name may hold only
// letters and underscores.
const std::regex kLine(R"(race=(\d+) level=(\d+) place=(\d+|-) finish=((?:[A-Za-z_]+:(?:\d+|-),?)+) frames=(\d+) wall_ms=\d+\.\d)");

}  // namespace

// Validate returns an empty result for options it accepts. The cases sit on both sides of each
// racer limit: 0 and 65 are refused, 1 and 64 pass.
TEST(AiAutoplay, OptionsOutsideTheirRangesAreRefused) {
    struct Case { AutoplayOptions options; bool ok; };
    // Each case starts from the defaults and changes one field at most, so a failing case points
    // at that field. The first case shows that the defaults themselves are accepted.
    const auto with = [](auto change) { AutoplayOptions o; change(o); return o; };
    const std::vector<Case> cases = {
        {with([](AutoplayOptions&) {}), true},
        {with([](AutoplayOptions& o) { o.races = 0; }), false},
        {with([](AutoplayOptions& o) { o.level = 0; }), false},
        {with([](AutoplayOptions& o) { o.level = 37; }), true},
        {with([](AutoplayOptions& o) { o.racers = 0; }), false},
        {with([](AutoplayOptions& o) { o.racers = 1; }), true},
        {with([](AutoplayOptions& o) { o.racers = 64; }), true},
        {with([](AutoplayOptions& o) { o.racers = 65; }), false},
        {with([](AutoplayOptions& o) { o.frameLimit = 0; }), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Autoplay::Validate(cases[i].options).empty(), cases[i].ok) << "case " << i;
}

TEST(AiAutoplay, TheSameSeedPlaysTheSameThreeRacesAndTheRecordAdvancesWithEachWin) {
    AutoplayOptions options;
    options.races = 3;
    options.racers = 2;
    options.seed = 20261223;
    options.frameLimit = 2400;  // level 1 takes the user about 2,000 frames; the others may be cut off
    std::vector<std::string> first, second;
    std::string saved;
    {
        FreshGame game;
        int code = -1;
        first = game.Run(options, &code);
        EXPECT_EQ(code, 0);
        // Has to be read inside this block, because FreshGame's destructor closes Prefs.
        saved = engine::Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY);
    }
    {
        FreshGame game;
        second = game.Run(options);
    }
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    // Follows the level each race should be on. If race 1 gets a place and races 2 and 3 are cut
    // off, the expected levels are 1, 2 and 2, and the save must then hold levelIndex 1, which
    // counts from zero, and totalLevelsCompleted 1.
    int level = 1, wins = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i]);
        EXPECT_EQ(WithoutWallTime(first[i]), WithoutWallTime(second[i]));
        std::smatch m;
        // Stops the test on a mismatch, since the groups would be empty and stoi throws on an
        // empty string.
        ASSERT_TRUE(std::regex_match(first[i], m, kLine));
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
        EXPECT_EQ(std::stoi(m[2]), level);  // a win moves on to the next level, a cut-off race is played again
        EXPECT_NE(m[4].str().find("You:"), std::string::npos);
        EXPECT_LE(std::stoi(m[5]), options.frameLimit);
        if (m[3] != "-") {
            ++level;
            ++wins;
        }
    }
    // Without at least one win the checks on the saved record would only confirm a starting state.
    EXPECT_GE(wins, 1);
    EXPECT_NE(saved.find("\"levelIndex\":" + std::to_string(level - 1)), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"totalLevelsCompleted\":" + std::to_string(wins)), std::string::npos) << saved;
}

TEST(AiAutoplay, FiftyRacesInOneProcessHoldNoMoreObjectsComponentsOrTasks) {
    FreshGame game;
    test::LogCapture log;
    AutoplayOptions options;
    options.races = 50;
    options.racers = 2;
    options.level = 3;
    options.frameLimit = 600;  // cut off early: every race is level 3 again, so the scenes compare
    // Driven directly and not through Run, so the engine can be counted between races.
    Autoplay autoplay(*game.engine, options);
    struct Held { std::size_t objects, components, tasks; };
    std::vector<Held> held;
    std::vector<std::string> lines;
    for (int race = 0; race < options.races; ++race) {
        ASSERT_TRUE(autoplay.ReachStartScreen());
        // Sampled at the start screen before each race, so every sample is taken at the same point
        // of the cycle. Entry 0 is therefore the scene from before any race was run.
        held.push_back({game.engine->ObjectCount(), game.engine->ComponentCount(), game.engine->tasks().RunningCount()});
        const std::optional<AutoplayRaceResult> result = autoplay.PlayRace();
        ASSERT_TRUE(result);
        lines.push_back(result->Line());
    }
    // Opponents wear random character models of different sizes, so the counts wander a little
    // from race to race; a leak shows as a climb. The first scene after the boot may differ.
    const auto most = [&](std::size_t from, std::size_t to, auto field) {
        std::size_t m = 0;
        for (std::size_t i = from; i < to; ++i) m = std::max(m, held[i].*field);
        return m;
    };
    for (auto field : {&Held::objects, &Held::components, &Held::tasks}) {
        EXPECT_LE(most(25, 50, field), most(1, 25, field));
        EXPECT_LE(held.back().*field, most(1, 25, field));
    }
    // A cut-off race has no place, lists everyone as not arrived and says who was stuck where.
    EXPECT_EQ(WithoutWallTime(lines.back()).substr(0, 28), "race=50 level=3 place=- fini");
    EXPECT_NE(lines.back().find("You:-"), std::string::npos) << lines.back();
    EXPECT_NE(log.IndexOf("Autoplay: race 50 (level 3): You stuck after 600 frames at ("), -1);
    // Held in place or only slow: the line says how far the racer got lately.
    const int you = log.IndexOf("Autoplay: race 50 (level 3): You stuck after 600 frames at (");
    // IndexOf gives -1 when nothing matches, which would turn into a huge index in the cast below.
    ASSERT_NE(you, -1);
    const std::string& line = log.lines[static_cast<std::size_t>(you)];
    EXPECT_NE(line.find(" units in the last 9 s"), std::string::npos) << line;
}

namespace {

// Six seeds are played and both answers must turn up among them, so neither branch goes untested.
// A taken offer leaves two racers in the race, a declined one four.
TEST(AiAutoplay, TheVipOfferIsTakenOrDeclinedByTheSeedAndTheRaceIsRunEitherWay) {
    constexpr int kVipLevel = 10;  // the first VIP level of the shipped reward schedule
    PlaceholderAds::resolveAtOnce = true;  // as the program's headless runs have it
    bool taken = false, declined = false;
    for (unsigned long long seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // A new capture for each seed, so an answer logged under an earlier seed can't count for
        // this one.
        test::LogCapture log;
        AutoplayOptions options;
        options.level = kVipLevel;
        options.seed = seed;
        FreshGame game;
        int code = -1;
        const std::vector<std::string> lines = game.Run(options, &code);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(lines.size(), 1u);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, kLine)) << lines[0];
        const std::string finish = m[4];
        // Entries are separated by commas, so "You:1990,Ann:-" has one comma and two racers.
        const long racers = std::count(finish.begin(), finish.end(), ',') + 1;
        const bool took = log.Has("Autoplay: VIP offer taken");
        // Without this check a race that never made the offer would pass for a declined one.
        ASSERT_TRUE(took || log.Has("Autoplay: VIP offer declined")) << "the offer was answered";
        EXPECT_EQ(racers, took ? 2 : 4) << lines[0];
        EXPECT_NE(m[3], "-") << "the user arrived";
        (took ? taken : declined) = true;
    }
    // The flag is static and would otherwise carry over into later tests.
    PlaceholderAds::resolveAtOnce = false;
    EXPECT_TRUE(taken);
    EXPECT_TRUE(declined);
}

// A headless race must not hang on the machine's network: the VIP race's location lookup goes
// nowhere (no request, no network library opened) and the city comes from the seed, twice alike.
TEST(AiAutoplay, AVipRaceSendsNoWebRequestAndPlaysTheSameEveryRun) {
    constexpr int kVipLevel = 10;
    PlaceholderAds::resolveAtOnce = true;
    // The client is shared by the process and may have sent requests before, so the test compares
    // the count before and after and doesn't expect zero.
    const std::size_t sentBefore = engine::HttpClient::Shared().SentCount();
    std::vector<std::string> runs[2];
    for (auto& lines : runs) {
        test::LogCapture log;
        AutoplayOptions options;
        options.level = kVipLevel;
        options.seed = 3;
        FreshGame game;
        for (const std::string& line : game.Run(options)) lines.push_back(WithoutWallTime(line));
        EXPECT_TRUE(log.Has("Autoplay: VIP offer taken") || log.Has("Autoplay: VIP offer declined")) << "a VIP race";
    }
    PlaceholderAds::resolveAtOnce = false;
    EXPECT_EQ(engine::HttpClient::Shared().SentCount(), sentBefore);
    ASSERT_EQ(runs[0].size(), 1u);
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_FALSE(engine::WebRequest::Offline()) << "the run hands the network back";
}

}  // namespace

TEST(AiAutoplay, EachUserSkillPlaysTheSameRacesUnderASeedAndPlaysThemDifferently) {
    std::vector<std::vector<std::string>> bySkill;
    // The empty optional comes first and stands for the user being driven like a computer racer.
    for (const std::optional<UserSkill> skill : {std::optional<UserSkill>(), std::optional(UserSkill::Novice),
                                                 std::optional(UserSkill::Casual), std::optional(UserSkill::Expert)}) {
        SCOPED_TRACE(skill ? std::string(UserSkillName(*skill)) : std::string("computer"));
        AutoplayOptions options;
        options.level = 2;
        options.seed = 11;
        options.userSkill = skill;
        std::vector<std::string> runs[2];
        for (auto& lines : runs) {
            FreshGame game;
            for (const std::string& line : game.Run(options)) lines.push_back(WithoutWallTime(line));
        }
        ASSERT_EQ(runs[0].size(), 1u);
        EXPECT_EQ(runs[0], runs[1]);
        EXPECT_FALSE(PlayerHooks::userSkill) << "the run hands the skill back";
        bySkill.push_back(runs[0]);
    }
    // Compares each pair once, six for the four settings. If two of them printed the same line,
    // the skill would have made no difference to the race.
    for (std::size_t a = 0; a < bySkill.size(); ++a)
        for (std::size_t b = a + 1; b < bySkill.size(); ++b) EXPECT_NE(bySkill[a], bySkill[b]) << a << " and " << b;
}

// Matching is exact: a capital letter or a trailing space is enough to be refused, and so is the
// empty string. The last loop checks that each name UserSkillName gives reads back as the same
// skill.
TEST(AiAutoplay, UserSkillsReadOnlyTheirThreeNames) {
    EXPECT_EQ(ParseUserSkill("novice"), UserSkill::Novice);
    EXPECT_EQ(ParseUserSkill("casual"), UserSkill::Casual);
    EXPECT_EQ(ParseUserSkill("expert"), UserSkill::Expert);
    for (const char* bad : {"", "Novice", "pro", "expert "}) EXPECT_FALSE(ParseUserSkill(bad)) << bad;
    for (const UserSkill s : {UserSkill::Novice, UserSkill::Casual, UserSkill::Expert}) EXPECT_EQ(ParseUserSkill(UserSkillName(s)), s);
}
