/*
 * Checks the bar on the win screen that counts towards the next character offer: its percentage
 * text, its count-up and pulse, and when it stays hidden. The rounding needs no scene, while the
 * other tests win a race and inspect the bar of the WinView that appears.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/SkinProgressBar.h"
#include "game/screens/UIViewController.h"
#include "game/screens/WinView.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

TEST(SkinProgressPercent, RoundsToTheNearestWholePercentAndAnExactHalfToTheEvenNeighbour) {
    struct Case { float progress; const char* shown; };
    for (const Case c : {Case{0.0f, "0%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{0.625f, "62%"},
                         Case{0.875f, "88%"}, Case{0.5f, "50%"}, Case{1.0f / 3.0f, "33%"}, Case{2.0f / 3.0f, "67%"},
                         Case{1.0f, "100%"}}) {
        EXPECT_EQ(SkinProgressBar::PercentText(c.progress), c.shown) << c.progress;
    }
}

namespace {

class SkinProgress : public test::ScreenFixture<test::AdsFixture> {
protected:
    SkinProgress() : ScreenFixture(test::ScreenSystems::Off) { MakePacing(); }
    // Takes a level counted from 1, while WinRace gets one less: Win(7) calls WinRace(6).
    WinView* Win(int level) {
        WinRace(level - 1);
        return engine().FindObjectOfType<WinView>();
    }
};

TEST_F(SkinProgress, CountsUpFromBeforeThisWinToAfterItThenPulsesOnceFromItsOwnScale) {
    WinView* win = Win(7);  // between the offers of levels 2 and 8 of the schedule
    ASSERT_NE(win, nullptr);
    SkinProgressBar* bar = win->skinProgressBar.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->characterStub);
    EXPECT_EQ(bar->characterStub->name(), "Astronaut") << "the character the next offer gives away";
    // Fixed values replace those of the real schedule, so the count must run from 50% to 75%.
    bar->previousOneTimeOfferProgress = 0.5f;
    bar->currentOneTimeOfferProgress = 0.75f;
    bar->setProgress(0.5f);
    bar->animateProgress();
    EXPECT_EQ(bar->percentageText->text, "50%");
    const engine::Vector3 rest = bar->transform()->localScale();
    engine().StepSeconds(0.85);
    EXPECT_EQ(bar->percentageText->text, "75%");
    // The frame of the peak is not known, so the largest scale over 60 frames is kept.
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        engine().Step();
        largest = std::max(largest, bar->transform()->localScale().x);
    }
    EXPECT_GT(largest, rest.x * 1.05f) << "a pulse";
    EXPECT_NEAR(bar->transform()->localScale().x, rest.x, 1e-3f) << "and back";
    // Run again: the pulse starts from the same scale, not from where the last one stood.
    bar->animateProgress();
    engine().StepSeconds(0.8 + 0.3);
    // Restarts after the count-up is over, without waiting for the bar to settle.
    bar->animateProgress();
    engine().StepSeconds(2.0);
    EXPECT_NEAR(bar->transform()->localScale().x, rest.x, 1e-3f);
}

TEST_F(SkinProgress, HiddenOnOfferLevelsAndOnceEveryOfferCharacterIsOwned) {
    WinView* due = Win(2);
    ASSERT_NE(due, nullptr);
    ASSERT_NE(due->skinProgressBar, nullptr);
    EXPECT_EQ(due->skinProgressBar->canvasGroup->alpha, 0.0f);
    // Level 3 is no offer level, so here only the ownership of all three can hide the bar.
    PersistableState::Instance()->unlockedCharacters = {"Astronaut", "Wizard", "Diver"};
    WinView* none = Win(3);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->skinProgressBar->canvasGroup->alpha, 0.0f);
}

}  // namespace
