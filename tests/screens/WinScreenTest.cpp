/*
 * Plays the win screen from a finished race to the reload of the game scene, and checks the reward
 * wheel's arithmetic separately without a scene. Win sets the coin balance, wins a race and
 * returns the screen; the tests press its buttons and then act as the ad kit by reporting a status
 * on the recorded video or interstitial. Results are read from the saved coins, the screen's texts
 * and flags, and the scene load count. The order matters: payment follows the ad's report, the
 * coins fly after the payment, and the reload or the new vehicle comes last.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/assembly/VehicleItemPosition.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/UIViewController.h"
#include "game/screens/NewVehicleView.h"
#include "game/screens/SkinProgressBar.h"
#include "game/screens/WinView.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

namespace {

/// The real game scene and win screen, with the ad kit answered by the test.
class WinScreen : public test::ScreenFixture<test::AdsFixture> {
protected:
    WinScreen() : ScreenFixture(test::ScreenSystems::Off) { pacing = MakePacing(); }
    /// Wins levelIndex + 1 in `place` and steps until the win screen takes presses.
    WinView* Win(int levelIndex, int place, int coins) {
        // Set before the race, so that the screen opens with a known balance on its coin bar.
        PersistableState::Instance()->coins = coins;
        WinRace(levelIndex, place);
        // Null if no win screen opened, which is why the tests assert the result before using it.
        return engine().FindObjectOfType<WinView>();
    }
    int Coins() const { return PersistableState::Instance()->coins; }
    bool NoThanksShown(const WinView& w) const { return w.noThanksButtonPivot->sceneObject()->activeSelf(); }
    /// Steps until the game scene reloads; the frames it took, or -1.
    int UntilReload() {
        // The count is taken anew on every call, so a second call after a reload returns -1 unless
        // the scene loads once more. The tests use that to prove there was a single reload.
        const int loads = engine().scenes().loadCount();
        // 600 frames are ten seconds of play.
        for (int i = 0; i < 600; ++i) {
            if (engine().scenes().loadCount() > loads) return i;
            engine().Step();
        }
        return -1;
    }
    InterstitialController* pacing = nullptr;
};

RewardWheel& Bands(RewardWheel& wheel) {
    // Pairs of a largest deflection and its multiplier, in rising order. Up to 10 degrees pays 5,
    // up to 25 pays 3, and the last band also takes everything beyond 49.
    wheel.scoreAngles = {{10, 5}, {25, 3}, {49, 2}};
    return wheel;
}

}  // namespace

TEST(WinWheel, AnglesReadAsTheirDeflectionFromTheCentre) {
    RewardWheel wheel;
    Bands(wheel);
    struct Case { float stored; int multiplier; };
    // Stored angles run from 0 to 360, so 350 is a deflection of 10 and pays 5, 335 is 25 and pays
    // 3, and 311 is 49 and pays 2. The band limits belong to the inner band, while 10.5 already
    // falls into the next. 60, 270 and 180 lie past the last limit and keep its multiplier.
    for (const Case c : {Case{350, 5}, Case{10, 5}, Case{0, 5}, Case{10.5f, 3}, Case{335, 3}, Case{30, 2}, Case{311, 2},
                         Case{60, 2}, Case{270, 2}, Case{180, 2}}) {
        EXPECT_EQ(wheel.MultiplierAt(c.stored), c.multiplier) << c.stored << " degrees";
    }
}

TEST(WinWheel, TheRewardIsAlwaysTenToFortyNineAndReachesBothEnds) {
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int r = WinView::DrawCoinReward();
        ASSERT_GE(r, WinView::kMinReward);
        ASSERT_LE(r, WinView::kMaxReward);
        seen.insert(r);
    }
    // 10 to 49 inclusive is 40 values. With 5000 draws an even spread gives each about 125 hits,
    // so a value that is missing points to a wrong range and not to bad luck.
    EXPECT_EQ(seen.size(), 40u);
}

TEST(WinWheel, PlaceWords) {
    EXPECT_EQ(WinView::GetLocalizedPositionKey(1), "FIRST");
    EXPECT_EQ(WinView::GetLocalizedPositionKey(2), "SECOND");
    EXPECT_EQ(WinView::GetLocalizedPositionKey(3), "THIRD");
    // Any place outside 1 to 3 falls back to the last word, including 0 and places past the
    // fourth.
    EXPECT_EQ(WinView::GetLocalizedPositionKey(5), "FOURTH");
    EXPECT_EQ(WinView::GetLocalizedPositionKey(0), "FOURTH");
}

TEST_F(WinScreen, OpensWithThePlaceTheRewardAndTheSwingingWheelAndNoThanksOnlyAfterTwoSeconds) {
    WinView* win = Win(3, 3, 100);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->titleText->text, "THIRD!");
    const int reward = win->coinRewardAmount;
    EXPECT_GE(reward, 10);
    EXPECT_LE(reward, 49);
    EXPECT_EQ(win->coinRewardText->text, "+" + std::to_string(reward));
    // Only the number is looked for, so the wording around it can change.
    EXPECT_NE(win->noThanksText->text.find(std::to_string(reward)), std::string::npos) << win->noThanksText->text;
    EXPECT_TRUE(win->rewardWheel->isSpinning);
    EXPECT_FALSE(NoThanksShown(*win));
    EXPECT_EQ(win->coinbar->coinText->text, "100");

    std::set<int> multipliers;
    for (int i = 0; i < 100; ++i) {  // 1.7 s: still no "no thanks"; the claim label follows the arrow
        engine().Step();
        // Read after the step and compared with the label of the same frame: the label must not
        // lag a frame behind the arrow, or it would promise a different sum from the one being
        // paid.
        const int m = win->rewardWheel->GetMultiplier();
        multipliers.insert(m);
        EXPECT_EQ(win->claimButtonText->text, "CLAIM " + std::to_string(reward * m));
    }
    EXPECT_GE(multipliers.size(), 2u) << "the arrow swings over more than one band";
    EXPECT_FALSE(NoThanksShown(*win));
    // 130 frames in all, about 2.2 s, just past the two-second delay.
    engine().Step(30);
    EXPECT_TRUE(NoThanksShown(*win));
    EXPECT_EQ(Coins(), 100) << "nothing is paid before a choice";
}

TEST_F(WinScreen, ClaimStopsTheWheelPaysTheMultipliedRewardOnceSavedBeforeTheCoinsFlyThenReloadsOnce) {
    WinView* win = Win(3, 1, 100);
    ASSERT_NE(win, nullptr);
    engine().Step(40);
    ASSERT_TRUE(win->claimButton->IsInteractable());
    EXPECT_EQ(win->claimButton->targetGraphic->tint, win->claimButton->normalColor) << "a pressable video button is not greyed";
    // Kept from before the press, because a paid claim overwrites coinRewardAmount with the
    // multiplied sum.
    const int reward = win->coinRewardAmount;
    win->claimButton->Press();
    EXPECT_EQ(win->claimButton->targetGraphic->tint, win->claimButton->disabledColor);
    EXPECT_FALSE(win->rewardWheel->isSpinning);
    // Can be read only now: until the press stops the wheel, the multiplier changes with the
    // swing.
    const int multiplier = win->rewardWheel->GetMultiplier();
    ASSERT_EQ(kit->videos.size(), 1u);
    EXPECT_EQ(kit->videos[0].placement, "DOUBLE_REWARD");
    engine().Step(30);  // the arrow stays where the press stopped it while the video plays
    EXPECT_EQ(win->rewardWheel->GetMultiplier(), multiplier);
    // The kit reports the success first and the closing of the video second; together they must
    // pay once.
    kit->videos[0].report(NimblyVideoStatus::SUCCESS);
    kit->videos[0].report(NimblyVideoStatus::CLOSE);

    EXPECT_EQ(win->coinRewardAmount, reward * multiplier);
    EXPECT_EQ(Coins(), 100 + reward * multiplier) << "saved before the burst";
    EXPECT_TRUE(win->ContinueStarted());
    EXPECT_FALSE(win->claimButton->IsInteractable());
    EXPECT_FALSE(win->noThanksButton->IsInteractable());
    // The continue has started, so all three ways of leaving the screen must do nothing: no second
    // payment, no interstitial and no further reload.
    win->OnClaimButtonClicked();  // a second reward callback pays nothing more
    win->GoToNextLevel();
    win->NoThanksButtonClicked();
    EXPECT_EQ(Coins(), 100 + reward * multiplier);
    EXPECT_EQ(kit->interstitials.size(), 0u);

    engine().Step(20);
    EXPECT_GT(win->coinAnimator->coinsInFlight, 0);
    // The shown count climbs from the old balance of 100 as coins arrive, while the saved one
    // already holds the full sum. It must not start again from zero.
    EXPECT_GT(win->ShownCoins(), 100 - 1);
    const int frames = UntilReload();
    EXPECT_GT(frames, 60) << "the coins land before the next level loads";
    EXPECT_NE(frames, -1);
    // Watches another 600 frames for a second load.
    EXPECT_EQ(UntilReload(), -1) << "one reload";
    EXPECT_EQ(Coins(), 100 + reward * multiplier);
}

TEST_F(WinScreen, AVideoThatDoesNotPaySwingsTheWheelAgainAndLeavesTheRewardAsItWas) {
    WinView* win = Win(3, 2, 0);
    ASSERT_NE(win, nullptr);
    engine().Step(40);
    const int reward = win->coinRewardAmount;
    win->claimButton->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    kit->videos[0].report(NimblyVideoStatus::CANCEL);
    // 150 frames are 2.5 s, enough to outlast the notice.
    engine().Step(150);  // the kit's notice stays up for two seconds first
    EXPECT_TRUE(win->rewardWheel->isSpinning);
    EXPECT_TRUE(win->claimButton->IsInteractable()) << "the user can try again";
    // The multiplier is applied only on payment, so a cancelled video must leave the plain reward
    // for the next try or for "no thanks".
    EXPECT_EQ(win->coinRewardAmount, reward);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(win->ContinueStarted());
}

TEST_F(WinScreen, NoThanksShowsTheInterstitialThenPaysThePlainRewardOnceHoweverOftenItIsPressed) {
    WinView* win = Win(6, 4, 7);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->titleText->text, "FOURTH!");
    // Past the two seconds after which the button appears.
    engine().Step(130);
    const int reward = win->coinRewardAmount;
    ASSERT_TRUE(win->noThanksButton->IsInteractable());
    win->noThanksButton->Press();
    // The second press comes while the first one's ad is still open and must neither ask for
    // another ad nor log another click.
    win->noThanksButton->Press();
    ASSERT_EQ(kit->interstitials.size(), 1u);
    EXPECT_EQ(Coins(), 7) << "the ad comes first";
    kit->interstitials[0].report(NimblyIntersitialStatus::SHOW);
    kit->interstitials[0].report(NimblyIntersitialStatus::CLOSE);
    // The plain reward, without the wheel's multiplier, is paid once the ad has closed.
    EXPECT_EQ(Coins(), 7 + reward);
    EXPECT_TRUE(Count("design event logType=32 sort=Ad type=click position=Next onlyFirst=false extra=") == 1);
    EXPECT_NE(UntilReload(), -1);
    EXPECT_EQ(Coins(), 7 + reward);
}

TEST_F(WinScreen, ShowsTheStepTowardsTheNextOfferAndHidesItWhenTheOfferIsDue) {
    // Unlocks at 5 and offers 3 and 7 levels after one: level 4 is two of six levels on from the
    // first offer at 2, level 3 one of six.
    WinView* win = Win(3, 1, 0);
    ASSERT_NE(win, nullptr);
    SkinProgressBar* bar = win->skinProgressBar.Get();
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->canvasGroup->alpha, 0.0f) << "the catalogue has an offer left";
    ASSERT_NE(bar->characterPreviewCameraSetup, nullptr) << "the offer's character, live";
    // The bar draws the very texture that the preview camera renders into, so the character on it
    // is live.
    EXPECT_EQ(bar->progressInner->texture, bar->characterPreviewCameraSetup->RenderTexture);
    EXPECT_FALSE(win->offerDue);
    // The span runs from the offer at 2 to the next at 5 + 3 = 8, hence the six: level 4 gives (4
    // - 2) / 6 and the level before it (3 - 2) / 6.
    EXPECT_FLOAT_EQ(win->offerProgressCurrent, 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(win->offerProgressPrevious, 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(bar->currentOneTimeOfferProgress, 2.0f / 6.0f);

    // This starts another race, so the pointers taken from the first win screen are not used from
    // here on.
    WinView* due = Win(7, 1, 0);  // level 8 = 5 + 3
    ASSERT_NE(due, nullptr);
    EXPECT_TRUE(due->offerDue);
    EXPECT_EQ(due->skinProgressBar->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(due->skinProgressBar->characterPreviewCameraSetup, nullptr);
}

TEST_F(WinScreen, WinningAnUnlockLevelLandsTheCoinsThenShowsTheNewVehicleUntilContinue) {
    WinView* win = Win(4, 1, 0);  // level 5 unlocks the next vehicle
    ASSERT_NE(win, nullptr);
    const int reward = win->coinRewardAmount;
    // Called directly, which skips the buttons and the ad and pays the plain reward at once.
    win->GoToNextLevel();
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(engine().FindObjectOfType<NewVehicleView>(), nullptr) << "the coins land first";
    // Also serves as the wait: its 600 frames let the coins land and the new vehicle open.
    EXPECT_EQ(UntilReload(), -1) << "the new vehicle waits for continue";
    NewVehicleView* unlocked = engine().FindObjectOfType<NewVehicleView>();
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->titleText->text, "Motorbike");
    EXPECT_FALSE(win->skinProgressBar && win->skinProgressBar->canvasGroup->alpha > 0) << "the offer progress is hidden";
    EXPECT_EQ(win->skinProgressBar->characterPreviewCameraSetup, nullptr) << "and its rig gone";
    // The motorbike turns live with a part in each slot, in the user's colour; the icon steps aside.
    const CharacterPreviewCameraSetup* rig = unlocked->characterPreviewCameraSetup.Get();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->model(), nullptr);
    EXPECT_EQ(rig->model()->name, "Motorbike");
    // The argument asks for inactive children too, so a slot that is switched off is checked as
    // well.
    const auto slots = rig->model()->GetComponentsInChildren<VehicleItemPosition>(true);
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(slots.empty());
    for (const VehicleItemPosition* slot : slots) EXPECT_EQ(slot->transform()->children().size(), 1u) << slot->sceneObject()->name;
    EXPECT_EQ(unlocked->vehicleImage->texture, rig->RenderTexture);
    EXPECT_TRUE(unlocked->vehicleImage->sceneObject()->activeSelf());
    EXPECT_FALSE(unlocked->previewImage->sceneObject()->activeSelf());
    // An unlockable with no model shows its icon, and the rig goes.
    LevelUnlockable iconOnly;
    iconOnly.unlockableTitle = "Plane";
    iconOnly.unlockableIcon = engine::Sprite{"shape:star"};
    // Loading a second reward into the open view replaces the first one, so the rig pointer above
    // must not be read after this.
    unlocked->loadReward(iconOnly);
    EXPECT_EQ(unlocked->characterPreviewCameraSetup, nullptr);
    EXPECT_TRUE(unlocked->previewImage->sceneObject()->activeSelf());
    EXPECT_FALSE(unlocked->vehicleImage->sceneObject()->activeSelf());
    unlocked->continueButton->Press();
    unlocked->continueButton->Press();
    // Closes whatever interstitials were shown; with none the loop does nothing, and the reload
    // must come either way.
    for (auto& shown : kit->interstitials) shown.report(NimblyIntersitialStatus::CLOSE);
    EXPECT_NE(UntilReload(), -1);
    EXPECT_EQ(UntilReload(), -1) << "one reload";
}
