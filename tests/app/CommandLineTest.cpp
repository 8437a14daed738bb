/*
 * Pins down which argument lists the parser accepts and how it words its refusals. The parser gets
 * the words after the program name and returns a result that tests false on refusal, with the
 * reason left in the error string. Refusals are kept in tables that pair a list with a fragment
 * its message must contain. Parsing settles the form and combination of options, while the disk is
 * looked at in a second step, CheckCommandLinePaths, which needs a result that has already parsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/CommandLine.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::ParseCommandLine;

TEST(AppCommandLine, AcceptsEveryFlagWithItsValue) {
    std::string error;
    auto c = ParseCommandLine({"--headless", "--frames", "120", "--data-dir", "/tmp/d", "--assets", "/a", "--seed", "7",
                               "--remote-config", "rc.json", "--size", "600x1000", "--screenshot", "s.png", "--shot-every", "30"},
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 120);
    EXPECT_EQ(c->dataDir, "/tmp/d");
    EXPECT_EQ(c->assetsDir, "/a");
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(c->remoteConfig, "rc.json");
    // The size is one word split at the x, width first: 600x1000 gives 600 and 1000. A lone 540 is
    // refused in the table of bad input.
    EXPECT_EQ(c->width, 600);
    EXPECT_EQ(c->height, 1000);
    EXPECT_EQ(c->screenshot, "s.png");
    EXPECT_EQ(c->shotEvery, 30);
    // The assignment inside the assertion replaces the earlier result, so the fields read after it
    // come from this call alone.
    ASSERT_TRUE(c = ParseCommandLine({"--lang", "pt"}, error)) << error;
    EXPECT_EQ(c->lang, "pt");
    // A window run can be watched played like a person, as the headless races measure it.
    ASSERT_TRUE(c = ParseCommandLine({"--autopilot", "--user-skill", "expert", "--level", "8"}, error)) << error;
    EXPECT_TRUE(c->autopilot);
    EXPECT_EQ(c->userSkill, "expert");
}

TEST(AppCommandLine, RejectsBadInputWithAMessageNamingIt) {
    struct Case { std::vector<std::string> args; const char* mentions; };
    // Three kinds of refusal are mixed here: unknown or incomplete flags, values out of range or
    // form, and flags that need or exclude another. A following flag is not taken as a value, so
    // "--frames --headless" lacks one, while "-5" is read as the value and named as bad.
    const Case cases[] = {
        {{"--fast"}, "--fast"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-5"}, "-5"},
        {{"--frames", "--headless"}, "needs a value"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--size", "540"}, "540"},
        {{"--set-pref", "novalue"}, "KEY=VALUE"},
        {{"--headless"}, "--frames"},
        {{"--autoplay", "--autopilot", "--races", "3"}, "--headless"},
        {{"--headless", "--autoplay", "--racers", "65"}, "65"},
        {{"--headless", "--autoplay", "--races", "0"}, "0"},
        {{"--screenshot", "s.png", "--shot-every", "0"}, "0"},
        {{"--shot-every", "10"}, "--screenshot"},
        {{"--tournament", "--seed", "3"}, "--autoplay"},
        {{"--headless", "--autoplay", "--tournament", "--racers", "8"}, "--racers"},
        {{"--lang", "DE"}, "\"DE\""},
        {{"--lang", "deu"}, "two-letter"},
        {{"--lang", "../"}, "two-letter"},
        {{"--lang"}, "needs a value"},
        {{"--headless", "--autoplay", "--user-skill", "pro"}, "pro"},
        {{"--user-skill", "novice"}, "--autoplay"},
        {{"--headless", "--autoplay", "--tournament", "--user-skill", "casual"}, "--tournament"},
    };
    for (const auto& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying the search.
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AppCommandLine, HelpListsEveryFlag) {
    const std::string usage = kitrace::UsageText();
    for (const char* flag : {"--autoplay", "--tournament", "--races", "--level", "--racers", "--user-skill", "--headless", "--frames", "--data-dir", "--assets", "--remote-config", "--screenshot", "--shot-every", "--script",
                             "--seed", "--print-pref", "--set-pref", "--export-events", "--validate-assets", "--lang", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(AppCommandLine, TournamentsAreAutoplayedWithTheRacesCountingWholeTournaments) {
    std::string error;
    auto c = ParseCommandLine({"--headless", "--autoplay", "--tournament", "--seed", "4", "--races", "2"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->tournament);
    // The number is kept as typed: 2 here stands for two tournaments, not two races.
    EXPECT_EQ(c->races, 2);
}

// The files the command line names are checked before anything starts, each error naming its option.
TEST(AppCommandLine, PathsAreCheckedBeforeTheRun) {
    kitrace::test::TempDir dir;
    const std::string script = dir.File("taps.txt");
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before its path is checked.
    std::ofstream(script) << "1 down 10 10\n";
    struct Case { std::vector<std::string> args; const char* mentions; };
    const Case bad[] = {
        {{"--script", dir.path().string()}, "--script"},
        {{"--script", dir.File("missing.txt")}, "--script"},
        {{"--screenshot", dir.File("no/such/folder/s.png")}, "--screenshot"},
        {{"--screenshot", dir.path().string()}, "--screenshot"},
        {{"--export-events", dir.File("no/such/folder/e.jsonl")}, "--export-events"},
        {{"--export-events", dir.path().string()}, "--export-events"},
    };
    for (const auto& c : bad) {
        std::string error;
        const auto cl = ParseCommandLine(c.args, error);
        // Parsing must succeed even for these paths. That shows the refusal below comes from the
        // path check and not from the parser.
        ASSERT_TRUE(cl) << error;
        EXPECT_FALSE(kitrace::CheckCommandLinePaths(*cl, error)) << c.args[1];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find(c.args[1]), std::string::npos) << error;
    }
    // An output file need not exist yet, but its folder must. A bare file name has no folder part
    // and counts as the working folder, and an empty list has no paths to fail on.
    for (const std::vector<std::string>& good : {std::vector<std::string>{"--script", script, "--screenshot", dir.File("s.png")},
                                                 std::vector<std::string>{"--screenshot", "in-the-working-folder.png"},
                                                 std::vector<std::string>{"--headless", "--export-events", dir.File("e.jsonl")},
                                                 std::vector<std::string>{}}) {
        std::string error;
        const auto cl = ParseCommandLine(good, error);
        ASSERT_TRUE(cl) << error;
        EXPECT_TRUE(kitrace::CheckCommandLinePaths(*cl, error)) << error;
    }
}

TEST(AppCommandLine, TakesEachCommandInOrderAndTheVersionFlag) {
    std::string error;
    auto c = ParseCommandLine({"--headless", "--frames", "60", "--command", "SetResolutionType fourFive", "--version", "--command",
                               "ShowAdSettings"},
                              error);
    ASSERT_TRUE(c) << error;
    // A repeated --command adds to the list instead of replacing it, and other flags in between do
    // not disturb the order.
    EXPECT_EQ(c->commands, (std::vector<std::string>{"SetResolutionType fourFive", "ShowAdSettings"}));
    EXPECT_TRUE(c->version);
    // An empty word counts as a missing value, just like the end of the list or a following flag.
    // The first entry spells out its type because the loop deduces the element type from it.
    for (const auto& args : {std::vector<std::string>{"--command"}, {"--command", ""}, {"--command", "--headless"}}) {
        EXPECT_FALSE(ParseCommandLine(args, error));
        EXPECT_EQ(error, "--command needs a value");
    }
}
