/*
 * Feeds taps, drags, typed text and keys to the input field, slider, toggle and scroll view, and
 * checks the values they hold and the events they raise. Each test builds its controls in a fresh
 * UiScene, and listeners write into local variables that are compared at the end. Queued input
 * takes effect when the engine steps, so a step or a gesture comes before each check. Positions
 * are in a 1080 x 1920 space with y pointing up. The last test checks the key that stops game
 * time.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {
// The middle of the 1080 x 1920 area, where a box placed with offset {0, 0} is centred and can be
// tapped.
const Vector2 kCentre{540, 960};

struct NameField {
    InputField* field;
    // Filled by a listener that the test adds itself. It captures the returned struct, so it can
    // be added only after MakeField has returned.
    std::vector<std::string> ended;
};

// A limit of 0 means no limit: the test of the Return key passes 0 and gets all of "Racer".
NameField MakeField(UiScene& s, SceneObject* canvas, int limit) {
    Image* box = s.Box("Name", canvas, {0, 0}, {600, 120});
    // The anchors span the whole parent and the size adds nothing, so the label is exactly as
    // large as the box.
    RectTransform* label = s.Element("Label", box->sceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->sceneObject()->AddComponent<Text>();
    // The label lies over the box and would otherwise catch the tap meant for the field.
    text->raycastTarget = false;
    auto* f = box->sceneObject()->AddComponent<InputField>();
    f->textComponent = text;
    f->characterLimit = limit;
    return {f, {}};
}
}  // namespace

TEST(UiControls, InputFieldTakesTypedTextUpToItsLimitAndEndsOnATapElsewhere) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    NameField n = MakeField(s, canvas, 4);
    n.field->onEndEdit.AddListener([&](const std::string& t) { n.ended.push_back(t); });
    s.ui.QueueTextInput("ignored");  // nothing has focus yet
    s.Tap(kCentre);
    ASSERT_TRUE(n.field->isFocused());
    EXPECT_EQ(s.ui.focusedField(), n.field);
    s.ui.QueueTextInput("Ab\xE2\x82\xAC");  // "Ab€": three characters, five bytes
    // Three of the four characters are taken, so only the "c" still fits and "def" is dropped.
    s.ui.QueueTextInput("cdef");
    s.engine.Step();
    // The literal is split because "c" is a hex digit and would otherwise be read as part of the
    // \xAC escape.
    EXPECT_EQ(n.field->text, "Ab\xE2\x82\xAC" "c");
    // The first removes the "c", the second all three bytes of the euro sign; removing single
    // bytes would leave broken UTF-8.
    s.ui.QueueEditKey(UiSystem::EditKey::Backspace);
    s.ui.QueueEditKey(UiSystem::EditKey::Backspace);
    s.engine.Step();
    EXPECT_EQ(n.field->text, "Ab");  // the euro sign went as one character
    EXPECT_EQ(n.field->textComponent->text, "Ab|");  // caret while editing
    // The box covers x 240 to 840 and y 900 to 1020, so this point is well outside it.
    s.Tap({100, 100});
    EXPECT_FALSE(n.field->isFocused());
    ASSERT_EQ(n.ended.size(), 1u);
    EXPECT_EQ(n.ended[0], "Ab");
    EXPECT_EQ(n.field->textComponent->text, "Ab");
}

TEST(UiControls, ReturnEndsTheEditOnce) {
    UiScene s;
    NameField n = MakeField(s, s.Canvas("Canvas"), 0);
    int ends = 0;
    n.field->onEndEdit.AddListener([&](const std::string&) { ++ends; });
    s.Tap(kCentre);
    s.ui.QueueTextInput("Racer");
    // Queued in the same frame as the text, which must be entered before the edit ends.
    s.ui.QueueEditKey(UiSystem::EditKey::Return);
    s.engine.Step();
    // The field has already lost focus, so a tap elsewhere must not end the edit a second time.
    s.Tap({100, 100});
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(n.field->text, "Racer");
}

TEST(UiControls, SliderFollowsThePointerAndMovesItsFill) {
    UiScene s;
    SceneObject* canvas = s.Canvas("Canvas");
    Image* track = s.Box("Track", canvas, {0, 0}, {800, 80});  // x from 140 to 940
    // The pivot on the left edge makes the fill grow from the left as the value rises.
    RectTransform* fill = s.Element("Fill", track->sceneObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* slider = track->sceneObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // 240 of the track's 800 px is 0.3, which on a range up to 10 gives 3.
    s.Tap({140 + 800 * 0.3f, 960});
    EXPECT_FLOAT_EQ(slider->value, 3);
    s.Drag({140 + 800 * 0.3f, 960}, {2000, 1200}, 5);  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value, 10);
    // The fill is laid out in the frame, so its width is read only after one more step.
    s.engine.Step();
    EXPECT_NEAR(fill->worldRect().width, 800, 1e-3f);
    EXPECT_EQ(values.front(), 3);
    EXPECT_EQ(values.back(), 10);
}

TEST(UiControls, ToggleFlipsAndShowsItsMark) {
    UiScene s;
    Image* box = s.Box("Sound", s.Canvas("Canvas"), {0, 0}, {120, 120});
    Image* mark = s.Box("Mark", box->sceneObject(), {0, 0}, {80, 80});
    mark->raycastTarget = false;
    auto* t = box->sceneObject()->AddComponent<Toggle>();
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts switched on, so the first tap turns it off and hides the mark.
    s.Tap(kCentre);
    EXPECT_FALSE(t->isOn);
    EXPECT_FALSE(mark->enabled());
    s.Tap(kCentre);
    EXPECT_TRUE(t->isOn);
    EXPECT_TRUE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

namespace {
/// A 600x600 view with a column of ten 200-high buttons (2000 high content).
struct ScrollList {
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<int> clicks = std::vector<int>(10, 0);
};

ScrollList MakeList(UiScene& s) {
    ScrollList l{};
    Image* view = s.Box("View", s.Canvas("Canvas"), {0, 0}, {600, 600});
    // Anchored to the view's top edge with the pivot at its own top, so anchoredPosition.y is 0 at
    // the start of the list and grows as the content moves up.
    l.content = s.Element("Content", view->sceneObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000});
    auto* group = l.content->sceneObject()->AddComponent<VerticalLayoutGroup>();
    // Widens the 100 px items to the view's 600 px; their height of 200 is left alone.
    group->childControlWidth = group->childForceExpandWidth = true;
    for (int i = 0; i < 10; ++i) {
        RectTransform* item = s.Element("Item" + std::to_string(i), l.content->sceneObject(), {0, 0}, {0, 0},
                                        {0.5f, 0.5f}, {0, 0}, {100, 200});
        item->sceneObject()->AddComponent<Image>();
        // The listener keeps a raw pointer into clicks, so the vector must not be resized or
        // copied away. Returning the list is fine, because moving a vector keeps its elements
        // where they are.
        int* counter = &l.clicks[static_cast<std::size_t>(i)];
        item->sceneObject()->AddComponent<Button>()->onClick.AddListener([counter] { ++*counter; });
    }
    l.scroll = view->sceneObject()->AddComponent<ScrollRect>();
    l.scroll->content = l.content;
    // Off by default here, so that the content stays where the finger left it and positions can be
    // checked exactly. The fling test turns it on again.
    l.scroll->inertia = false;
    return l;
}
}  // namespace

TEST(UiControls, DraggingAScrollViewCancelsTheButtonPressAndMovesTheContent) {
    UiScene s;
    ScrollList l = MakeList(s);
    s.engine.Step();
    EXPECT_FLOAT_EQ(l.scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    s.Drag(kCentre, kCentre + Vector2(0, 300), 6);
    for (int c : l.clicks) EXPECT_EQ(c, 0);
    // The content follows the finger from where the drag began (one 50 px step in).
    EXPECT_NEAR(l.content->anchoredPosition.y, 250, 1e-3f);
    // A tap now hits the button scrolled under the finger: the fourth one (910 down to 710).
    s.Tap(kCentre + Vector2(0, -100));
    // The view's top is at 1260 and the content's at 1260 + 250 = 1510. Three buttons of 200 above
    // it put the fourth at 910 to 710, and the tap is at 860.
    EXPECT_EQ(l.clicks[3], 1);
    EXPECT_EQ(l.clicks[2] + l.clicks[4], 0);
    // 2000 of content in a view of 600 leaves 1400 to scroll, and the position counts down from 1
    // at the top.
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 1.0f - 250.0f / 1400.0f, 1e-4f);
}

TEST(UiControls, ScrollViewPulledPastItsEndSpringsBackInside) {
    UiScene s;
    ScrollList l = MakeList(s);
    s.engine.Step();
    s.Drag(kCentre, kCentre + Vector2(0, -400), 8);  // pull the top down past the start
    const float pulled = l.content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -400.0f);  // rubber band: less than the finger moved
    // The spring works with inertia off too, and two seconds are enough for it to settle.
    s.engine.StepSeconds(2.0);
    EXPECT_NEAR(l.content->anchoredPosition.y, 0.0f, 0.5f);
}

TEST(UiControls, ScrollViewKeepsMovingAfterAFlingAndComesToRest) {
    UiScene s;
    ScrollList l = MakeList(s);
    l.scroll->inertia = true;
    s.engine.Step();
    s.Drag(kCentre + Vector2(0, -200), kCentre + Vector2(0, 200), 4);  // a quick flick up
    // Taken right after the finger lifts, so that anything further is the content's own motion.
    const float released = l.content->anchoredPosition.y;
    s.engine.Step(10);
    EXPECT_GT(l.content->anchoredPosition.y, released + 1.0f);
    s.engine.StepSeconds(6.0);
    // Exactly zero: the slowing motion has to end and not creep on forever.
    EXPECT_EQ(l.scroll->velocity(), Vector2(0, 0));
    EXPECT_LE(l.content->anchoredPosition.y, 1400.0f + 0.5f);  // settled within the content
    l.scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(l.content->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST(UiControls, F9StopsGameTimeAndResumesAtTheScaleItStoppedFrom) {
    UiScene s;
    // Any scale other than 1 will do, so that resuming at the stored scale can be told from a
    // plain reset to 1.
    Time::timeScale = 0.25f;
    const auto pressF9 = [&s] {
        Input::QueueKey(SDLK_F9);
        s.engine.Step();
    };
    pressF9();
    EXPECT_EQ(Time::timeScale, 0.0f);
    const double pausedAt = Time::timeAsDouble;
    // One frame is stepped while stopped; the times are compared exactly, since a scale of 0 must
    // add nothing.
    s.engine.Step();
    EXPECT_EQ(Time::timeAsDouble, pausedAt) << "no game time passes while stopped";
    pressF9();
    EXPECT_EQ(Time::timeScale, 0.25f) << "back to the slow motion it was stopped from, not to 1";
    // The scale is static and outlives this scene, so it is put back for the tests that follow.
    Time::timeScale = 1.0f;
}
