/*
 * Runs the tutorial hand's scripts in a small UI scene, one frame at a time, and judges them from
 * outside: by the container's x, the group's alpha, the animator's state and the pass count. Step
 * builds one script entry and HandScene builds the object tree that plays a list of them. The
 * script has to be set before StartShowingHand; after that time moves only when a test steps the
 * engine or taps. Durations are therefore checked as frame counts, 60 to the second, with a margin
 * of a frame or two.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/TutorialHand.h"
#include "tests/ui/UiTestScene.h"

using engine::Vector2;
using kitrace::TutorialHand;
using kitrace::TutorialHandActionType;
using kitrace::TutorialHandAnimationInfo;

namespace {

// A clip with no curves: the x that these tests watch is moved by the script, not by an animation.
std::shared_ptr<engine::AnimationClip> Clip(float length, bool loop) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    return clip;
}

/// A hand on a canvas with an animator whose press takes 0.3 s and release 0.2 s.
struct HandScene {
    uitest::UiScene s;
    TutorialHand* hand = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Animator* animator = nullptr;

    // Passing withAnimator as false leaves the hand's animator null, for scripts that trigger no
    // state.
    explicit HandScene(std::vector<TutorialHandAnimationInfo> script, bool withAnimator = true) {
        engine::SceneObject* canvas = s.Canvas("Canvas");
        engine::RectTransform* root = s.Element("Tutorial", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        engine::SceneObject* o = root->sceneObject();
        // The group is added before the hand, and nothing here sets hand->canvasGroup although
        // alpha() reads it, so the hand has to find it.
        o->AddComponent<engine::CanvasGroup>();
        // Centred on its parent with no offset, so the resting x is 0 and a move to {100, 0} reads
        // directly as x going from 0 to 100.
        container = s.Element("Hand", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
        if (withAnimator) {
            auto controller = std::make_shared<engine::AnimatorController>();
            controller->layers = {{"Base", "Idle", 1.0f}};
            // Only Idle loops. The one-shot lengths of 0.3, 0.2 and 0.5 s are 18, 12 and 30
            // frames, the numbers the tests expect.
            controller->states = {{"Idle", Clip(1, true), 0, "", 0.0f, "", 1},
                                  {"Press", Clip(0.3f, false), 0, "", 0.0f, "", 1},
                                  {"Release", Clip(0.2f, false), 0, "", 0.0f, "", 1},
                                  {"Wave", Clip(0.5f, false), 0, "", 0.0f, "", 1}};
            animator = o->AddComponent<engine::Animator>();
            animator->controller = controller;
        }
        hand = o->AddComponent<TutorialHand>();
        hand->animator = animator;
        hand->handContainer = container;
        hand->animationInfos = std::move(script);
    }
    float x() const { return container->transform()->localPosition().x; }
    float alpha() const { return hand->canvasGroup->alpha; }
};

// What duration means depends on the type: seconds for Wait and Move, playback speed for
// CustomAnimation. Press and Release keep the default of 1 here and are still expected to last
// only as long as their clips.
TutorialHandAnimationInfo Step(TutorialHandActionType type, float duration = 1, Vector2 to = {100, 100}) {
    TutorialHandAnimationInfo info;
    info.type = type;
    info.duration = duration;
    info.localPosition = to;
    return info;
}

}  // namespace

TEST(TutorialHand, PlaysItsScriptInTimeAndStartsOverFromTheRestingPlace) {
    using T = TutorialHandActionType;
    HandScene h({Step(T::Press), Step(T::Wait, 0.5f), Step(T::Move, 0.25f, {100, 0}), Step(T::Release)});
    // The first step starts inside this call, so Press is already the current state before any
    // frame has run.
    h.hand->StartShowingHand(false, 0);
    EXPECT_EQ(h.animator->CurrentStateName(0), "Press");
    int moveStart = -1, moveEnd = -1, back = -1, released = -1;
    // The whole pass should take about 1 + 18 + 30 + 15 + 13 = 77 frames; the cap of 200 only ends
    // the loop if the hand gets stuck.
    for (int frame = 1; frame <= 200 && back < 0; ++frame) {
        h.s.engine.Step();
        if (moveStart < 0 && h.x() > 0.01f) moveStart = frame;
        if (moveEnd < 0 && h.x() > 99.99f) moveEnd = frame;
        if (released < 0 && h.animator->CurrentStateName(0) == "Release") released = frame;
        // x is also near 0 before the move, so a return counts only once the move's end has been
        // seen.
        if (moveEnd > 0 && back < 0 && h.x() < 0.01f) back = frame;
    }
    // A press: one frame for the trigger, then its 0.3 s; the wait's 0.5 s; the move's 0.25 s;
    // the release: one frame and 0.2 s. 60 frames a second.
    EXPECT_NEAR(moveStart, 1 + 18 + 30, 2);
    EXPECT_NEAR(moveEnd - moveStart, 15, 2);
    EXPECT_NEAR(released - moveEnd, 1, 2);
    EXPECT_NEAR(back - released, 1 + 12, 2);
    EXPECT_EQ(h.hand->passCount(), 1);
    EXPECT_EQ(h.animator->CurrentStateName(0), "Idle") << "the animator starts the next pass from its beginning";
    EXPECT_NEAR(h.alpha(), 1.0f, 1e-4f);
}

TEST(TutorialHand, CustomAnimationsRunAtTheirSpeedAndWaitTheirLength) {
    // The 2 is the playback speed, not a time.
    TutorialHandAnimationInfo wave = Step(TutorialHandActionType::CustomAnimation, 2.0f);
    wave.triggerName = "Wave";
    HandScene h({wave, Step(TutorialHandActionType::Move, 0.1f, {50, 0})});
    h.hand->StartShowingHand(false, 0);
    EXPECT_EQ(h.animator->CurrentStateName(0), "Wave");
    EXPECT_FLOAT_EQ(h.animator->speed, 2.0f);
    int moveStart = -1;
    for (int frame = 1; frame <= 100 && moveStart < 0; ++frame) {
        h.s.engine.Step();
        if (h.x() > 0.01f) moveStart = frame;
    }
    // At double speed the 0.5 s clip is over in 15 frames, but the script waits the full 30, so
    // the move is expected around frame 31.
    EXPECT_NEAR(moveStart, 1 + 30, 2) << "the state's own length, whatever the playback speed";
}

TEST(TutorialHand, FadesOutOnATouchAndComesBackAfterItsPause) {
    HandScene h({Step(TutorialHandActionType::Wait, 0.5f)});
    EXPECT_EQ(h.alpha(), 0.0f) << "hidden until asked for";
    h.hand->StartShowingHand(true, 1.0f);
    h.s.engine.Step(20);
    EXPECT_NEAR(h.alpha(), 1.0f, 1e-4f);
    h.s.Tap({540, 960});
    h.s.engine.Step(20);
    EXPECT_NEAR(h.alpha(), 0.0f, 1e-4f);
    // This makes 70 frames since the tap, about 1.17 s. The hand is still hidden, so the
    // one-second pause does not count from the touch itself.
    h.s.engine.Step(50);
    EXPECT_NEAR(h.alpha(), 0.0f, 1e-4f) << "still in its pause";
    h.s.engine.Step(30);
    EXPECT_NEAR(h.alpha(), 1.0f, 1e-4f);
    h.hand->StopShowingHand();
    h.s.engine.Step(100);
    EXPECT_NEAR(h.alpha(), 0.0f, 1e-4f) << "stopped: it does not come back";
}

// Two unknown steps cost one frame for the whole pass, not one each, and their duration of 1 is
// not waited for. That frame is what keeps a script without any waiting from looping endlessly
// inside a single update.
TEST(TutorialHand, AScriptOfStepsItDoesNotKnowRunsOncePerFrame) {
    const auto unknown = static_cast<TutorialHandActionType>(7);
    HandScene h({Step(unknown), Step(unknown)}, false);
    h.hand->StartShowingHand(false, 0);
    h.s.engine.Step(10);
    EXPECT_NEAR(h.hand->passCount(), 10, 1);
}
