/*
 * Plays whole tournaments in the loaded "Game" scene and checks the field of racers, the screens
 * and the saved counters after each outcome. The fixture sets up the controllers and the saved
 * level before the scene loads, and its helpers then form a cycle: wait until a round has started,
 * end it at a chosen place, take the reward. Rounds run in freshly loaded scenes, so scene objects
 * are looked up anew after a wait, while the tournament controller and the saved state carry over
 * from round to round.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentFailRoundView.h"
#include "game/modes/TournamentInBetweenRoundView.h"
#include "game/modes/TournamentWinViewPivot.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/LevelView.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "game/screens/WinView.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;
using V = NimblyVideoStatus;

namespace {

// Round(100, 5, 6, 2) means a figure drawn around 100, six racers at the start and two of them
// out, so places 1 to 4 survive.
TournamentLevelInfo Round(int remaining, int spread, int inRound, int eliminated) {
    TournamentLevelInfo r;
    r.playersRemaining = remaining;
    r.plusMinusRandomRemaining = spread;
    r.playersInRound = inRound;
    r.playersEliminated = eliminated;
    return r;
}

/// The real game scene and screens with a three-round tournament over the normal levels.
class TournamentFlow : public test::AdsFixture {
protected:
    // Order matters: the state, view and tournament controllers exist and the level index is set
    // before the scene that uses them is loaded.
    TournamentFlow() {
        PersistableStateController::Create();
        OstraModules::UI::UIViewController::Create();
        auto db = std::make_shared<TournamentLevelDatabase>();
        db->isUsingNormalLevelDatabase = true;
        // The drawn figures are 95 to 104, then 38 to 41, then exactly 10. The ranges do not
        // overlap, so a figure tells which round it belongs to. Survivors are 4 of 6, 4 of 5 and 1
        // of 4.
        db->levelInfos = {Round(100, 5, 6, 2), Round(40, 2, 5, 1), Round(10, 0, 4, 3)};
        tournament = TournamentController::Create(db);
        // A value other than 0 lets the tests tell an untouched level index from one that was
        // reset.
        PersistableState::Instance()->levelIndex = 4;
        engine().scenes().LoadSceneNow("Game");
        engine().Step();
    }
    PersistableState& Saved() { return *PersistableState::Instance(); }
    template <class T>
    T* Find() { return engine().FindObjectOfType<T>(); }
    /// Steps until the in-between screen has started the round in a fresh scene.
    bool UntilRoundStarted() {
        // The controller is fetched in every step because the reload replaces it, and the null
        // check covers the gap. A started level alone is not enough: the in-between screen must be
        // gone too. The limit is 1200 frames, 20 seconds at 60 frames a second.
        return StepUntil([&] {
            GameController* game = GameController::Instance.Get();
            return game && game->levelIsStarted && !Find<TournamentInBetweenRoundView>();
        }, 1200);
    }
    /// Ends the current round with the user at `place`.
    void Finish(int place) {
        GameController* game = GameController::Instance.Get();
        // The counter is set to the place itself, so the goal line judges the user as having that
        // place and no other racer has to finish first.
        game->NumberOfUsersCompletedTheLevel = place;
        game->CrossGoalLine();
        engine().Step();
    }
    /// Takes the plain reward on the win screen.
    void Continue() {
        // A failed ASSERT in this helper returns from the helper only; the calling test runs on.
        WinView* win = Find<WinView>();
        ASSERT_NE(win, nullptr);
        win->GoToNextLevel();
        // The coins land first; then the in-between screen takes over, or the tournament is left.
        ASSERT_TRUE(StepUntil([&] { return Find<TournamentInBetweenRoundView>() || !tournament->IsPlayingTournament; }, 300));
    }
    // Not owned here. The same controller is used across all scene loads of a test.
    TournamentController* tournament = nullptr;
};

}  // namespace

TEST_F(TournamentFlow, TheStartButtonOpensRoundOneWithItsFieldAndTheRaceScreenOffersExitNotRetry) {
    auto* start = dynamic_cast<StartView*>(GameController::Instance->startView.Get());
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->tournamentButton->sceneObject()->activeSelf());
    start->tournamentButton->Press();
    // The second press must change nothing: there is still one tournament, at round one.
    start->tournamentButton->Press();
    EXPECT_TRUE(tournament->IsPlayingTournament);
    ASSERT_NE(Find<TournamentInBetweenRoundView>(), nullptr);
    // The spread of 5 around 100 includes the lower end and excludes the upper one, which gives 95
    // to 104.
    EXPECT_GE(tournament->PlayersRemaining, 95);
    EXPECT_LE(tournament->PlayersRemaining, 104);
    ASSERT_TRUE(UntilRoundStarted());
    EXPECT_EQ(LevelBuilder::Instance->NumberOfPlayers, 6);
    EXPECT_EQ(static_cast<int>(LevelBuilder::Instance->Players.size()), 6);
    EXPECT_EQ(GameController::Instance->startView, nullptr) << "a round opens no start screen";
    LevelView* race = Find<LevelView>();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->exitButton->sceneObject()->activeSelf());
    EXPECT_FALSE(race->retryButton->sceneObject()->activeSelf());
}

TEST_F(TournamentFlow, AWonRoundCountsForTheTotalsButNotTheLevelAndALostOneForNeither) {
    tournament->StartTournament();
    ASSERT_TRUE(UntilRoundStarted());
    Finish(4);  // 6 racing, 2 out: fourth survives
    EXPECT_EQ(Saved().levelIndex, 4);
    EXPECT_EQ(Saved().totalLevelsCompleted, 1);
    EXPECT_EQ(Saved().totalTournamentLevelsCompleted, 1);
    // The index moves to the next round as soon as the race is won, while the win screen below
    // still names the round just played, counted from one.
    EXPECT_EQ(tournament->TournamentLevelIndex, 1);
    auto* pivot = Find<TournamentWinViewPivot>();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->roundTitle->text, "Round 1");
    EXPECT_TRUE(pivot->CountingDown());
    Continue();
    ASSERT_TRUE(UntilRoundStarted());
    EXPECT_EQ(tournament->CurrentTournamentLevelIndex, 1);
    EXPECT_EQ(LevelBuilder::Instance->NumberOfPlayers, 5);
    // Round two draws from 40 - 2 up to 40 + 1.
    EXPECT_GE(tournament->PlayersRemaining, 38);
    EXPECT_LE(tournament->PlayersRemaining, 41);
    Finish(5);  // 5 racing, 1 out: last loses
    // A lost round must open the fail screen in place of the win screen, and the counters below
    // keep the values from round one.
    EXPECT_EQ(Find<WinView>(), nullptr);
    ASSERT_NE(Find<TournamentFailRoundView>(), nullptr);
    EXPECT_EQ(Saved().levelIndex, 4);
    EXPECT_EQ(Saved().totalLevelsCompleted, 1);
    EXPECT_EQ(Saved().totalTournamentLevelsCompleted, 1);
    EXPECT_FALSE(GameController::Instance->isWinning);
}

TEST_F(TournamentFlow, AWholeTournamentWonLeavesOnTheLastWinScreenWithoutACountdown) {
    tournament->StartTournament();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(UntilRoundStarted()) << "round " << round + 1;
        Finish(1);
        // The last win screen is left open, because the checks below look at it before the reward
        // is taken.
        if (round < 2) Continue();
    }
    EXPECT_TRUE(tournament->HasWonTournament);
    auto* pivot = Find<TournamentWinViewPivot>();
    ASSERT_NE(pivot, nullptr);
    EXPECT_EQ(pivot->roundTitle->text, "Round 3");
    EXPECT_FALSE(pivot->CountingDown()) << "no round after the final to count down to";
    EXPECT_EQ(pivot->playersRemaining->text, "players remaining") << "the template's text stays";
    // Waits 1.5 seconds without input. The win screen has to be there still, or the lookup in
    // Continue fails.
    engine().Step(90);
    Continue();
    EXPECT_FALSE(tournament->IsPlayingTournament);
    // The instance is tested first because it can be null during the reload. A start screen proves
    // the normal game is back, as a round has none.
    ASSERT_TRUE(StepUntil([&] { return GameController::Instance && GameController::Instance->startView; }, 300));
    EXPECT_EQ(Saved().levelIndex, 4) << "the normal game goes on where it stood";
    EXPECT_EQ(Saved().totalTournamentLevelsCompleted, 3);
    EXPECT_EQ(Saved().totalLevelsCompleted, 3);
}

TEST_F(TournamentFlow, LostInRoundOneNoThanksShowsAfterTwoSecondsAndLeaves) {
    tournament->StartTournament();
    ASSERT_TRUE(UntilRoundStarted());
    Finish(6);
    auto* fail = Find<TournamentFailRoundView>();
    ASSERT_NE(fail, nullptr);
    // The place is drawn from the next round's figure, 40, up to just below the current one. With
    // 97 remaining that is 40 to 96.
    EXPECT_GE(fail->Place(), 40);
    EXPECT_LT(fail->Place(), tournament->PlayersRemaining);
    EXPECT_EQ(fail->positionText->text, GameController::NumberToOrdinal(fail->Place()));
    // 110 frames are about 1.8 seconds and the 20 after them make about 2.2, so the button has to
    // appear between the two checks.
    engine().Step(110);
    EXPECT_FALSE(fail->noThanksButton->sceneObject()->activeSelf());
    engine().Step(20);
    ASSERT_TRUE(fail->noThanksButton->sceneObject()->activeSelf());
    fail->NoThanksButtonPressed();
    EXPECT_FALSE(tournament->IsPlayingTournament);
    ASSERT_TRUE(StepUntil([&] { return GameController::Instance && GameController::Instance->startView; }, 300));
    EXPECT_EQ(Saved().totalTournamentLevelsCompleted, 0);
}

// The final's fail screen and its revive read no round past the last: the revive wins.
TEST_F(TournamentFlow, LostAndRevivedByVideoInTheLastRoundWinsTheTournament) {
    tournament->StartTournament();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(UntilRoundStarted());
        Finish(1);
        Continue();
    }
    ASSERT_TRUE(UntilRoundStarted());
    ASSERT_EQ(tournament->CurrentTournamentLevelIndex, 2);
    // Kept from before the loss, so that the place is measured against the figure the final was
    // raced with.
    const int figure = tournament->PlayersRemaining;
    Finish(2);  // 4 racing, 3 out: only the winner goes on
    auto* fail = Find<TournamentFailRoundView>();
    ASSERT_NE(fail, nullptr);
    // Place 1 would have won the final, so the range starts at 2, and here the current figure
    // itself is included.
    EXPECT_GE(fail->Place(), 2);
    EXPECT_LE(fail->Place(), figure);
    engine::Button* revive = fail->playVideoButton->button.Get();
    // The video button is not pressed before it accepts input; a press that came too early would
    // leave no video to report on.
    ASSERT_TRUE(StepUntil([&] { return revive->IsInteractable(); }, 120));
    revive->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    EXPECT_EQ(kit->videos[0].placement, "REVIVE_TOURNAMENT");
    kit->videos[0].report(V::SUCCESS);
    kit->videos[0].report(V::CLOSE);
    EXPECT_TRUE(StepUntil([&] { return !tournament->IsPlayingTournament; }, 300));
    // Two won races and the revived final make three tournament rounds.
    EXPECT_EQ(Saved().totalTournamentLevelsCompleted, 3);
    EXPECT_EQ(Saved().totalLevelsCompleted, 2) << "a revive is not a won race";
    ASSERT_TRUE(StepUntil([&] { return GameController::Instance && GameController::Instance->startView; }, 300));
}

TEST_F(TournamentFlow, ARevivedRoundGoesOnToTheNextWithItsFigure) {
    tournament->StartTournament();
    ASSERT_TRUE(UntilRoundStarted());
    Finish(6);
    // Calls the revive directly, so this test needs no video.
    Find<TournamentFailRoundView>()->ReviveInTournament();
    EXPECT_EQ(tournament->TournamentLevelIndex, 1);
    // The revive itself draws the next figure, before the new round has started.
    EXPECT_GE(tournament->PlayersRemaining, 38);
    EXPECT_LE(tournament->PlayersRemaining, 41);
    ASSERT_TRUE(UntilRoundStarted());
    EXPECT_EQ(tournament->CurrentTournamentLevelIndex, 1);
    EXPECT_EQ(LevelBuilder::Instance->NumberOfPlayers, 5);
}

TEST_F(TournamentFlow, ExitDuringARoundLeavesAndTheNextStartBeginsAtRoundOne) {
    tournament->StartTournament();
    ASSERT_TRUE(UntilRoundStarted());
    // Round one is won first, so that the restart below has to bring the index back from 1 to 0.
    Finish(1);
    Continue();
    ASSERT_TRUE(UntilRoundStarted());
    Find<LevelView>()->exitButton->Press();
    EXPECT_FALSE(tournament->IsPlayingTournament);
    ASSERT_TRUE(StepUntil([&] { return GameController::Instance && GameController::Instance->startView; }, 300));
    EXPECT_EQ(LevelBuilder::Instance->NumberOfPlayers, 4) << "the normal field again";
    tournament->StartTournament();
    EXPECT_EQ(tournament->TournamentLevelIndex, 0);
    // Round two's figure was at most 41, so 95 or more shows that a new one was drawn for round
    // one.
    EXPECT_GE(tournament->PlayersRemaining, 95);
    ASSERT_TRUE(UntilRoundStarted());
    EXPECT_EQ(tournament->CurrentTournamentLevelIndex, 0);
}

// 0.3 + 2.5 + 0.3 + 1 + 1 seconds to the reload the first time, 0.3 + 1 + 1 between rounds.
TEST_F(TournamentFlow, TheInBetweenScreenReloadsOnTimeAndStartsTheRoundOnceTheSceneHasLoaded) {
    // Shows the screen and counts frames until it asks for the reload. If it never asks, the count
    // stops at 1000 and the timing check fails instead of hanging.
    const auto framesToReload = [&](bool first) {
        auto* view = OstraModules::UI::UIViewController::Instance->ShowView<TournamentInBetweenRoundView>(false, 0.5f);
        view->Initialize(first);
        int frames = 0;
        while (!view->ReloadAsked() && frames < 1000) {
            engine().Step();
            ++frames;
        }
        return frames;
    };
    // Set by hand instead of starting a tournament, so the figure is exactly 100 and the timed
    // screen is the one shown by the lambda.
    tournament->IsPlayingTournament = true;
    tournament->PlayersRemaining = 100;
    const int first = framesToReload(true);
    // 5.1 seconds at 60 frames a second are 306 frames; the tolerance is 3 frames.
    EXPECT_NEAR(first, 306, 3);
    // The reference turns false when the screen is destroyed, which the check at the end relies
    // on; a plain pointer could not show that.
    const engine::Ref<TournamentInBetweenRoundView> view(Find<TournamentInBetweenRoundView>());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->playersRemainingText->text, "100 players");
    EXPECT_EQ(view->titleText->text, "Are you \n ready?");
    // Asking for the reload and loading are separate steps: the count is read after the request,
    // and the load must follow within 10 frames.
    const int loads = engine().scenes().loadCount();
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().loadCount() > loads; }, 10));
    // The screen survives the scene load and starts the round only afterwards.
    EXPECT_FALSE(view->RoundStarted());
    ASSERT_TRUE(UntilRoundStarted());
    EXPECT_FALSE(view) << "it goes once the round has started";
    // Without the opening part the wait is 2.3 seconds, or 138 frames.
    const int between = framesToReload(false);
    EXPECT_NEAR(between, 138, 3);
}
