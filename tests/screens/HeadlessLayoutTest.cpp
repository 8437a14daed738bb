/*
 * Checks that the screens are laid out again only when something they read has changed. A race
 * runs without painting while the UI system's layout count is watched over quiet frames; then the
 * window changes shape, and the markers and the content column are compared with values worked out
 * from their parents' new rectangles.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/course/PositionIndicator.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/LevelView.h"
#include "game/screens/ScreenFit.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"

using namespace kitrace;
using engine::Vector2;

namespace {

/// The real game scene with screens, as the headless program runs it: nothing paints.
class HeadlessLayout : public test::ScreenFixture<> {
protected:
    // StartRace takes a zero-based index, so 2 is the third level. The result is null when no
    // level view is found, and the caller has to check it.
    LevelView* StartLevelThree() {
        StartRace(2);
        engine().Step(4);
        return engine().FindObjectOfType<LevelView>();
    }
};

}  // namespace

TEST_F(HeadlessLayout, ARunningRaceLaysTheScreensOutOnlyWhenTheScreenChanges) {
    LevelView* view = StartLevelThree();
    ASSERT_NE(view, nullptr);
    // Taken after the race has started, so the layouts needed to open the screens are not counted.
    // The comparison is exact: a single extra layout in 120 frames fails it.
    const std::uint64_t before = ui.layoutCount();
    engine().Step(120);
    EXPECT_EQ(ui.layoutCount(), before) << "the markers and the content column read nothing that changed";

    // A new window shape: the markers and the content column follow it in the next frame.
    ui.SetScreenSize({960, 540});
    engine().Step(30);
    ProgressBar& bar = *view->progressBar;
    ASSERT_FALSE(bar.positionIndicators.empty());
    // A marker with no progress sits at x 0 whatever the width, so the position check alone would
    // hold even if the markers ignored the new window.
    bool moved = false;
    for (const auto& m : bar.positionIndicators) {
        const float width = m->parentRectTransform->rect().width;
        EXPECT_FLOAT_EQ(m->rectTransform->anchoredPosition.x, width * m->currentProgress);
        moved = moved || m->currentProgress > 0.0f;
    }
    EXPECT_TRUE(moved) << "some racer has set off, so the width shows in the position";
    std::vector<ScreenFit*> fits = view->sceneObject()->GetComponentsInChildren<ScreenFit>(false);
    ASSERT_FALSE(fits.empty());
    for (ScreenFit* fit : fits) {
        const auto* parent = fit->transform()->parent()->GetComponent<engine::RectTransform>();
        // The expected scale comes from the parent's size as it is now; finding the same number on
        // the transform shows that the fit was applied again after the resize.
        const float s = fit->ScaleFor({parent->rect().width, parent->rect().height});
        EXPECT_LT(s, 1.0f) << "a landscape window shrinks the column";
        EXPECT_FLOAT_EQ(fit->transform()->localScale().x, s);
    }
}
