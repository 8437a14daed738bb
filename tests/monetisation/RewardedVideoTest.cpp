/*
 * Follows a rewarded video from the press of the button to the reward or the failure action.
 * WatchVideoButton asks NBRewardAd, whose request lands in the fake kit; the tests then play the
 * kit by reporting statuses by hand. SUCCESS pays, whereas a failure first shows a notice that
 * holds back the failure action until it closes. The tests count frames at 60 a second, so the 2 s
 * of a notice are 120 steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/monetisation/NBRewardAd.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/publisher/PopupView.h"
#include "game/publisher/TermTable.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;
using V = NimblyVideoStatus;

namespace {

class RewardedVideo : public test::AdsFixture {
protected:
    // Builds the button by hand as the scene template would hold it, with the spinner and overlay
    // as children. No frame is stepped, so a test starts with the button still reset and needs one
    // Step before it can press. The two actions just count, which makes a double payment visible.
    RewardedVideo() {
        pacing = MakePacing();
        engine::SceneObject* o = engine::SceneObject::Create("VideoButton");
        o->AddComponent<engine::Image>();
        auto* b = o->AddComponent<engine::Button>();
        button = o->AddComponent<WatchVideoButton>();
        button->button = b;
        engine::SceneObject* spin = engine::SceneObject::Create("Spinner", o->transform());
        button->spinner = spin->AddComponent<Spinner>();
        engine::SceneObject* dim = engine::SceneObject::Create("Overlay", o->transform());
        button->overlay = dim->AddComponent<engine::Image>();
        button->Initialize("DOUBLE_REWARD", [this] { ++paid; }, [this] { ++failed; });
    }
    bool SpinnerShown() const { return button->spinner->sceneObject()->activeSelf(); }
    bool OverlayShown() const { return button->overlay->sceneObject()->activeSelf(); }

    InterstitialController* pacing = nullptr;
    WatchVideoButton* button = nullptr;
    int paid = 0;
    int failed = 0;
};

}  // namespace

TEST_F(RewardedVideo, TheButtonIsReadyAFrameAfterItsStartAndSpinsWhileAVideoIsAsked) {
    EXPECT_FALSE(button->isButtonActive);
    EXPECT_TRUE(SpinnerShown());
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(button->button->IsInteractable());
    engine().Step();
    EXPECT_TRUE(button->isButtonActive);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(button->button->IsInteractable());
    EXPECT_TRUE(log.Has("design event logType=32 sort=Ad type=impression position=DOUBLE_REWARD onlyFirst=false extra="));

    button->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    EXPECT_EQ(kit->videos[0].placement, "DOUBLE_REWARD");
    EXPECT_TRUE(SpinnerShown());
    // The button is reset as soon as the video is asked for, and this is what keeps further
    // presses from asking again.
    EXPECT_FALSE(button->isButtonActive);
    // SHOW and CLOSE alone change nothing: the button waits for the outcome.
    kit->videos[0].report(V::SHOW);
    // CLOSE says that the video has left the screen, not how it ended. The reward hangs on
    // SUCCESS, which may come later, as it does here.
    kit->videos[0].report(V::CLOSE);
    engine().Step(30);
    EXPECT_EQ(paid + failed, 0);
    EXPECT_TRUE(SpinnerShown());
    kit->videos[0].report(V::SUCCESS);
    EXPECT_EQ(paid, 1);
    EXPECT_NEAR(pacing->LatestVideoWatch, engine::Time::timeAsDouble, 1e-9) << "a video restarts the interstitial gap";
    // After a reward the button stays reset until its owner sets it up again.
    engine().Step(30);
    EXPECT_FALSE(button->isButtonActive);
    EXPECT_TRUE(SpinnerShown());
    // ReInit needs one frame before the button is active, just like the first start.
    button->ReInit();
    engine().Step();
    EXPECT_TRUE(button->isButtonActive);
}

TEST_F(RewardedVideo, ADoubleTapAsksOnceAndDuplicateReportsPayOnce) {
    engine().Step();
    button->button->Press();
    button->button->Press();  // the same frame
    engine().Step();
    button->button->Press();  // the next frame, still waiting
    ASSERT_EQ(kit->videos.size(), 1u);
    kit->videos[0].report(V::SUCCESS);
    kit->videos[0].report(V::SUCCESS);
    kit->videos[0].report(V::CANCEL);
    kit->videos[0].report(V::CLOSE);
    // Three seconds outlast the 2 s of a notice. Had the late CANCEL opened one, its failure
    // action would have run by now and shown up in failed.
    engine().Step(3 * 60);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(PopupView::Current(), nullptr) << "no notice after the reward";
}

TEST_F(RewardedVideo, EachFailureShowsItsNoticeThenTheButtonIsPressableAgain) {
    struct Case { V status; const char* term; };
    // FAIL and CANCEL share one text, while NONET and NOREADY have their own. The same button goes
    // through all four in turn, so each round also proves that the one before left it usable.
    const Case cases[] = {{V::NONET, "AD/NONET"}, {V::NOREADY, "AD/NOREADY"}, {V::FAIL, "AD/BREAK"}, {V::CANCEL, "AD/BREAK"}};
    int expectedFailures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        // Brings the button back to active: after its start in the first round, after the previous
        // failure in the later ones.
        engine().Step();
        ASSERT_TRUE(button->isButtonActive);
        button->button->Press();
        kit->videos.back().report(c.status);
        PopupView* notice = PopupView::Current();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->messageText->text, LocalizedTerms::Translate(c.term));
        EXPECT_NE(notice->messageText->text, c.term) << "the term has a text";
        // Close and cancel are hidden, which leaves OK as the button to confirm with.
        EXPECT_FALSE(notice->closeButton->sceneObject()->activeSelf());
        EXPECT_FALSE(notice->cancelButton->sceneObject()->activeSelf());
        EXPECT_EQ(failed, expectedFailures) << "the failure action waits for the notice";
        // 119 frames after the report the notice is still up, and the 120th closes it and runs the
        // failure action.
        engine().Step(2 * 60 - 1);
        EXPECT_EQ(PopupView::Current(), notice);
        engine().Step();
        EXPECT_EQ(PopupView::Current(), nullptr) << "closed after 2 s";
        EXPECT_EQ(failed, ++expectedFailures);
        EXPECT_EQ(paid, 0);
        EXPECT_TRUE(log.Has(std::string("NimblyAdManager NBRewardAd ") + StatusName(c.status)));
    }
}

TEST_F(RewardedVideo, ANoticeTimerClosesOnlyItsOwnNoticeAndEachCallbackRunsOnce) {
    NBRewardAd* front = NBRewardAd::Instance();
    int firstFailed = 0, secondFailed = 0;
    // The last argument chooses the notice. With false, as in the test for VIP further down, the
    // failure action runs inside the report.
    front->ShowRV("SHOP_REWARD", nullptr, [&] { ++firstFailed; }, true);
    kit->videos.back().report(V::NONET);
    PopupView* first = PopupView::Current();
    ASSERT_NE(first, nullptr);
    engine().Step(30);
    first->okButton->Press();  // confirmed after half a second
    EXPECT_EQ(firstFailed, 1);
    engine().Step(30);
    front->ShowRV("SHOP_REWARD", nullptr, [&] { ++secondFailed; }, true);
    kit->videos.back().report(V::NOREADY);
    PopupView* second = PopupView::Current();
    ASSERT_NE(second, nullptr);
    // The first notice opened 60 frames before the second, so after 61 more its timer stands at
    // 121 frames, past its 120, while the second has had 61.
    engine().Step(61);  // the first notice's 2 s are over: its timer must leave the second alone
    EXPECT_EQ(PopupView::Current(), second);
    EXPECT_EQ(secondFailed, 0);
    engine().Step(60);  // the second's own 2 s
    EXPECT_EQ(PopupView::Current(), nullptr);
    // Still 1: the first notice's timer ran out after OK had already run the action, and must not
    // run it again.
    EXPECT_EQ(firstFailed, 1);
    EXPECT_EQ(secondFailed, 1);
}

TEST_F(RewardedVideo, WithoutThePopupTheFailureActionRunsAtOnce) {
    int failures = 0;
    NBRewardAd::Instance()->ShowRV("VIP", nullptr, [&] { ++failures; }, false);
    kit->videos.back().report(V::CANCEL);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(PopupView::Current(), nullptr);
}

TEST_F(RewardedVideo, AReportAfterTheButtonIsGoneTellsNobody) {
    engine().Step();
    button->button->Press();
    // The video is still open at the kit when the button goes, so the SUCCESS below arrives for an
    // owner that no longer exists.
    engine::Destroy(button->sceneObject());
    engine().Step();
    kit->videos[0].report(V::SUCCESS);
    EXPECT_EQ(paid, 0);
}

TEST_F(RewardedVideo, AButtonWithoutAPlacementStaysReset) {
    // Replaces the constructor's setup before any frame has run. One Step would have made that
    // button ready, so ten frames without a change show that it stays reset.
    button->Initialize("", nullptr, nullptr);
    engine().Step(10);
    EXPECT_FALSE(button->isButtonActive);
    EXPECT_TRUE(SpinnerShown());
}
