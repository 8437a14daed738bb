// What the game reports: checkpoints across retries and levels, the saved video counters, the
// number formats.
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentLevelDatabase.h"
#include "game/modules/Analytics/AnalyticsStore.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/monetisation/EventLogger.h"
#include "game/monetisation/EventVideoLogger.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using OstraModules::Analytics::AnalyticsEvent;
using OstraModules::Analytics::AnalyticsStore;

namespace {

// Collects what the loggers send to the analytics store, on top of a freshly created saved state.
class AnalyticsEvents : public test::GameFixture {
protected:
    AnalyticsEvents() {
        PersistableStateController::Create();
        observer_ = AnalyticsStore::AddObserver([this](const AnalyticsEvent& e) {
            // Events on the "kit" channel carry their detail in the value, so it is joined on:
            // name "Stage:finish" with value "1:01_StartView" becomes
            // "Stage:finish=1:01_StartView". Other events are kept by name alone.
            sent.push_back(e.channel == "kit" ? e.name + "=" + e.value.value_or("") : e.name);
        });
    }
    ~AnalyticsEvents() override {
        // The observer captures this and would write into a destroyed vector if it stayed
        // registered.
        AnalyticsStore::RemoveObserver(observer_);
        EventCheckpointLogger::Instance = nullptr;
        EventVideoLogger::Instance = nullptr;
        TournamentController::Instance = nullptr;
    }
    /// A fresh logger, as each load of the game scene makes one.
    EventCheckpointLogger* LoadScene() {
        return engine::SceneObject::Create("EventLoggers")->AddComponent<EventCheckpointLogger>();
    }
    // Empties the list as it returns it, so each comparison sees just the events sent since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(sent, {}); }

    std::vector<std::string> sent;

private:
    int observer_ = 0;
};

}  // namespace

// A checkpoint's number is its place in the current attempt, not a fixed number for its id. After
// the first attempt the saved furthest point is 3; the retry passes 1, 2 and 3 in silence and
// reports its fourth call, Assemble_Start again, as 04. Levels are stored from 0 and reported from
// 1, so index 11 appears as 00012.
TEST_F(AnalyticsEvents, CheckpointsAreReportedOnlyBeyondTheFurthestReachedInTheLevel) {
    PersistableState& state = *PersistableState::Instance();
    struct Attempt {
        int levelIndex;
        std::vector<std::string> checkpoints;
        std::vector<std::string> expected;
    };
    const std::vector<Attempt> attempts = {
        {0, {"StartView", "Assemble_Start", "Assemble_End"},
         {"FirstTimeReachedCheckpoint:00001:01_StartView", "Stage:finish=1:01_StartView",
          "FirstTimeReachedCheckpoint:00001:02_Assemble_Start", "Stage:finish=1:02_Assemble_Start",
          "FirstTimeReachedCheckpoint:00001:03_Assemble_End", "Stage:finish=1:03_Assemble_End"}},
        // A retry: only the first point past the furthest one reached before is new.
        {0, {"StartView", "Assemble_Start", "Assemble_End", "Assemble_Start"},
         {"FirstTimeReachedCheckpoint:00001:04_Assemble_Start", "Stage:finish=1:04_Assemble_Start"}},
        {0, {"StartView"}, {}},
        // Level 12 begins afresh at 01, whatever was reached in level 1.
        {11, {"StartView", "Assemble_Start"},
         {"FirstTimeReachedCheckpoint:00012:01_StartView", "Stage:finish=12:01_StartView",
          "FirstTimeReachedCheckpoint:00012:02_Assemble_Start", "Stage:finish=12:02_Assemble_Start"}},
    };
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE("attempt " + std::to_string(i + 1));
        state.levelIndex = attempts[i].levelIndex;
        // The new logger counts from the start again, while the furthest point lives in the saved
        // state; that split is what makes a retry quiet.
        EventCheckpointLogger* logger = LoadScene();
        for (const std::string& id : attempts[i].checkpoints) logger->LogCheckpoint(id);
        EXPECT_EQ(Take(), attempts[i].expected);
    }
    // The furthest point is saved: a restart of the app does not report it again.
    EXPECT_EQ(state.currentCheckPointLevelIndex, 11);
    EXPECT_EQ(state.currentCheckPointIndex, 2);
    // Dropping the state and creating it again stands for an app restart: what is known afterwards
    // must come from the saved record.
    PersistableStateController::Reset();
    PersistableStateController::Create();
    // Asks for the instance anew, since the reference taken at the top belongs to the state from
    // before the reset.
    PersistableState::Instance()->levelIndex = 11;
    EventCheckpointLogger* logger = LoadScene();
    logger->LogCheckpoint("StartView");
    logger->LogCheckpoint("Assemble_Start");
    logger->LogCheckpoint("Assemble_End");
    EXPECT_EQ(Take(), (std::vector<std::string>{"FirstTimeReachedCheckpoint:00012:03_Assemble_End", "Stage:finish=12:03_Assemble_End"}));
}

