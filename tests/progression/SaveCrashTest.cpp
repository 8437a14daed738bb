// The game killed at every store write of a short autoplay run: each restart must find a store
// that opens cleanly and a record that is exactly what the last committed write left.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/Autoplay.h"
#include "tests/fixtures/game/GameFixture.h"

using engine::Prefs;
using kitrace::PersistableState;
using kitrace::PersistableStateController;

namespace {

constexpr int kKilled = 42;    ///< the child ended itself inside the hook
constexpr int kFinished = 43;  ///< the child played every race without reaching its kill point
constexpr int kFailed = 44;    ///< the autoplay run itself failed

/// Where the child ends itself: the write with this number (0-based, in the order of the run),
/// before or after its commit. A negative write never kills: the run only logs its writes.
struct KillPoint {
    int write = -1;
    Prefs::WriteStage stage = Prefs::WriteStage::Uncommitted;
};

// The hook is a plain function, so the child's plan lives here; each child sets it once.
KillPoint gKill;
int gWrites = 0;
int gLogFd = -1;

void WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    if (gLogFd >= 0 && ::write(gLogFd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(kFailed);
}

void KillingHook(Prefs::WriteStage stage, const std::string& key) {
    const int write = stage == Prefs::WriteStage::Uncommitted ? gWrites : gWrites - 1;
    if (stage == Prefs::WriteStage::Uncommitted) ++gWrites;
    if (write == gKill.write && stage == gKill.stage) _exit(kKilled);
    // The log names each committed write and the record the store holds after it.
    if (stage == Prefs::WriteStage::Committed)
        WriteLine(key + "\t" + Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY, "-"));
}

/// Plays `races` races on the store at path in a child process; returns its exit code.
int RunChild(const std::string& path, int races, KillPoint kill, const std::string& logPath) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        gKill = kill;
        gWrites = 0;
        gLogFd = logPath.empty() ? -1 : ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::FILE* quiet = std::fopen("/dev/null", "w");
        if (!Prefs::Open(path) || !quiet) _exit(kFailed);
        Prefs::SetWriteHook(&KillingHook);
        engine::Assets::ClearCache();
        kitrace::test::ResetGameStatics();
        int rc = 1;
        {
            engine::Engine engine;
            engine.scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
            kitrace::AutoplayOptions options;
            options.races = races;
            options.racers = 2;
            options.seed = 7;
            rc = kitrace::RunAutoplay(engine, options, quiet);
        }
        _exit(rc == 0 ? kFinished : kFailed);  // no exit handlers: a killed game runs none either
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// One committed write of the logging run.
struct Write {
    std::string key;
    std::string record;  ///< the stored record right after it
};

std::vector<Write> ReadLog(const std::string& path) {
    std::vector<Write> writes;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        writes.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return writes;
}

/// A player a little way in, so a record lost or reset to its defaults shows.
const std::string kSeed = R"({"playerName":"Mara","levelIndex":0,"coins":1234,"unlockedColors":["red"],"totalLevelsCompleted":0})";

/// A store at path that holds the seed record, as a game closed normally left it.
void Seed(const std::string& path) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetString(PersistableStateController::PERSISTABLE_STATE_KEY, kSeed);
    Prefs::Close();
}

int IntField(const std::string& record, const std::string& key) {
    const auto at = record.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::stoi(record.substr(at + key.size() + 3));
}

}  // namespace

