/*
 * Drives taps and raycasts through a scene of canvases and boxes to pin down which element gets
 * the pointer. Between canvases the sorting order decides and then the opening order; inside a
 * canvas, later siblings and children win. Canvas groups, masks, rotation and inactive objects
 * then change what can be hit. The later tests follow a press through frames: Down and Up supply
 * the input, and engine.Step() runs the frame whose effects are checked.
 */
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/ui/Mask.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {
// Where a box at offset {0, 0} has its middle on the 1080x1920 screen.
const Vector2 kCentre{540, 960};
}

TEST(UiHitTest, AScreenOpenedLaterTakesThePointerFirst) {
    UiScene s;
    int below = 0, above = 0;
    // Both boxes cover the same area, so the order of the canvases alone decides who is clicked.
    s.ButtonBox("Below", s.Canvas("First"), {0, 0}, {600, 200}, &below);
    s.ButtonBox("Above", s.Canvas("Second"), {0, 0}, {600, 200}, &above);
    s.Tap(kCentre);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
}

TEST(UiHitTest, SortingOrderWinsOverOpeningOrder) {
    UiScene s;
    int first = 0, second = 0;
    // Order 5 beats order 0 although "Second" is opened later, the reverse of the test above.
    s.ButtonBox("OnTop", s.Canvas("First", 5), {0, 0}, {600, 200}, &first);
    s.ButtonBox("Under", s.Canvas("Second", 0), {0, 0}, {600, 200}, &second);
    s.Tap(kCentre);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Draw order follows the same rule: the sorted-first canvas is painted last.
    s.engine.Step();
    ASSERT_EQ(s.ui.drawItems().size(), 2u);
    EXPECT_EQ(s.ui.drawItems().back().graphic->sceneObject()->name, "OnTop");
}

TEST(UiHitTest, CanvasGroupsDecideWhetherThePointerStopsOrPasses) {
    struct Case {
        const char* name;
        bool interactable, blocksRaycasts;
        int belowClicks, aboveClicks;
    };
    // blocksRaycasts alone decides whether the lower button is reached; interactable only decides
    // whether the upper one clicks once it is hit. Hence "neither" behaves like "not blocking":
    // the pointer passes before interactable matters.
    const Case cases[] = {
        {"normal", true, true, 0, 1},
        {"not blocking: passes through", true, false, 1, 0},
        {"not interactable: still catches, clicks nothing", false, true, 0, 0},
        {"neither", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        UiScene s;
        int below = 0, above = 0;
        s.ButtonBox("Below", s.Canvas("Lower"), {0, 0}, {600, 200}, &below);
        SceneObject* upper = s.Canvas("Upper");
        auto* group = upper->AddComponent<CanvasGroup>();
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        // The group sits two levels up: groups apply to their whole subtree.
        RectTransform* panel = s.Element("Panel", upper, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        s.ButtonBox("Above", panel->sceneObject(), {0, 0}, {600, 200}, &above);
        s.Tap(kCentre);
        EXPECT_EQ(below, c.belowClicks) << c.name;
        EXPECT_EQ(above, c.aboveClicks) << c.name;
    }
}

TEST(UiHitTest, NestedGroupsMultiplyAlphaUnlessOneIgnoresItsParents) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* panel = s.Element("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->sceneObject()->AddComponent<CanvasGroup>()->alpha = 0.4f;
    s.Box("Inner", panel->sceneObject(), {0, 0}, {100, 100});
    Image* own = s.Box("Own", panel->sceneObject(), {0, 300}, {100, 100});
    auto* ownGroup = own->sceneObject()->AddComponent<CanvasGroup>();
    ownGroup->alpha = 0.9f;
    // Cuts "Own" off from both groups above it. "Inner" gets 0.5 * 0.4 = 0.2, while "Own" keeps
    // its 0.9 instead of 0.5 * 0.4 * 0.9 = 0.18.
    ownGroup->ignoreParentGroups = true;
    s.ui.Layout();
    ASSERT_EQ(s.ui.drawItems().size(), 2u);
    EXPECT_FLOAT_EQ(s.ui.drawItems()[0].alpha, 0.2f);
    EXPECT_FLOAT_EQ(s.ui.drawItems()[1].alpha, 0.9f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(own->sceneObject()), 0.9f);
}

TEST(UiHitTest, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    // Back reaches 400 to each side of the centre, Child only 100, and Front covers 200 to 400 on
    // the right. So the centre lies on Back and Child, +300 on Back and Front, -300 on Back alone,
    // and {10, 10} on nothing.
    Image* back = s.Box("Back", canvas, {0, 0}, {800, 800});
    Image* child = s.Box("Child", back->sceneObject(), {0, 0}, {200, 200});
    Image* front = s.Box("Front", canvas, {300, 0}, {200, 200});
    s.ui.Layout();
    EXPECT_EQ(s.ui.Raycast(kCentre), child->sceneObject());
    EXPECT_EQ(s.ui.Raycast(kCentre + Vector2(300, 0)), front->sceneObject());
    EXPECT_EQ(s.ui.Raycast(kCentre + Vector2(-300, 0)), back->sceneObject());
    EXPECT_EQ(s.ui.Raycast({10, 10}), nullptr);
    // A graphic that is not a raycast target lets the pointer through.
    child->raycastTarget = false;
    s.ui.Layout();
    EXPECT_EQ(s.ui.Raycast(kCentre), back->sceneObject());
    // Inactive elements are neither drawn nor hit.
    front->sceneObject()->SetActive(false);
    s.ui.Layout();
    EXPECT_EQ(s.ui.Raycast(kCentre + Vector2(300, 0)), back->sceneObject());
}

TEST(UiHitTest, MaskClipsHitsAndRotationTurnsTheHitArea) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    Image* view = s.Box("View", canvas, {0, 0}, {400, 400});
    // Keeps the view itself from answering, so a hit can only come from "Wide". The mask clips all
    // the same.
    view->raycastTarget = false;
    view->sceneObject()->AddComponent<Mask>();
    Image* wide = s.Box("Wide", view->sceneObject(), {0, 0}, {1000, 100});
    s.ui.Layout();
    // The view ends 200 from the centre and "Wide" 500 from it: 150 is inside both, 350 is inside
    // "Wide" but cut off by the mask.
    EXPECT_EQ(s.ui.Raycast(kCentre + Vector2(150, 0)), wide->sceneObject());
    EXPECT_EQ(s.ui.Raycast(kCentre + Vector2(350, 0)), nullptr);  // outside the mask
    Image* bar = s.Box("Bar", canvas, {0, -600}, {400, 60});
    const Vector2 barCentre = kCentre + Vector2(0, -600);
    s.ui.Layout();
    // The bar is 60 tall, so 150 above its middle misses. After the quarter turn it reaches 200 up
    // and down but only 30 sideways, so the two probes swap results.
    EXPECT_EQ(s.ui.Raycast(barCentre + Vector2(0, 150)), nullptr);
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    s.ui.Layout();
    EXPECT_EQ(s.ui.Raycast(barCentre + Vector2(0, 150)), bar->sceneObject());
    EXPECT_EQ(s.ui.Raycast(barCentre + Vector2(150, 0)), nullptr);
}

TEST(UiHitTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    UiScene s;
    int clicks = 0, downs = 0, ups = 0;
    SceneObject* canvas = s.Canvas("Canvas");
    Button* b = s.ButtonBox("Start", canvas, {0, 0}, {600, 200}, &clicks);
    b->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    b->onPointerUp.AddListener([&](const PointerEventData&) { ++ups; });
    s.Down(kCentre);
    s.engine.Step();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(b->isPressed());
    EXPECT_NE(b->targetGraphic->tint, Color(1, 1, 1, 1));  // pressed tint
    EXPECT_EQ(clicks, 0);
    // 500 above the middle is well outside the button, which reaches 100 up. The pressed button
    // still gets its pointer-up, which also restores the tint, but no click.
    s.Up(kCentre + Vector2(0, 500));  // released elsewhere
    s.engine.Step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->targetGraphic->tint, Color(1, 1, 1, 1));
    // Off centre but inside: the button reaches 300 sideways and 100 up.
    s.Tap(kCentre + Vector2(250, 50));
    EXPECT_EQ(clicks, 1);
    // Not interactable: no click, and the disabled tint shows.
    b->SetInteractable(false);
    s.Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->targetGraphic->tint, b->disabledColor);
}