TEST_F(AnalyticsEvents, ATournamentReportsNoCheckpoints) {
    TournamentController* tournament =
        TournamentController::Create(engine::Assets::Load<TournamentLevelDatabase>("data/TournamentLevelDatabase"));
    tournament->IsPlayingTournament = true;
    EventCheckpointLogger* logger = LoadScene();
    logger->LogCheckpoint("Assemble_Start");
    EXPECT_TRUE(Take().empty());
    // The point is not even counted, so a tournament leaves the progress of the normal levels
    // untouched.
    EXPECT_EQ(logger->checkPointIndex, 0);
    EXPECT_EQ(PersistableState::Instance()->currentCheckPointIndex, 0);
}

// Each call sends two events: one plain, and one with a running count kept for that pair of
// placement and step. Two loads for VIP give 00001 and 00002, while its first Ready and the first
// load for SHOP_REWARD each start at 00001.
TEST_F(AnalyticsEvents, EachVideoStepCountsPerPlacementInTheSavedRecord) {
    auto* videos = engine::SceneObject::Create("EventLoggers")->AddComponent<EventVideoLogger>();
    videos->LogRewardedVideoLoad("VIP");
    videos->LogRewardedVideoLoad("VIP");
    videos->LogRewardedVideoReady("VIP");
    videos->LogRewardedVideoLoad("SHOP_REWARD");
    videos->LogRewardedVideoSkipped("VIP");
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          "RewardedVideo:Load:VIP", "RewardedVideoUnique:Load:VIP:00001",
                          "RewardedVideo:Load:VIP", "RewardedVideoUnique:Load:VIP:00002",
                          "RewardedVideo:Ready:VIP", "RewardedVideoUnique:Ready:VIP:00001",
                          "RewardedVideo:Load:SHOP_REWARD", "RewardedVideoUnique:Load:SHOP_REWARD:00001",
                          "RewardedVideo:Skipped:VIP", "RewardedVideoUnique:Skipped:VIP:00001"}));
    // Saved at once, one record per placement and step; the next start goes on counting.
    PersistableStateController::Reset();
    PersistableStateController::Create();
    const PersistableState& state = *PersistableState::Instance();
    // Entries stand in the order in which the placements were first seen, which this comparison
    // relies on.
    EXPECT_EQ(state.rewardedVideosLoad, (std::vector<RewardedVideoEvent>{{"VIP", 2}, {"SHOP_REWARD", 1}}));
    EXPECT_EQ(state.rewardedVideosReady, (std::vector<RewardedVideoEvent>{{"VIP", 1}}));
    EXPECT_TRUE(state.rewardedVideosClicked.empty());
    // The logger dates from before the restart, yet goes on to 3, so it has to look up the current
    // state at each call and not hold on to the old one.
    videos->LogRewardedVideoLoad("VIP");
    EXPECT_EQ(Take().back(), "RewardedVideoUnique:Load:VIP:00003");
}

TEST_F(AnalyticsEvents, NumbersAreWrittenInPlainDigitsWhateverTheLocale) {
    // A locale that groups every digit, as some do, with a separator of its own.
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return '.'; }
        // The character with value 1 means groups of one digit, so a stream using this locale
        // would write 12345 as 1.2.3.4.5.
        std::string do_grouping() const override { return "\1"; }
    };
    // Setting the global locale returns the one before, kept for restoring. The new locale owns
    // the facet and deletes it.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    struct Case { int n, width; const char* text; };
    // The width is a minimum: shorter numbers are padded with zeros, longer ones such as 123456 at
    // width 5 are not cut.
    for (const Case c : {Case{12, 5, "00012"}, Case{0, 5, "00000"}, Case{3, 2, "03"}, Case{123456, 5, "123456"},
                         Case{2147483647, 5, "2147483647"}}) {
        EXPECT_EQ(EventLogger::Digits(c.n, c.width), c.text);
    }
    EventLogger::LogLevelStarted(12345);
    // Restored before the ASSERT, which would leave the test on failure and let the odd locale
    // reach later tests.
    std::locale::global(before);
    ASSERT_EQ(sent.size(), 1u);
    // Looks at the part from the last colon on, so the check depends on the digits and not on the
    // rest of the event's name.
    EXPECT_EQ(sent[0].substr(sent[0].rfind(':')), ":12345");
}
