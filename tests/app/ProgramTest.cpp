// The program itself, run as a user would: exit codes, messages and what it leaves on disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/StoredPreference.h"
#include "game/common/GameVersion.h"
#include "tests/fixtures/game/GameFixture.h"
#include "tests/net/LocalHttpServer.h"

// POSIX leaves this declaration to the program. It is handed to the child unchanged, so the child
// runs with the test's own environment, including any sanitizer options.
extern char** environ;

namespace {

using engine::StoredPreference;
using kitrace::test::TempDir;
namespace fs = std::filesystem;

// The code stays -1 when the program could not be started or was ended by a signal, so a crash
// never matches an exit code expected below.
struct ProgramRun {
    int code = -1;
    std::string out, err;
};

/// Runs the built program with args (no shell in between), output captured in files of dir.
ProgramRun RunKitrace(const TempDir& dir, const std::vector<std::string>& args) {
    // The first word is both the path to start and the child's own argv[0].
    std::vector<std::string> argv{KITRACE_BINARY_DIR "/app/kitrace"};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers reach into the strings of argv, so argv must be complete before they are
    // taken: growing it later could move the strings. The closing null marks the end of the list
    // for the child.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // Both names are the same for every run in one folder. O_TRUNC empties the files each time, so
    // a later run's output does not mix with an earlier one's, which lives on only in its
    // ProgramRun.
    const std::string outFile = dir.File("stdout.txt"), errFile = dir.File("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, and takes the path as given
    // without searching PATH. The actions are destroyed before the result is looked at, so a
    // failed start releases them too.
    const int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    // The wait comes before the files are read, since until the child has ended its output may be
    // incomplete.
    waitpid(pid, &status, 0);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An empty file makes the insertion set the stream's fail bit, but str() still returns the
    // empty text, so silence reads as "".
    auto slurp = [](const std::string& f) {
        std::stringstream s;
        s << std::ifstream(f).rdbuf();
        return s.str();
    };
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
}

TEST(Program, BadPathsOnTheCommandLineEndTheRunBeforeAnyWindow) {
    TempDir dir;
    const std::string data = dir.File("data");
    struct Case { std::vector<std::string> args; const char* names; };
    const Case cases[] = {
        {{"--script", dir.path().string()}, "--script"},
        {{"--screenshot", dir.File("missing/shot.png"), "--frames", "2"}, "--screenshot"},
        {{"--headless", "--frames", "2", "--script", dir.path().string()}, "--script"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--data-dir", data};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = RunKitrace(dir, args);
        // Code 2 marks a request that is refused, here as for an unshipped language or a bad
        // location config below. A missing preference gives 1 instead.
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir.File("missing"))) << "the screenshot folder is not made for it";
    }
}

TEST(Program, PrintPrefNeverMakesADataFolderOrStore) {
    TempDir dir;
    // The path is two folders deep, so checking that the outer one is absent also rules out the
    // inner one.
    const std::string data = dir.File("never-used/kitrace");
    ProgramRun run = RunKitrace(dir, {"--data-dir", data, "--print-pref", "levelIndex"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no preference \"levelIndex\""), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("never-used")));

