/*
 * Plays the game scene from the start screen to the next level over the real assets, and checks
 * what is shown, counted and saved. The fixture creates the lasting services first; LoadGame then
 * picks a level through the saved record and loads the scene. A race starts with a press of the
 * start button and ends with CrossGoalLine, which saves the counters and brings the win screen.
 * Error lines from the log are gathered along the way for the tests that expect none.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/StartView.h"
#include "game/screens/StartViewSimple.h"
#include "game/screens/UIViewController.h"
#include "game/screens/NewVehicleView.h"
#include "game/screens/WinView.h"

using namespace kitrace;

namespace {

/// The real game scene over the real assets, with the services the boot scene would have made.
class CourseGameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences open first because the state controller's Create reads the saved record from
        // them.
        ASSERT_TRUE(engine::Prefs::Open(":memory:"));
        engine::Assets::ClearCache();
        engine = std::make_unique<engine::Engine>();
        engine->scenes().SetBuildScenes(engine::ProjectSettings::Get().scenes);
        PersistableStateController::Create();
        OstraModules::UI::UIViewController::Create();
        // The listener holds this, so TearDown has to remove it before the fixture goes; it does
        // so before the engine is reset.
        errors = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errorLines.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(errors);
        engine.reset();
        PersistableStateController::Reset();
        engine::Prefs::Close();
        engine::Assets::ClearCache();
    }
    PersistableState& State() { return *PersistableState::Instance(); }
    // The index goes into the record before the load because the scene reads its level from there.
    // The step lets the new objects start. Calling it again replaces the running scene.
    void LoadGame(int levelIndex) {
        State().levelIndex = levelIndex;
        engine->scenes().LoadSceneNow("Game");
        engine->Step();
    }

    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> errorLines;
    // The handle for removing the log listener, not a count of errors.
    int errors = 0;
};

}  // namespace

TEST_F(CourseGameFlow, FirstLevelOpensTheSimpleStartScreenLaterLevelsTheFullOne) {
    struct Case { int levelIndex; bool simple; const char* title; };
    for (const Case c : {Case{0, true, "LEVEL 1"}, Case{1, false, "LEVEL 2"}, Case{36, false, "LEVEL 37"}}) {
        SCOPED_TRACE(c.title);
        LoadGame(c.levelIndex);
        GameController* game = GameController::Instance.Get();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->startView);
        EXPECT_EQ(dynamic_cast<StartViewSimple*>(game->startView.Get()) != nullptr, c.simple);
        // The cast serves both screens because the simple one is a StartView too. The title is the
        // index plus one, unwrapped: 36 reads 37.
        EXPECT_EQ(static_cast<StartView*>(game->startView.Get())->levelTitleText->text, c.title);
        EXPECT_EQ(game->CurrentLevelIndex, c.levelIndex);
        EXPECT_EQ(LevelController::Instance->currentLevelNumber, c.levelIndex + 1);
        EXPECT_GE(LevelBuilder::Instance->AssembleAreas.size(), 2u);
        EXPECT_FALSE(game->levelIsStarted);
    }
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

TEST_F(CourseGameFlow, TouchStartsOneRaceAndPausesCountOnlyWhileRacing) {
    LoadGame(3);
    GameController* game = GameController::Instance.Get();
    LevelBuilder* builder = LevelBuilder::Instance.Get();
    game->PauseAllAI(true);
    EXPECT_FALSE(builder->AllPlayersHasBeenPaused);  // nothing runs before the start

    // A Ref turns false when its object is destroyed, which a plain pointer could not show after
    // the fade.
    engine::Ref<StartView> start = static_cast<StartView*>(game->startView.Get());
    start->startButton->Press();
    // The second press stands for a double touch and must not start another race.
    start->startButton->Press();
    EXPECT_TRUE(game->levelIsStarted);
    engine->StepSeconds(1.0);
    EXPECT_FALSE(start);  // faded out and gone
    for (const auto& racer : builder->Players) EXPECT_TRUE(racer->activeSelf());

    game->PauseAllAI(true);
    EXPECT_TRUE(builder->AllPlayersHasBeenPaused);
    game->PauseAllAI(false);
    EXPECT_FALSE(builder->AllPlayersHasBeenPaused);
}

TEST_F(CourseGameFlow, FinishingLastStillWinsSavesTheCountersAndContinuesToANewScene) {
    LoadGame(11);
    State().totalLevelsCompleted = 5;
    GameController* game = GameController::Instance.Get();
    // Kept by value, since the controller goes away with its scene.
    const auto firstScene = game->GetInstanceID();
    static_cast<StartView*>(game->startView.Get())->startButton->Press();
    // The place is taken from this count, so 4 gives the title "FOURTH!", and the race still
    // counts as won.
    game->NumberOfUsersCompletedTheLevel = 4;  // the user arrives last
    game->CrossGoalLine();

    EXPECT_TRUE(game->isWinning);
    EXPECT_EQ(State().levelIndex, 12);
    EXPECT_EQ(State().totalLevelsCompleted, 6);
    // Reads the stored text back, as a change in memory alone would not survive a restart.
    const std::string saved = engine::Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY);
    EXPECT_NE(saved.find("\"levelIndex\":12"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"totalLevelsCompleted\":6"), std::string::npos) << saved;
    game->PauseAllAI(true);
    EXPECT_FALSE(LevelBuilder::Instance->AllPlayersHasBeenPaused);  // ads after the win leave the others racing

    engine->Step();
    WinView* win = engine->FindObjectOfType<WinView>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->titleText->text, "FOURTH!");

    auto* views = OstraModules::UI::UIViewController::Instance.Get();
    const int loadsBefore = engine->scenes().loadCount();
    win->GoToNextLevel();
    // The coin burst lands first; level 12 unlocks a vehicle, whose screen goes on by its continue.
    for (int i = 0; i < 600 && engine->scenes().loadCount() == loadsBefore; ++i) {
        if (auto* unlocked = engine->FindObjectOfType<NewVehicleView>(); unlocked && !unlocked->Continued())
            unlocked->continueButton->Press();
        engine->Step();
    }
    engine->Step();
    EXPECT_EQ(engine->scenes().loadCount(), loadsBefore + 1);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Game");
    ASSERT_TRUE(GameController::Instance);
    EXPECT_NE(GameController::Instance->GetInstanceID(), firstScene);  // a fresh scene
    EXPECT_FALSE(GameController::Instance->levelIsStarted);
    EXPECT_EQ(GameController::Instance->CurrentLevelIndex, 12);
    EXPECT_EQ(OstraModules::UI::UIViewController::Instance.Get(), views);  // the services stay
    EXPECT_EQ(engine->FindObjectOfType<WinView>(), nullptr);
    EXPECT_EQ(LevelController::Instance->currentLevelNumber, 13);
}

namespace {
/// The record texts committed while it is set, one per write of the saved record.
std::vector<std::string> gRecordWrites;
// A plain function with a global list, as the hook is set by function pointer. At the Committed
// stage the store already holds the new text, so reading the key gives what was written.
void RecordCommits(engine::Prefs::WriteStage stage, const std::string& key) {
    if (stage == engine::Prefs::WriteStage::Committed && key == PersistableStateController::PERSISTABLE_STATE_KEY)
        gRecordWrites.push_back(engine::Prefs::GetString(key));
}
}  // namespace

TEST_F(CourseGameFlow, AWinIsSavedInOneWriteWithBothCounters) {
    // Written in two, a kill between them would keep the count and lose the level for good.
    struct Case { int levelIndex, completed, levelAfter, completedAfter; };
    const int top = PersistableState::kMaxLevelIndex;
    // An ordinary win, one that reaches both tops, and one already there. INT_MAX + 1 would be
    // signed overflow, which C++ leaves undefined, so the count has to be held before adding.
    for (const Case c : {Case{11, 5, 12, 6}, Case{top - 1, INT_MAX - 1, top, INT_MAX}, Case{top, INT_MAX, top, INT_MAX}}) {
        SCOPED_TRACE("levelIndex " + std::to_string(c.levelIndex));
        LoadGame(c.levelIndex);
        State().totalLevelsCompleted = c.completed;
        GameController* game = GameController::Instance.Get();
        static_cast<StartView*>(game->startView.Get())->startButton->Press();
        // Cleared after loading and starting, so the list holds the writes of CrossGoalLine alone;
        // the hook is removed right after for the same reason.
        gRecordWrites.clear();
        engine::Prefs::SetWriteHook(&RecordCommits);
        game->CrossGoalLine();
        engine::Prefs::SetWriteHook(nullptr);

        EXPECT_EQ(State().levelIndex, c.levelAfter);  // the counters stop at their top, never wrap
        EXPECT_EQ(State().totalLevelsCompleted, c.completedAfter);
        // The win's one write carries both; what follows (the win screen's video counter) keeps them.
        ASSERT_FALSE(gRecordWrites.empty());
        // Each write is checked, not just the last, so a first write with one counter raised would
        // fail.
        for (const std::string& w : gRecordWrites) {
            const auto record = nlohmann::json::parse(w);
            EXPECT_EQ(record["levelIndex"], c.levelAfter) << w;
            EXPECT_EQ(record["totalLevelsCompleted"], c.completedAfter) << w;
        }
        EXPECT_EQ(gRecordWrites.back(), State().ToJson());
        engine->Step();
        WinView* win = engine->FindObjectOfType<WinView>();
        ASSERT_NE(win, nullptr);  // the win screen still follows the save
    }
}

TEST_F(CourseGameFlow, ANegativeSavedLevelStartsAtLevelOne) {
    // Written straight to the store and read by a second Create. LoadGame is avoided because it
    // would overwrite the index under test.
    engine::Prefs::SetString(PersistableStateController::PERSISTABLE_STATE_KEY, R"({"levelIndex":-5,"coins":30})");
    PersistableStateController::Create();
    engine->scenes().LoadSceneNow("Game");
    engine->Step();
    GameController* game = GameController::Instance.Get();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->CurrentLevelIndex, 0);
    EXPECT_EQ(static_cast<StartView*>(game->startView.Get())->levelTitleText->text, "LEVEL 1");
    // The coins survive, so the bad index is corrected without discarding the rest of the record.
    EXPECT_EQ(State().coins, 30);
}

TEST_F(CourseGameFlow, EveryAuthoredLevelBuildsWithoutErrors) {
    LoadGame(0);
    // A copy, not a reference: the controller that owns the list is replaced by each LoadGame in
    // the loop.
    const auto levels = LevelController::Instance->levelDatabase->levels;
    ASSERT_GE(levels.size(), 30u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto& stages = levels[i]->levelSegments;
        EXPECT_GE(stages.size(), 2u);
        EXPECT_LE(stages.size(), 4u);
        LoadGame(static_cast<int>(i));
        const LevelBuilder& builder = *LevelBuilder::Instance;
        ASSERT_EQ(builder.AssembleAreas.size(), stages.size());
        for (const auto& area : builder.AssembleAreas) EXPECT_FALSE(area->VehicleItems.empty());
        EXPECT_GT(builder.AssembleAreas.front()->RoadAreaDepth, 0.0f);
        EXPECT_TRUE(builder.GoalArea);
        // A level may race its own field; the others race the scene's four.
        const int field = levels[i]->numberOfPlayers > 0 ? levels[i]->numberOfPlayers : 4;
        EXPECT_EQ(builder.Players.size(), static_cast<std::size_t>(field));
    }
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

TEST(CourseOrdinals, ProperEnglishSuffixes) {
    // The last two digits decide before the last one: 11, 12, 13, 111 and 112 take th, while 1002
    // ends in 02 and takes nd.
    struct Case { int number; const char* text; };
    for (const Case c : {Case{0, "0th"}, Case{1, "1st"}, Case{2, "2nd"}, Case{3, "3rd"}, Case{4, "4th"}, Case{11, "11th"},
                         Case{12, "12th"}, Case{13, "13th"}, Case{21, "21st"}, Case{22, "22nd"}, Case{23, "23rd"},
                         Case{101, "101st"}, Case{111, "111th"}, Case{112, "112th"}, Case{1002, "1002nd"}})
        EXPECT_EQ(GameController::NumberToOrdinal(c.number), c.text);
}
