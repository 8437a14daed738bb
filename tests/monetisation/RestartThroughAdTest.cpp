/*
 * Runs the real race scene and restarts it through an interstitial, checking when the scene
 * reloads and what becomes of the ad. RestartLevel asks the pacing controller for an ad and leaves
 * the reload as its continuation, so the reload follows the ad's final status, be it CLOSE or
 * FAIL. The number of scene loads, taken just before the step under test, shows whether that
 * continuation ran.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/publisher/AdPlaceholder.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

namespace {

/// The real game scene with the services of the boot scene, and the placeholder ads.
class RestartThroughAd : public test::ScreenFixture<test::AdsFixture> {
protected:
    RestartThroughAd() : ScreenFixture(test::ScreenSystems::Off) {
        pacing = MakePacing();
        // With false the test ad stays on screen and counts down; with true it reports its end
        // within the call that asked for it.
        UsePlaceholders(false);
    }
    // Stays valid across scene reloads; the tests use it after the scene has changed.
    InterstitialController* pacing = nullptr;
};

}  // namespace

TEST_F(RestartThroughAd, TheRaceRunsTheTimerAndARestartShowsTheAdThenReloads) {
    StartRace(4);
    GameController* game = GameController::Instance.Get();
    EXPECT_FALSE(pacing->TimerRunning()) << "in-play ads are off";
    engine().Step(30 * 60);  // past the gap from the race start
    const int loads = engine().scenes().loadCount();
    game->RestartLevel();
    AdPlaceholder* ad = PlaceholderAds::Showing();
    ASSERT_NE(ad, nullptr) << "the test ad is up";
    EXPECT_EQ(ad->countdownText->text, "Closes in 3");
    EXPECT_TRUE(LevelBuilder::Instance->AllPlayersHasBeenPaused);
    // 61 frames are just over a second at 60 frames a second, enough to take the countdown from 3
    // to 2.
    engine().Step(61);
    EXPECT_EQ(ad->countdownText->text, "Closes in 2");
    EXPECT_EQ(engine().scenes().loadCount(), loads) << "no reload while the ad is up";
    // Waits for the load count to rise rather than for a fixed frame. About two of the ad's three
    // seconds are left, and the limit of 180 frames leaves some slack.
    ASSERT_TRUE(StepUntil([&] { return engine().scenes().loadCount() > loads; }, 3 * 60));
    EXPECT_EQ(PlaceholderAds::Showing(), nullptr);
    EXPECT_EQ(Count("ad request kind=interstitial placement=TorvikIV"), 1);
    EXPECT_EQ(Count("ad result kind=interstitial placement=TorvikIV status=SHOW"), 1);
    EXPECT_EQ(Count("ad result kind=interstitial placement=TorvikIV status=CLOSE"), 1);
    ASSERT_NE(GameController::Instance.Get(), nullptr);
    EXPECT_FALSE(GameController::Instance->levelIsStarted) << "a fresh scene";
}

TEST_F(RestartThroughAd, HeadlessTheAdEndsInTheFrameItWasAskedFor) {
    UsePlaceholders(true);
    StartRace(4);
    engine().Step(30 * 60);
    const int loads = engine().scenes().loadCount();
    GameController::Instance->RestartLevel();
    EXPECT_EQ(PlaceholderAds::Showing(), nullptr);
    EXPECT_EQ(Count("ad result kind=interstitial placement=TorvikIV status=CLOSE"), 1);
    // RestartLevel has only queued the load at this point. The next Step carries it out, which is
    // why the count goes up by exactly one after it.
    EXPECT_TRUE(engine().scenes().HasPendingLoad());
    engine().Step();
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
}

TEST_F(RestartThroughAd, AFailedAdStillReloadsAndTheGoalLineStopsTheInPlayTimer) {
    RemoteParameters({{"AllowInPlayAds", "on"}});
    Ads(AdSettings::Interstitial::NoNet, AdSettings::Video::Fill);
    StartRace(4);
    EXPECT_TRUE(pacing->TimerRunning());
    GameController::Instance->CrossGoalLine();
    EXPECT_FALSE(pacing->TimerRunning());
    engine().Step(30 * 60);
    // Thirty seconds exceed the 25 s gap, so a timer still running would have made a request by
    // now. The single FAIL below therefore belongs to the restart alone.
    EXPECT_EQ(Count("ad request kind=interstitial placement=TorvikIV"), 0);
    const int loads = engine().scenes().loadCount();
    GameController::Instance->RestartLevel();
    EXPECT_EQ(Count("ad result kind=interstitial placement=TorvikIV status=FAIL"), 1);
    engine().Step();
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
}

TEST_F(RestartThroughAd, AnAdOutlivingItsSceneDropsTheStaleRestart) {
    StartRace(4);
    engine().Step(30 * 60);
    GameController::Instance->RestartLevel();
    ASSERT_NE(PlaceholderAds::Showing(), nullptr);
    // Something else reloads the scene while the ad is up: the ad stays, as on a phone.
    engine().scenes().LoadSceneNow("Game");
    engine().Step();
    // Counted after the other reload, so that load is already included and a further one could
    // only come from the old restart.
    const int loads = engine().scenes().loadCount();
    AdPlaceholder* ad = PlaceholderAds::Showing();
    ASSERT_NE(ad, nullptr);
    ad->Close();
    engine().Step(5);
    EXPECT_EQ(engine().scenes().loadCount(), loads) << "the old scene's restart is not repeated";
    // Closing the ad still ends the request in the controller, even though its continuation is
    // dropped.
    EXPECT_FALSE(pacing->IsShowing());
}
