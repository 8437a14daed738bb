#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/progression/AbTestController.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;
using S = NimblyIntersitialStatus;

namespace {

constexpr int kFps = 60;

class InterstitialPacing : public test::AdsFixture {
protected:
    InterstitialPacing() {
        PersistableStateController::Create();
        AbTestController::Create(nullptr);
        engine().Step();  // game time runs from the second frame on
    }
    void DelayedAds(bool on) { AbTestController::Instance()->AbTestDictionary["HasDelayedAds"] = on ? "on" : "off"; }
    void InPlayAds(bool on) { RemoteParameters({{"AllowInPlayAds", on ? "on" : "off"}}); }
    /// Asks for an interstitial; true when the kit was asked (the continuation then waits).
    bool Request(InterstitialController& pacing, int& continued) {
        const std::size_t before = kit->interstitials.size();
        pacing.ShowInterstitial([&continued] { ++continued; });
        return kit->interstitials.size() > before;
    }
};

}  // namespace

TEST_F(InterstitialPacing, GapsGatesAndSwitchDecideWhetherTheKitIsAsked) {
    struct Case {
        const char* name;
        bool inPlay;
        bool delayed;
        int levelIndex;
        int framesAfterStart;          ///< the request, after StartInterstitialTimer
        int videoFramesBeforeRequest;  ///< a rewarded video ended this long before; -1 none
        bool asked;
    };
    const Case cases[] = {
        {"switch off: the first request after the start goes ahead", false, false, 0, 60, -1, true},
        {"switch on: held back inside the gap from the start", true, false, 5, 25 * kFps - 30, -1, false},
        {"switch on: exactly one gap after the start goes ahead", true, false, 5, 25 * kFps, -1, true},
        {"video 10 s ago holds it back", false, false, 5, 40 * kFps, 10 * kFps, false},
        {"video a frame short of 25 s ago holds it back", false, false, 5, 40 * kFps, 25 * kFps - 1, false},
        {"video exactly 25 s ago does not", false, false, 5, 40 * kFps, 25 * kFps, true},
        {"delayed ads: level 1 is free", false, true, 0, 60, -1, false},
        {"delayed ads: level 4 is free", false, true, 3, 60, -1, false},
        {"delayed ads: level 5 has ads", false, true, 4, 60, -1, true},
        {"no delayed ads: level 1 has ads", false, false, 0, 60, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterstitialController* pacing = MakePacing();
        InPlayAds(c.inPlay);
        DelayedAds(c.delayed);
        PersistableState::Instance()->levelIndex = c.levelIndex;
        engine().Step(37);  // the start lies at an odd game time, as in a real run
        pacing->StartInterstitialTimer();
        if (c.videoFramesBeforeRequest >= 0) {
            engine().Step(c.framesAfterStart - c.videoFramesBeforeRequest);
            pacing->VideoWatched();
            engine().Step(c.videoFramesBeforeRequest);
        } else {
            engine().Step(c.framesAfterStart - 1);  // the in-play timer's own request lands at the full gap
        }
        pacing->StopInterstitialTimer();
        if (c.videoFramesBeforeRequest < 0) engine().Step();
        int continued = 0;
        const bool asked = Request(*pacing, continued);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(continued, asked ? 0 : 1) << "a held-back request continues at once";
        if (asked) kit->interstitials.back().report(S::CLOSE);
        EXPECT_EQ(continued, 1);
        engine::Destroy(pacing->sceneObject());
        engine().Step();
    }
}

TEST_F(InterstitialPacing, InPlayAdsComeEveryGapUntilTheGoalLine) {
    InterstitialController* pacing = MakePacing();
    InPlayAds(true);
    pacing->StartInterstitialTimer();
    engine().Step(25 * kFps - 1);
    EXPECT_TRUE(kit->interstitials.empty());
    engine().Step();
    ASSERT_EQ(kit->interstitials.size(), 1u);
    EXPECT_EQ(kit->interstitials[0].placement, "TorvikIV");
    engine().Step(4 * kFps);  // the ad runs 4 s; the next gap starts at its end
    kit->interstitials[0].report(S::SHOW);
    kit->interstitials[0].report(S::CLOSE);
    engine().Step(25 * kFps);
    ASSERT_EQ(kit->interstitials.size(), 2u);
    kit->interstitials[1].report(S::FAIL);  // a failed ad restarts the cycle like a closed one
    engine().Step(10 * kFps);
    pacing->StopInterstitialTimer();  // the goal line
    engine().Step(60 * kFps);
    EXPECT_EQ(kit->interstitials.size(), 2u);
}

TEST_F(InterstitialPacing, AStartedTimerStartedAgainLeavesNoSecondTimerBehind) {
    InterstitialController* pacing = MakePacing();
    InPlayAds(true);
    pacing->StartInterstitialTimer();
    engine().Step(10 * kFps);
    pacing->StartInterstitialTimer();
    engine().Step(10 * kFps);
    pacing->StopInterstitialTimer();  // the goal line: nothing may come after it
    engine().Step(90 * kFps);
    EXPECT_TRUE(kit->interstitials.empty());
    EXPECT_FALSE(pacing->TimerRunning());
}

TEST_F(InterstitialPacing, TheFirstFinalStatusEndsTheRequestAndLaterOnesAreDropped) {
    InterstitialController* pacing = MakePacing();
    pacing->LatestVideoWatch = -1000;
    int first = 0, second = 0;
    ASSERT_TRUE(Request(*pacing, first));
    kit->interstitials[0].report(S::SHOW);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(pacing->IsShowing());
    // A request while the ad is up does not ask again; it waits for that ad.
    pacing->LatestVideoWatch = -1000;
    EXPECT_FALSE(Request(*pacing, second));
    EXPECT_EQ(second, 0);
    kit->interstitials[0].report(S::CLOSE);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // Repeats, a FAIL after the CLOSE and a stray SHOW change nothing.
    kit->interstitials[0].report(S::CLOSE);
    kit->interstitials[0].report(S::FAIL);
    kit->interstitials[0].report(S::SHOW);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(pacing->IsShowing());
    // A late CLOSE of the first request does not end the next one.
    pacing->LatestVideoWatch = -1000;
    int third = 0;
    ASSERT_TRUE(Request(*pacing, third));
    kit->interstitials[0].report(S::CLOSE);
    EXPECT_EQ(third, 0);
    EXPECT_TRUE(pacing->IsShowing());
    kit->interstitials[1].report(S::FAIL);
    EXPECT_EQ(third, 1);
}

TEST_F(InterstitialPacing, AReportAfterTheServiceIsGoneIsDropped) {
    InterstitialController* pacing = MakePacing();
    pacing->LatestVideoWatch = -1000;  // no gap to wait for
    int continued = 0;
    ASSERT_TRUE(Request(*pacing, continued));
    engine::Destroy(pacing->sceneObject());
    engine().Step();
    kit->interstitials[0].report(S::CLOSE);
    EXPECT_EQ(continued, 0);
}

TEST_F(InterstitialPacing, TheEndOfAnAdWithNoGameSceneLeftResumesNobody) {
    // The continuation reloads the scene; the ad's end then finds no race to resume.
    InterstitialController* pacing = MakePacing();
    pacing->LatestVideoWatch = -1000;
    int continued = 0;
    ASSERT_TRUE(Request(*pacing, continued));
    ASSERT_EQ(GameController::Instance.Get(), nullptr);
    kit->interstitials[0].report(S::CLOSE);
    EXPECT_EQ(continued, 1);
    EXPECT_NEAR(pacing->LatestVideoWatch, engine::Time::timeAsDouble, 1e-9);
}