TEST(UiHitTest, PressAndReleaseInOneFrameStillClicksOnce) {
    UiScene s;
    int clicks = 0;
    s.ButtonBox("Quick", s.Canvas("Canvas"), {0, 0}, {600, 200}, &clicks);
    // Both events arrive before the first Step, so neither may swallow the other. The second Step
    // shows that the click is not repeated a frame later.
    s.Down(kCentre);
    s.Up(kCentre);
    s.engine.Step();
    s.engine.Step();
    EXPECT_EQ(clicks, 1);
}

namespace {
/// Takes pointer-downs without using them: a touch-to-start area that hands the touch on.
struct PassOnDown : Component, IPointerDownHandler {
    int downs = 0;
    // Only counts and leaves the event data as it is, so the press does not count as used.
    void OnPointerDown(PointerEventData&) override { ++downs; }
};
}  // namespace

TEST(UiHitTest, OnlyADecorationOrAHandlerThatUsesThePressKeepsTheTouchOffTheGame) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Screen");
    // The boxes do not overlap and {40, 40} is outside them all, so each case presses one element
    // at most.
    s.ButtonBox("Control", canvas, {0, 400}, {600, 200}, nullptr);
    // A disabled button still keeps the touch, although it would not click.
    s.ButtonBox("Off", canvas, {0, 700}, {600, 200}, nullptr)->SetInteractable(false);
    s.Box("Decoration", canvas, {0, -400}, {600, 200});
    auto* pass = s.Box("PassOn", canvas, {0, 0}, {600, 200})->sceneObject()->AddComponent<PassOnDown>();
    struct Case { const char* where; Vector2 at; bool used; };
    for (const Case c : {Case{"control", kCentre + Vector2(0, 400), true}, Case{"switched-off control", kCentre + Vector2(0, 700), true},
                         Case{"decoration", kCentre - Vector2(0, 400), true},
                         Case{"pass-on area", kCentre, false}, Case{"nothing", {40, 40}, false}}) {
        s.Down(c.at);
        s.engine.Step();
        EXPECT_EQ(s.ui.PointerUsedThisFrame(), c.used) << c.where;
        // Released and stepped before the next case, so every press starts from an idle pointer.
        s.Up(c.at);
        s.engine.Step();
    }
    // Just the press on its own area reached the handler, even though that press was reported as
    // unused.
    EXPECT_EQ(pass->downs, 1);
}