TEST(SaveCrash, EveryWriteOfARunCanBeKilledBeforeOrAfterItsCommit) {
    constexpr int kRaces = 2;
    kitrace::test::TempDir dir;
    const std::string logPath = dir.File("writes.log");

    // A run without a kill numbers the writes and logs what each one left in the store.
    Seed(dir.File("full/prefs.db"));
    ASSERT_EQ(RunChild(dir.File("full/prefs.db"), kRaces, {}, logPath), kFinished);
    const std::vector<Write> writes = ReadLog(logPath);
    std::ostringstream listing;
    // Writes that move the progress; the analytics counters and checkpoints save in between.
    int recordWrites = 0;
    auto progress = [](const std::string& r) {
        return std::vector<int>{IntField(r, "levelIndex"), IntField(r, "totalLevelsCompleted"), IntField(r, "coins"),
                                IntField(r, "oneTimeOffersShown")};
    };
    std::vector<int> previous{0, 0, 1234, 0};  // the seed's, with the offer count's default
    for (std::size_t i = 0; i < writes.size(); ++i) {
        listing << i << ": " << writes[i].key << "\n";
        if (writes[i].key != PersistableStateController::PERSISTABLE_STATE_KEY) continue;
        if (progress(writes[i].record) != previous) {
            ++recordWrites;
            listing << "   moves the progress\n";
        }
        previous = progress(writes[i].record);
    }
    std::printf("store writes of a %d-race run:\n%s", kRaces, listing.str().c_str());
    ASSERT_FALSE(writes.empty());
    const std::string& last = writes.back().record;
    ASSERT_EQ(IntField(last, "totalLevelsCompleted"), kRaces) << last;  // both races were won
    // Per win: the counters, then the coins; level 2 is an offer level, whose screen saves its mark too.
    EXPECT_EQ(recordWrites, 2 * kRaces + 1) << listing.str();

    for (int w = 0; w < static_cast<int>(writes.size()); ++w) {
        for (const Prefs::WriteStage stage : {Prefs::WriteStage::Uncommitted, Prefs::WriteStage::Committed}) {
            const bool committed = stage == Prefs::WriteStage::Committed;
            SCOPED_TRACE("killed at write " + std::to_string(w) + " (" + writes[w].key + ") " +
                         (committed ? "after" : "before") + " its commit");
            const std::string path = dir.File("kill-" + std::to_string(w) + (committed ? "-after" : "-before") + "/prefs.db");
            Seed(path);
            ASSERT_EQ(RunChild(path, kRaces, {w, stage}, ""), kKilled);

            // What the store must hold: the record of the last write that committed.
            const int lastCommitted = committed ? w : w - 1;
            const std::string expected = lastCommitted < 0 ? kSeed : writes[lastCommitted].record;

            kitrace::test::LogCapture log;
            std::string message;
            ASSERT_TRUE(Prefs::Open(path, &message));
            EXPECT_EQ(message, "");  // opened as it is: not damaged, not moved aside
            EXPECT_EQ(Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY, "-"), expected);
            PersistableStateController::Create();
            const PersistableState& state = *PersistableState::Instance();
            EXPECT_EQ(state.levelIndex, state.totalLevelsCompleted);  // the level moved with the count
            EXPECT_EQ(state.totalLevelsCompleted, IntField(expected, "totalLevelsCompleted"));
            EXPECT_EQ(state.coins, IntField(expected, "coins"));  // no coin committed is ever lost
            EXPECT_GE(state.coins, 1234);
            EXPECT_EQ(state.playerName, "Mara");
            EXPECT_EQ(state.unlockedColors, std::vector<std::string>{"red"});
            EXPECT_TRUE(Prefs::KeysWithPrefix(PersistableStateController::DAMAGED_STATE_PREFIX).empty());
            EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
            PersistableStateController::Reset();
            Prefs::Close();

            // And the game goes on from there: a race after the restart wins on top of the record.
            const int before = IntField(expected, "totalLevelsCompleted");
            ASSERT_EQ(RunChild(path, 1, {}, ""), kFinished);
            ASSERT_TRUE(Prefs::Open(path));
            const std::string after = Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY);
            EXPECT_EQ(IntField(after, "totalLevelsCompleted"), before + 1) << after;
            EXPECT_EQ(IntField(after, "levelIndex"), IntField(after, "totalLevelsCompleted")) << after;
            EXPECT_GT(IntField(after, "coins"), IntField(expected, "coins")) << after;  // the win paid on top
            Prefs::Close();
        }
    }
}
