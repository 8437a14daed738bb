/*
 * Checks that layout turns anchors, pivots, positions and sizes into screen rectangles with the
 * origin at the bottom left. Canvas scaling, the vertical and grid groups, the content size fitter
 * and the safe area build on that rule and get worked numbers of their own. Most tests set up
 * elements, call Layout() and compare worldRect(). The last one leaves Layout() out to show that
 * reading a rectangle brings the layout up to date by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

// One element directly under a full-screen canvas; `size` is added to the span between the anchors
// rather than being the final size.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    UiRect expected;  ///< screen pixels on a 1000x2000 screen with a 1000x2000 reference
};

// Size is the anchor span times the parent plus `size`, and the pivot sits at its own fraction of
// that span plus `position`. StretchWithMargins: 1000 - 40 = 960 wide, centred, so x = 20. TopBar:
// the span is flat at 2000, the pivot is the top edge at 2000 - 50 = 1950, and 200 of height puts
// the bottom at 1750. RightColumnHalfHeight: 0.25 to 0.75 of 2000 is 1000 high, starting at 500.
const LayoutCase kLayoutCases[] = {
    {"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 950, 200, 100}},
    {"CentredOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 300}, {200, 100}, {300, 1250, 200, 100}},
    {"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 1930, 100, 50}},
    {"PivotAtTopLeftOnCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {500, 900, 200, 100}},
    {"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 960, 1940}},
    {"StretchShifted", {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, -5}, {0, 0}, {15, -5, 1000, 2000}},
    {"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1750, 1000, 200}},
    {"RightColumnHalfHeight", {1, 0.25f}, {1, 0.75f}, {1, 0.5f}, {0, 0}, {120, 0}, {880, 500, 120, 1000}},
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

void ExpectRect(const UiRect& got, const UiRect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

}  // namespace

TEST_P(RectLayout, PlacesTheRectangleFromAnchorsPivotPositionAndSize) {
    const LayoutCase& c = GetParam();
    UiScene s({1000, 2000});
    SceneObject* canvas = s.Canvas("Canvas");
    // Same as the screen, so the scale is 1 and units equal pixels in the expected values.
    canvas->GetComponent<Canvas>()->referenceResolution = {1000, 2000};
    RectTransform* rt = s.Element("E", canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    s.ui.Layout();
    ExpectRect(rt->worldRect(), c.expected);
    // The pivot's world position is where the Transform ended up.
    const Vector3 p = rt->transform()->position();
    EXPECT_NEAR(p.x, c.expected.x + c.pivot.x * c.expected.width, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y + c.pivot.y * c.expected.height, 1e-3f);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Ui, RectLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST(UiCanvas, ScaleFollowsTheScreenAgainstTheReference) {
    struct Case { Vector2 screen; float match; float scale; };
    // Against 1080x1920, match 0 takes the width ratio, match 1 the height ratio, and values
    // between blend them as powers. For 1080x2400 the ratios are 1 and 1.25, so match 0.5 gives
    // sqrt(1 * 1.25). An empty screen gives 1 instead of 0.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},   {{540, 960}, 0.5f, 0.5f},     {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},  {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)}, {{0, 0}, 0.5f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(UiCanvas, ReferenceUnitsBecomeScreenPixelsThroughTheScale) {
    UiScene s({540, 960});
    SceneObject* canvas = s.Canvas("Canvas");
    RectTransform* parent = s.Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    // Multiplies with the canvas scale and shrinks the panel around its pivot, here its middle, so
    // it stays centred.
    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    RectTransform* child = s.Element("Child", parent->sceneObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    s.ui.Layout();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // Panel: 1000x1840 units centred on the 540x960 screen, at a quarter: canvas half, own half.
    ExpectRect(parent->worldRect(), {145, 250, 250, 460});
    // The child starts at the panel's bottom left corner and inherits the quarter scale: 200x100
    // becomes 50x25.
    ExpectRect(child->worldRect(), {145, 250, 50, 25});
}

TEST(UiLayout, MovingTheTransformDirectlyBecomesTheAnchoredPosition) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    // Anchored to the bottom left corner at scale 1, so anchoredPosition and world position are
    // the same numbers.
    RectTransform* rt = s.Element("Coin", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {80, 80});
    s.ui.Layout();
    rt->transform()->SetPosition({540, 960, 0});  // a tween of the world position
    s.ui.Layout();
    EXPECT_NEAR(rt->anchoredPosition.x, 540, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 960, 1e-3f);
    EXPECT_NEAR(rt->worldRect().center().x, 540, 1e-3f);
    // And the other way: a new anchoredPosition moves the Transform at the next layout.
    rt->anchoredPosition = {200, 300};
    s.ui.Layout();
    EXPECT_NEAR(rt->transform()->position().x, 200, 1e-3f);
    EXPECT_NEAR(rt->transform()->position().y, 300, 1e-3f);
}

TEST(UiLayout, VerticalGroupStacksChildrenAndTheFitterGrowsToThem) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    // Pivot and anchor at the top left: the top edge stays at 1920 while the fitter grows the list
    // downwards from its placeholder height of 10.
    RectTransform* list = s.Element("List", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 10});
    auto* group = list->sceneObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};  // left, right, top, bottom
    group->spacing = 5;
    // Together with the force-expand flag this replaces the children's own width of 100 by the
    // inner width, 500 - 10 - 20 = 470. Heights stay their own.
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    list->sceneObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* a = s.Element("A", list->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    RectTransform* b = s.Element("B", list->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    RectTransform* hidden = s.Element("Hidden", list->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 70});
    // Neither this child nor the one with ignoreLayout takes up height or spacing; each would
    // otherwise add 70 + 5 to the list.
    hidden->sceneObject()->SetActive(false);
    RectTransform* ignored = s.Element("Ignored", list->sceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 70});
    ignored->sceneObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    s.ui.Layout();
    // Height: 30 top + 100 + 5 + 50 + 40 bottom.
    EXPECT_NEAR(list->rect().height, 225, 1e-3f);
    ExpectRect(list->worldRect(), {0, 1920 - 225, 500, 225});
    // Children span the inner width, top to bottom.
    ExpectRect(a->worldRect(), {10, 1920 - 30 - 100, 470, 100});
    // B starts 30 + 100 + 5 = 135 below the top, and its bottom edge is 50 further down.
    ExpectRect(b->worldRect(), {10, 1920 - 135 - 50, 470, 50});
}

TEST(UiLayout, GridFillsRowsOfFixedColumns) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    RectTransform* grid = s.Element("Grid", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 10});
    auto* g = grid->sceneObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {300, 200};
    g->spacing = {20, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Seven cells in three columns need three rows, the last holding a single cell. The height of
    // 10 set above gives way to 3 * 200 + 2 * 10 = 620.
    g->constraintCount = 3;
    grid->sceneObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(s.Element("C" + std::to_string(i), grid->sceneObject(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    s.ui.Layout();
    EXPECT_NEAR(grid->rect().height, 3 * 200 + 2 * 10, 1e-3f);
    ExpectRect(cells[0]->worldRect(), {0, 1920 - 200, 300, 200});
    // Index 4 is row 1, column 1: x = 300 + 20, and the bottom is 200 + 10 + 200 = 410 below the
    // top.
    ExpectRect(cells[4]->worldRect(), {320, 1920 - 410, 300, 200});  // second row, middle
    ExpectRect(cells[6]->worldRect(), {0, 1920 - 620, 300, 200});    // third row starts again at the left
}

TEST(UiLayout, SafeAreaKeepsItsChildrenOutOfTheNotch) {
    UiScene s;
    // The area ends at 60 + 1760 = 1820, which leaves the 100 px above it.
    s.ui.SetSafeArea(UiRect{0, 60, 1080, 1760});  // 100 px notch at the top, 60 px bar at the bottom
    SceneObject* canvas = s.Canvas("Canvas");
    RectTransform* safe = s.Element("Safe", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->sceneObject()->AddComponent<SafeArea>();
    RectTransform* top = s.Element("TopBar", safe->sceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120});
    s.ui.Layout();
    ExpectRect(safe->worldRect(), {0, 60, 1080, 1760});
    // Hangs from the top of the safe area, not of the screen: 1820 - 120 = 1700.
    ExpectRect(top->worldRect(), {0, 1700, 1080, 120});
}

TEST(UiLayout, HeadlessFramesLayOutOnlyWhenSomethingReadsTheLayout) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    RectTransform* rt = s.Element("Badge", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {80, 80});
    s.engine.Step(3);
    // Nobody looked: the canvas was never placed at the screen's centre.
    EXPECT_EQ(canvas->transform()->position(), Vector3(0, 0, 0));
    // A read lays out first, and sees the frame's state.
    EXPECT_NEAR(rt->worldRect().center().x, 100, 1e-3f);
    // Has to follow the worldRect() read above. Reading the Transform's position does not lay out,
    // as the check after the three steps shows.
    EXPECT_EQ(canvas->transform()->position(), Vector3(540, 960, 0));
    rt->anchoredPosition = {300, 200};
    s.engine.Step();
    // The first read does not freeze the layout: a change and another frame make the next read lay
    // out again.
    EXPECT_NEAR(rt->worldRect().center().x, 300, 1e-3f);
    EXPECT_NEAR(rt->rect().width, 80, 1e-3f);
    // A destroyed screen leaves the canvas registry with its object.
    const std::size_t before = Canvas::Existing().size();
    engine::Destroy(canvas);
    // The count is taken after this frame, and compared with `before` so that it does not rest on
    // an absolute number. `canvas` and `rt` must not be used from here on.
    s.engine.Step();
    EXPECT_EQ(Canvas::Existing().size(), before - 1);
    EXPECT_TRUE(s.ui.drawItems().empty());
}