    // With a store: values of both kinds print, a missing key is exit 1, and the look-up leaves
    // the store's folder as it was.
    ASSERT_EQ(RunKitrace(dir, {"--data-dir", data, "--set-pref", "levelIndex=7"}).code, 0);
    // The value holds a space and arrives whole because no shell splits the arguments.
    ASSERT_EQ(RunKitrace(dir, {"--data-dir", data, "--set-pref", "playerName=Ann Lee"}).code, 0);
    // The listing is taken after both writes and before the look-ups, including the one for a
    // missing key, so a file left behind by any of them shows up as a difference.
    std::vector<std::string> before;
    for (auto& e : fs::directory_iterator(data)) before.push_back(e.path().filename().string());
    run = RunKitrace(dir, {"--data-dir", data, "--print-pref", "levelIndex"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "7\n");
    run = RunKitrace(dir, {"--data-dir", data, "--print-pref", "playerName"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Ann Lee\n");
    EXPECT_EQ(RunKitrace(dir, {"--data-dir", data, "--print-pref", "nothing"}).code, 1);
    std::vector<std::string> after;
    for (auto& e : fs::directory_iterator(data)) after.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(Program, ReadingAPreferenceLeavesADamagedStoreWhereItIs) {
    TempDir dir;
    const std::string store = dir.File("prefs.db");
    std::ofstream(store) << "this is not a database, and it is long enough to fill a header of one hundred bytes "
                            "......................................";
    // This calls the reader directly in the test's process, without starting the program.
    const auto pref = StoredPreference::Read(store, "levelIndex");
    EXPECT_EQ(pref.status, StoredPreference::Status::Unreadable);
    EXPECT_NE(pref.text.find(store), std::string::npos) << pref.text;
    EXPECT_TRUE(fs::exists(store));
    std::vector<std::string> files;
    for (auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
    // An exact list also catches a renamed copy or a side file left next to the store.
    EXPECT_EQ(files, std::vector<std::string>{"prefs.db"});
    // A store that does not exist has its own status, so callers can tell it from a damaged one.
    EXPECT_EQ(StoredPreference::Read(dir.File("none.db"), "levelIndex").status, StoredPreference::Status::NoStore);
}

}  // namespace

TEST(Program, VersionPrintsTheVersionLineAndTouchesNothing) {
    TempDir dir;
    const ProgramRun run = RunKitrace(dir, {"--version", "--data-dir", dir.File("data")});
    EXPECT_EQ(run.code, 0) << run.err;
    // With a start position of 0, rfind can match only at the beginning, so this is a "starts
    // with" test.
    EXPECT_EQ(run.out.rfind("kitrace 0.", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" - "), std::string::npos) << run.out;  // build number, commit and branch follow
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

TEST(Program, LangPicksAShippedLanguageAndNamesThemForAnother) {
    TempDir dir;
    // "xx" has the accepted form of two lower-case letters, so this refusal rests on the list of
    // shipped languages and not on the spelling.
    const ProgramRun bad = RunKitrace(dir, {"--lang", "xx", "--headless", "--frames", "1", "--data-dir", dir.File("data")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--lang xx: the game has no texts in that language; it has en, de, es, fr, pt"), std::string::npos) << bad.err;
    const ProgramRun good = RunKitrace(dir, {"--lang", "fr", "--headless", "--frames", "400", "--data-dir", dir.File("data")});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_NE(good.err.find("LocalizationController: language fr (asked for fr)"), std::string::npos) << good.err;
}

TEST(Program, CommandsRunAfterStartUpAndARefusedOneSaysWhy) {
    TempDir dir;
    const ProgramRun run = RunKitrace(dir, {"--headless", "--frames", "600", "--data-dir", dir.File("data"), "--command",
                                            "SetResolutionType fourFive", "--command", "SetResolutionType square",
                                            "--command", "NoSuchCommand 1"});
    // Neither the refused command nor the unknown one changes the exit code; they are reported in
    // the error output and the run goes on.
    EXPECT_EQ(run.code, 0) << run.err;
    const auto good = run.err.find("--command \"SetResolutionType fourFive\": done");
    const auto refused = run.err.find("--command \"SetResolutionType square\": SetResolutionType: \"square\" is not a resolution type");
    const auto unknown = run.err.find("--command \"NoSuchCommand 1\": Unknown command \"NoSuchCommand\"");
    // These must stop the test when a message is missing: npos is the largest value, so a missing
    // later message would pass the order checks below.
    ASSERT_NE(good, std::string::npos) << run.err;
    ASSERT_NE(refused, std::string::npos) << run.err;
    ASSERT_NE(unknown, std::string::npos) << run.err;
    EXPECT_LT(good, refused);
    EXPECT_LT(refused, unknown);
    EXPECT_LT(run.err.find("Game scene started"), good) << "commands wait for the start-up";
}

TEST(Program, ExportEventsAfterThreeRacesShowsEachRacesProgressionCheckpointsAndAds) {
    TempDir dir;
    const std::string data = dir.File("data");
    // This run fills the data folder that the two exports below read, so the test stops here if it
    // fails.
    ProgramRun run = RunKitrace(dir, {"--headless", "--autoplay", "--races", "3", "--seed", "4", "--data-dir", data});
    ASSERT_EQ(run.code, 0) << run.err;
    std::stringstream gameLog;
    gameLog << std::ifstream(data + "/kitrace.log").rdbuf();
    EXPECT_EQ(gameLog.str().find("audio:"), std::string::npos) << "a headless run never opens the audio system";
    // Reading leaves the store as it is; writing onto the store itself is refused.
    run = RunKitrace(dir, {"--data-dir", data, "--export-events", data + "/analytics.db"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("is the store itself"), std::string::npos) << run.err;
    const std::string file = dir.File("events.jsonl");
    run = RunKitrace(dir, {"--data-dir", data, "--export-events", file});
    ASSERT_EQ(run.code, 0) << run.err;

    std::vector<std::string> lines;  // "channel kind name value"
    std::ifstream in(file);
    // Starting from 0 means the first id must be 1, and each later one exactly one higher, with no
    // gap or repeat.
    long long lastId = 0;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        EXPECT_EQ(e["id"].get<long long>(), lastId + 1) << "in the order sent";
        lastId = e["id"].get<long long>();
        // An event without a value ends after its name, with no trailing space, so the lines
        // searched for below must be written the same way.
        lines.push_back(e["channel"].get<std::string>() + " " + e["kind"].get<std::string>() + " " + e["name"].get<std::string>() +
                        (e["value"].is_null() ? "" : " " + e["value"].get<std::string>()));
    }
    EXPECT_NE(run.out.find("exported " + std::to_string(lines.size()) + " event(s)"), std::string::npos) << run.out;
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    // This gives the first occurrence, or the size of the list when the line is absent. The loop
    // therefore asserts that the start and completion lines exist before comparing positions with
    // them.
    auto index = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Four zeros in front give the five-digit form for the one-digit levels used here: level 3
        // becomes "00003".
        const std::string n = std::to_string(level), l5 = "0000" + n;
        // The version is part of the event name and is asked from the game's own code, so a new
        // version number needs no change here.
        const std::string started = "analytics progression Start:" + std::string(kitrace::ApplicationVersion()) + ":" + l5;
        const std::string completed = "analytics progression Complete:" + std::string(kitrace::ApplicationVersion()) + ":" + l5;
        ASSERT_TRUE(has(started));
        ASSERT_TRUE(has(completed));
        EXPECT_LT(index("kit design Stage:finish " + n + ":01_StartView"), index(started));
        EXPECT_LT(index(started), index("kit design Stage:enter " + n));
        EXPECT_LT(index("analytics design FirstTimeReachedCheckpoint:" + l5 + ":02_Assemble_Start"), index(completed));
        EXPECT_LT(index("analytics design FirstTimeReachedCheckpoint:" + l5 + ":03_Assemble_End"), index(completed));
        // The goal checkpoint is sent after the completion, unlike the two assembly checkpoints,
        // which come before it.
        EXPECT_GT(index("analytics design FirstTimeReachedCheckpoint:" + l5 + ":06_Goal"), index(completed));
        EXPECT_TRUE(has("kit design Stage:success " + n));
        EXPECT_TRUE(has("kit design Stage:finish " + n + "_PositionInRace:1"));
        EXPECT_TRUE(has("analytics design RewardedVideoUnique:Load:DOUBLE_REWARD:0000" + n));
        EXPECT_TRUE(has("analytics design RewardedVideoUnique:Load:START_SCREEN_BOOST:0000" + n));
    }
    EXPECT_TRUE(has("kit design Ad:impression DOUBLE_REWARD"));
    EXPECT_TRUE(has("analytics design TotalLevelsCompleted:00003"));
    // Counting instead of searching makes a doubled event fail as well: three races must give
    // exactly three.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "kit attribution game_finish"), 3);
}

namespace {

TEST(Program, LookupLocationPrintsThePlaceAndWhereItCameFrom) {
    kitrace::test::LocalHttpServer server;
    // The answer ends in a line break that the next path lacks, so the program has to strip it
    // before building the second request.
    server.Answer("/ip", {200, "198.51.100.20\n", 0});
    server.Answer("/198.51.100.20/json/", {200, R"({"city":"Lyon","country_name":"France"})", 0});
    // The query string is part of the key, so the coordinates must be sent with exactly these
    // digits, latitude first.
    server.Answer("/maps/api/geocode/xml?latlng=-33.8688,151.2093&sensor=true",
                  {200, "<GeocodeResponse><status>OK</status><result><address_component><long_name>Sydney</long_name>"
                        "<type>administrative_area_level_3</type></address_component><address_component>"
                        "<long_name>Australia</long_name><type>country</type></address_component></result></GeocodeResponse>", 0});
    TempDir dir;
    const std::string services = "\"ipEchoUrl\":\"" + server.Url("/ip") + "\",\"ipGeoBase\":\"" + server.Base() +
                                 "\",\"geocodeBase\":\"" + server.Base() + "\"";
    struct Case { std::string config; std::string out; };
    // The first two cases follow each source to its answer: the echoed address leads to Lyon, the
    // coordinates lead to Sydney. The last two fall back to the default, once because permission
    // is denied and once because the echo path has no answer set up.
    const std::vector<Case> cases = {
        {"{\"source\":\"ip\"," + services + "}", "city=Lyon country=France source=ip\n"},
        {"{\"source\":\"gps\",\"latitude\":-33.8688,\"longitude\":151.2093," + services + "}",
         "city=Sydney country=Australia source=gps\n"},
        {"{\"source\":\"gps\",\"permission\":false," + services + "}", "source=default\n"},
        {"{\"source\":\"ip\",\"ipEchoUrl\":\"" + server.Url("/nothing") + "\"}", "source=default\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // Each pass overwrites the same file, and the unnamed stream closes it before the program
        // starts to read.
        std::ofstream(dir.File("loc.json")) << c.config;
        const ProgramRun run = RunKitrace(dir, {"--lookup-location", "--location-config", dir.File("loc.json")});
        // A look-up that falls back to the default still exits with 0; a faulty config, tested at
        // the end, does not.
        EXPECT_EQ(run.code, 0) << run.err;
        // Without this stop, a shorter output would make the unsigned subtraction below wrap
        // around, and substr would throw.
        ASSERT_GE(run.out.size(), c.out.size());
        // The end of the output is compared, which leaves room for other text before it. For the
        // default cases the expected text is just the source, so the country is looked up
        // separately.
        EXPECT_EQ(run.out.substr(run.out.size() - c.out.size()), c.out);
        if (c.out == "source=default\n") EXPECT_NE(run.out.find("country=United States"), std::string::npos) << run.out;
    }
    // The base has a scheme and a host but no port, so the config is refused by file and field
    // before it can count as a failed look-up.
    std::ofstream(dir.File("loc.json")) << R"({"ipGeoBase":"http://198.51.100.1"})";
    const ProgramRun bad = RunKitrace(dir, {"--lookup-location", "--location-config", dir.File("loc.json")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("loc.json: at /ipGeoBase: expected scheme, host and port"), std::string::npos) << bad.err;
}

}  // namespace
