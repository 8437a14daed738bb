/*
 * Starts a race and checks the view shown over it: progress bar, racer markers, retry button,
 * closing at the goal, and the effect of two accessibility choices. Every test begins the race
 * through StartRaceView; several then read LevelBuilder or GameController through their Instance
 * pointers, which hold the race just started. Marker counts, colours and shapes are compared with
 * that race's own stages and racers, not with fixed numbers. Accessibility choices are set before
 * the race starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/SceneManager.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/race/CameraFollower.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/LevelView.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"

using namespace kitrace;

namespace {

class RaceScreen : public test::ScreenFixture<> {
protected:
    RaceScreen() : ScreenFixture(test::ScreenSystems::Off) {}
    // Finds the view by type after the start, so the result is null when the race opened none;
    // tests that use the view check for that first.
    LevelView* StartRaceView(int levelIndex) {
        StartRace(levelIndex);
        return engine().FindObjectOfType<LevelView>();
    }
};

}  // namespace

TEST_F(RaceScreen, OpensAtTheStartWithTheLevelAStageMarkPerBoundaryAndAMarkerPerRacerTheUsersOnTop) {
    EXPECT_EQ(engine().FindObjectOfType<LevelView>(), nullptr);
    LevelView* view = StartRaceView(6);
    ASSERT_NE(view, nullptr);
    ProgressBar& bar = *view->progressBar;
    // Level indexes count from 0 and the label from 1, so index 6 reads 7.
    EXPECT_EQ(bar.levelNumberText->text, "7");
    EXPECT_TRUE(view->retryButton->sceneObject()->activeSelf());
    EXPECT_FALSE(view->exitButton->sceneObject()->activeSelf());

    const LevelBuilder& builder = *LevelBuilder::Instance;
    const int stages = static_cast<int>(builder.AssembleAreas.size());
    // Only the boundaries between stages get a mark, not the start or the goal, so four stages
    // give three. A wrong count ends the test before the loop indexes the list.
    ASSERT_EQ(static_cast<int>(bar.checkpoints.size()), stages - 1);
    for (int i = 0; i < stages - 1; ++i)
        EXPECT_FLOAT_EQ(bar.checkpoints[static_cast<std::size_t>(i)]->anchorMin.x, static_cast<float>(i + 1) / stages);

    ASSERT_EQ(bar.positionIndicators.size(), builder.Players.size());
    engine::Transform* track = bar.positionIndicatorContainer->transform();
    const auto& markers = track->children();
    ASSERT_FALSE(markers.empty());
    // Sibling order decides which marker covers which, so this reads the track's children and not
    // positionIndicators, whose order need not match.
    const PositionIndicator* last = markers.back()->GetComponent<PositionIndicator>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->trackedTransform.Get(), builder.UserPlayer->transform()) << "the user's marker is drawn last, on top";
    for (const auto& m : bar.positionIndicators) {
        const Player* racer = m->trackedTransform->GetComponent<Player>();
        EXPECT_EQ(m->innerImage->color, racer->PlayerColor.color);
        EXPECT_FLOAT_EQ(m->transform()->localScale().x, racer->IsUser() ? 1.0f : ProgressBar::kOpponentScale);
        EXPECT_GT(m->endZ, 0.0f);
    }
}

TEST_F(RaceScreen, CheckpointMarksDivideTheBarEquallyAndAOneStageLevelHasNone) {
    LevelView* view = StartRaceView(0);
    ASSERT_NE(view, nullptr);
    struct Case { int marks; std::vector<float> at; };
    for (const Case& c : {Case{3, {0.25f, 0.5f, 0.75f}}, Case{0, {}}, Case{1, {0.5f}}}) {
        ProgressBar& bar = *view->progressBar;
        // The same bar is set up again for each case, so the list is emptied first: the count and
        // indexes below must cover only this call's marks.
        bar.checkpoints.clear();
        bar.initialize(4, c.marks);
        ASSERT_EQ(bar.checkpoints.size(), c.at.size());
        for (std::size_t i = 0; i < c.at.size(); ++i) EXPECT_FLOAT_EQ(bar.checkpoints[i]->anchorMin.x, c.at[i]);
    }
}

TEST_F(RaceScreen, ClosesWhenTheUserReachesTheGoal) {
    // Held as a Ref because the view is destroyed during the test; a raw pointer could not be
    // tested afterwards.
    engine::Ref<LevelView> view = StartRaceView(1);
    ASSERT_TRUE(view);
    GameController::Instance->NumberOfUsersCompletedTheLevel = 1;
    GameController::Instance->CrossGoalLine();
    // No frame has run since the goal was crossed, so the view still exists here but must already
    // refuse input.
    EXPECT_FALSE(view->canvasGroup->interactable);
    engine().Step(40);
    EXPECT_FALSE(view) << "faded out and gone";
}

TEST_F(RaceScreen, RetryReloadsOnceHoweverOftenItIsPressed) {
    LevelView* view = StartRaceView(2);
    ASSERT_NE(view, nullptr);
    // Starting the race has loaded scenes too, so the count is compared with this value and not
    // with zero.
    const int loads = engine().scenes().loadCount();
    view->retryButton->Press();
    view->retryButton->Press();
    // Calls the handler directly, past the button, so the once-only rule has to hold in the
    // handler as well. All three requests come before the next frame.
    view->RetryButtonClicked();
    engine().Step(2);
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
    // A few more frames would show a second load that was merely delayed.
    engine().Step(5);
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
}

TEST_F(RaceScreen, ShapeMarkersGiveTheUserAStarAndEachOpponentAnotherShape) {
    using OstraModules::Accessibility::AccessibilitySettings;
    for (const bool shapes : {false, true}) {
        SCOPED_TRACE(shapes ? "shape markers on" : "shape markers off");
        AccessibilitySettings::SetShapeMarkers(shapes);
        LevelView* view = StartRaceView(6);
        ASSERT_NE(view, nullptr);
        std::set<std::string> opponentShapes;
        int opponents = 0;
        for (const auto& m : view->progressBar->positionIndicators) {
            const Player* racer = m->trackedTransform->GetComponent<Player>();
            const std::string sprite = m->innerImage->sprite.name;
            EXPECT_EQ(m->innerImage->color, racer->PlayerColor.color) << "the colour stays";
            // Opponents are counted and their shapes collected only with the switch on; the off
            // pass leaves both empty.
            if (!shapes) EXPECT_EQ(sprite, "") << "the authored round marker";
            else if (racer->IsUser()) EXPECT_EQ(sprite, ProgressBar::kUserShape);
            else ++opponents, opponentShapes.insert(sprite);
        }
        if (shapes) {
            // With fewer than two opponents the comparison of shapes would prove nothing.
            ASSERT_GE(opponents, 2);
            // The set drops duplicates, so its size is the number of different shapes. Shapes may
            // repeat only once opponents outnumber them: with four shapes, three opponents need
            // three and six need four.
            EXPECT_EQ(static_cast<int>(opponentShapes.size()), std::min<int>(opponents, ProgressBar::kOpponentShapes.size()))
                << "opponents differ by shape";
            EXPECT_EQ(opponentShapes.count(ProgressBar::kUserShape), 0u);
        }
    }
}

TEST_F(RaceScreen, ReduceMotionKeepsTheSpeedLinesOff) {
    using OstraModules::Accessibility::AccessibilitySettings;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
        AccessibilitySettings::SetReduceMotion(reduce);
        StartRaceView(0);
        CameraFollower* camera = GameController::Instance->cameraFollower.Get();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->speedParticles, nullptr);
        // Asks for the lines in both passes; with reduced motion the request must leave the
        // particles' object inactive.
        camera->enableSpeedLines(true);
        EXPECT_EQ(camera->speedParticles->sceneObject()->activeSelf(), !reduce);
    }
}
