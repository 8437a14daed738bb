/*
 * Steps the engine and watches the alpha of a BootProgressBar, which must stay at 0 for 0.2
 * seconds, then rise without falling back until it is 1. The CanvasGroup has to carry the same
 * alpha throughout, and disabling the bar or its object has to freeze the fade.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/race/BootProgressBar.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::BootProgressBar;

namespace {

class ProgressBar : public kitrace::test::GameFixture {
protected:
    ProgressBar() {
        engine::SceneObject* o = engine::SceneObject::Create("ProgressBar");
        group = o->AddComponent<engine::CanvasGroup>();
        // The bar's field is set in data; here it is set by hand before the bar wakes.
        o->SetActive(false);
        bar = o->AddComponent<BootProgressBar>();
        bar->progressBar = group;
        o->SetActive(true);
        // Taken right after activation, so Elapsed() measures from the moment the bar wakes.
        created = engine::Time::timeAsDouble;
    }
    double Elapsed() const { return engine::Time::timeAsDouble - created; }

    BootProgressBar* bar = nullptr;
    engine::CanvasGroup* group = nullptr;
    double created = 0;
};

TEST_F(ProgressBar, StaysHiddenForAFifthOfASecondThenFadesInFully) {
    EXPECT_EQ(bar->alpha(), 0.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    float previous = 0;
    while (Elapsed() < 0.6) {
        engine().Step();
        // The 1e-6 margins leave out a frame that lands on the 0.2 or 0.4 boundary, where rounding
        // could put it on either side.
        if (Elapsed() < 0.2 - 1e-6) {
            EXPECT_EQ(bar->alpha(), 0.0f) << Elapsed();
        }
        EXPECT_GE(bar->alpha(), previous);
        previous = bar->alpha();
        EXPECT_EQ(group->alpha, bar->alpha());
        if (Elapsed() > 0.2 + 1e-6 && Elapsed() < 0.4 - 1e-6) {
            EXPECT_GT(bar->alpha(), 0.0f);
        }
    }
    EXPECT_EQ(bar->alpha(), 1.0f);
}

TEST_F(ProgressBar, DisablingItStopsTheFadeWhereItIs) {
    ASSERT_TRUE(StepUntil([this] { return bar->alpha() > 0.3f; }));
    const float stoppedAt = bar->alpha();
    bar->SetEnabled(false);
    engine().Step(60);
    EXPECT_EQ(bar->alpha(), stoppedAt);
    // Proves the bar was stopped in mid-fade; at 1 it would have stood still anyway.
    EXPECT_LT(stoppedAt, 1.0f);
}

TEST_F(ProgressBar, DeactivatingItsObjectStopsTheFadeToo) {
    // Three steps stay inside the hidden delay; sixty more would have brought the bar to full
    // alpha if it still ran.
    engine().Step(3);
    bar->sceneObject()->SetActive(false);
    engine().Step(60);
    EXPECT_EQ(bar->alpha(), 0.0f);
}

}  // namespace
