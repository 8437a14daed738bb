/*
 * Runs the tween tasks of AnimationHelper on a real engine, stepped by hand, and checks both their
 * timing and what they leave in their targets. The parameterised test pins the core Animate
 * routine callback by callback, and the property tweens are then judged mostly by their final
 * values. The last tests cover wrapping a tween with a callback and running several in parallel.
 * Starting a task already runs its first step, so frame counts in these tests begin after that
 * first callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modules/AnimationHelper.h"

using engine::AnimationCurve;
using engine::Task;
using engine::TaskHandle;
using engine::Time;
using engine::Vector2;
using engine::Vector3;
using OstraModules::AnimationHelper;

namespace {

// Tasks are started on a component and can be stopped through it; this empty one does nothing but
// own them.
class Host : public engine::Component {};

/// Stands in for a screen element and a material: the members the screen tweens write.
class FakeElement : public engine::Component {
public:
    // The tweens accept this class as well as the real UI components, so these member names and
    // types are what they rely on and must match the real ones.
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{0, 0};
    engine::Color color{0, 0, 0, 0};
    float fontSize = 0;
};
struct FakeMaterial {
    std::string property;
    engine::Color value;
    // Keeps just the latest call, which is enough to check the property name and the final colour.
    void SetColor(const std::string& name, engine::Color c) { property = name, value = c; }
};

// Members are initialised in declaration order, so the engine exists before the host object is
// created; keep them in this order.
class Tweens : public ::testing::Test {
protected:
    /// Steps until the task ends; returns how many frames that took.
    int StepsUntilDone(TaskHandle h, int limit = 1000) {
        int n = 0;
        // The limit keeps a tween that never ends from hanging the test run; such a task makes
        // this return the limit itself.
        while (h.IsRunning() && n < limit) {
            engine.Step();
            ++n;
        }
        return n;
    }
    engine::Engine engine;
    Host* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
};

// ---- the core routine's timing ----

struct TimingCase {
    const char* name;
    // May be fractional, so that a tween's end falls between two frames.
    float durationInFrames;  ///< duration in frames of 1/60 s
    // Progress before the first frame's share is added, so the first callback already sees a later
    // value.
    float tInitialValue;
    float tDirection;
    std::vector<float> values;  ///< each callback, the first on the start frame
};

// Joins the engine fixture with the table of cases, so each case gets its own engine and host.
class AnimateTiming : public Tweens, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AnimateTiming, CallsBackOnTheFramesItShould) {
    const TimingCase& c = GetParam();
    std::vector<float> seen;
    std::vector<std::uint64_t> frames;
    const TaskHandle h = host->StartTask(AnimationHelper::Animate(
        Time::kFixedStep * c.durationInFrames, [&](float v) { seen.push_back(v), frames.push_back(Time::frameCount); }, nullptr,
        c.tInitialValue, c.tDirection));
    ASSERT_FALSE(seen.empty());  // the first step runs at once
    // No step has run since StartTask, so this is still the frame of the first callback.
    const std::uint64_t startFrame = Time::frameCount;
    const int steps = StepsUntilDone(h);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(seen.size(), c.values.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FLOAT_EQ(seen[i], c.values[i]) << "callback " << i;
        EXPECT_EQ(frames[i], startFrame + i) << "one callback per frame";
    }
    // The first callback came from StartTask, not from a step: 3.5 frames give five callbacks but
    // only four steps.
    EXPECT_EQ(steps, static_cast<int>(c.values.size()) - 1);
    EXPECT_EQ(seen.back(), c.tDirection < 0 ? 0.0f : 1.0f);  // the end exactly, not nearly
}

// For 3.5 frames each frame adds 1/3.5 = 2/7, giving 2/7, 4/7, 6/7 and then 8/7, which is clamped
// to 1. One more frame applies the exact end again. Backwards the same steps run down from 1: 5/7,
// 3/7, 1/7, then -1/7 clamped to 0, and 0 again. A start of 1.5 is already past the end, so only
// the closing callback remains.
const TimingCase kTimingCases[] = {
    {"PassingOneAppliesTheEndTwice", 3.5f, 0, 1, {2 / 7.f, 4 / 7.f, 6 / 7.f, 1, 1}},
    {"Backwards", 3.5f, 1, -1, {5 / 7.f, 3 / 7.f, 1 / 7.f, 0, 0}},
    {"ZeroDurationEndsOnTheNextFrame", 0, 0, 1, {1, 1}},
    {"ZeroDurationBackwards", 0, 1, -1, {0, 0}},
    {"NegativeDurationStillReachesTheEnd", -2, 0, 1, {1, 1}},
    {"StartingOutsideTheRangeEndsAtOnce", 4, 1.5f, 1, {1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnimateTiming, ::testing::ValuesIn(kTimingCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Tweens, TimeScaleSlowsATween) {
    Time::timeScale = 0.5f;
    int calls = 0;
    const TaskHandle h = host->StartTask(AnimationHelper::Animate(Time::kFixedStep * 4, [&](float) { ++calls; }, nullptr, 0, 1));
    // At half scale a four-frame tween needs about eight frames, so four steps cannot finish it.
    engine.Step(4);
    // The scale is static state, so it is put back before the check.
    Time::timeScale = 1.0f;
    EXPECT_TRUE(h.IsRunning());
}

// ---- property tweens ----

TEST_F(Tweens, PositionTweensEndExactlyAndAnOvershootingCurveGoesPastAndBack) {
    engine::Transform* t = engine::SceneObject::Create("Box")->transform();
    const AnimationCurve bounce({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    const TaskHandle h = host->StartTask(AnimationHelper::AnimateLocalPosition(0.5f, t, {1, 2, 3}, {4, -2, 3}, &bounce));
    // Read after StartTask, so the first callback's position is already included.
    float maxX = t->localPosition().x;
    while (h.IsRunning()) {
        engine.Step();
        maxX = std::max(maxX, t->localPosition().x);
    }
    // The curve peaks at 1.5 and x runs from 1 to 4, so the position must pass its target and
    // reach 1 + 1.5 * 3 = 5.5; clamping the curve value would stop it at 4.
    EXPECT_NEAR(maxX, 1 + 1.5f * 3, 0.01f);
    EXPECT_EQ(t->localPosition(), Vector3(4, -2, 3));
}

TEST_F(Tweens, WorldPositionScaleAndAngles) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    engine::Transform* t = engine::SceneObject::Create("Child", parent->transform())->transform();
    host->StartTask(AnimationHelper::AnimateGlobalPosition(0.1f, t, {0, 0, 0}, {0, 5, 0}));
    host->StartTask(AnimationHelper::AnimateLocalScale(0.1f, t, {1, 1, 1}, {-2, 2, 2}));
    host->StartTask(AnimationHelper::AnimateLocalEulerAngles(0.1f, t, {0, 0, 0}, {0, 90, 0}));
    // 0.1 s is six frames of 1/60 s, so ten steps leave room for the closing callback.
    engine.Step(10);
    EXPECT_NEAR(t->position().y, 5, 1e-5f);
    // The tween sets the world position; under a parent at x = 10, world x = 0 means local x =
    // -10.
    EXPECT_NEAR(t->localPosition().x, -10, 1e-5f);
    EXPECT_EQ(t->localScale(), Vector3(-2, 2, 2));
    EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3f);
}

TEST_F(Tweens, RotationTweensStayNormalisedAndEndOnTheTarget) {
    engine::Transform* t = engine::SceneObject::Create("Box")->transform();
    const engine::Quaternion end = engine::math::Euler(0, 170, 0);
    const TaskHandle h = host->StartTask(AnimationHelper::AnimateLocalRotation(0.2f, t, engine::math::Euler(0, 0, 0), end));
    while (h.IsRunning()) {
        engine.Step();
        EXPECT_NEAR(glm::length(t->localRotation()), 1.0f, 1e-5f);
    }
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), end)), 1.0f, 1e-6f);
}

TEST_F(Tweens, ScreenAndMaterialTweensWriteTheirMember) {
    auto* e = engine::SceneObject::Create("Element")->AddComponent<FakeElement>();
    auto material = std::make_shared<FakeMaterial>();
    // Reaches 2 half way, so an unclamped red channel would go to 2 before settling on 1.
    const AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});
    host->StartTask(AnimationHelper::AnimateAnchoredPosition(0.1f, e, {0, 0}, {10, 20}));
    host->StartTask(AnimationHelper::AnimateSizeDelta(0.1f, e, {0, 0}, {100, 50}));
    host->StartTask(AnimationHelper::AnimateImageColor(0.1f, e, {0, 0, 0, 0}, {1, 0.5f, 0, 1}, &overshoot));
    host->StartTask(AnimationHelper::AnimateMaterialColor(0.1f, material, "_Color", {0, 0, 0, 1}, {0, 1, 0, 1}));
    float maxRed = 0;
    for (int i = 0; i < 10; ++i) {
        engine.Step();
        maxRed = std::max(maxRed, e->color.r);
    }
    EXPECT_EQ(e->anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(e->sizeDelta, Vector2(100, 50));
    EXPECT_EQ(maxRed, 1.0f);  // colours are clamped even when the curve overshoots
    EXPECT_EQ(e->color, engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(material->property, "_Color");
    EXPECT_EQ(material->value, engine::Color(0, 1, 0, 1));
    // Started after the other tweens have ended; the size may pass 40 on the way, since the curve
    // overshoots, but must finish on it.
    host->StartTask(AnimationHelper::AnimateFontSize(0.1f, e, 10, 40, &overshoot));
    engine.Step(10);
    EXPECT_EQ(e->fontSize, 40);
}

TEST_F(Tweens, ScreenTweensDriveTheRealElementsAndMaterials) {
    engine::SceneObject* o = engine::SceneObject::Create("Label");
    auto* image = o->AddComponent<engine::Image>();
    // The test adds no RectTransform itself, so the object must have one once the Image is there.
    auto* rect = o->GetComponent<engine::RectTransform>();
    auto* text = engine::SceneObject::Create("Text")->AddComponent<engine::Text>();
    auto material = std::make_shared<engine::Material>("Tinted", "Lit");
    host->StartTask(AnimationHelper::AnimateAnchoredPosition(0.1f, rect, {0, 0}, {30, -40}));
    host->StartTask(AnimationHelper::AnimateSizeDelta(0.1f, rect, {10, 10}, {200, 80}));
    host->StartTask(AnimationHelper::AnimateImageColor(0.1f, image, {1, 1, 1, 0}, {1, 1, 1, 1}));
    host->StartTask(AnimationHelper::AnimateTextColor(0.1f, text, {0, 0, 0, 1}, {1, 0, 0, 1}));
    host->StartTask(AnimationHelper::AnimateFontSize(0.1f, text, 20, 64));
    host->StartTask(AnimationHelper::AnimateMaterialColor(0.1f, material, "_Color", {0, 0, 0, 1}, {0, 0, 1, 1}));
    engine.Step(10);
    EXPECT_EQ(rect->anchoredPosition, Vector2(30, -40));
    EXPECT_EQ(rect->sizeDelta, Vector2(200, 80));
    EXPECT_EQ(image->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(text->color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(text->fontSize, 64);
    EXPECT_EQ(material->GetColor("_Color"), engine::Color(0, 0, 1, 1));
}

TEST_F(Tweens, ATargetDestroyedMidwayIsLeftAlone) {
    engine::SceneObject* box = engine::SceneObject::Create("Box");
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    const TaskHandle h = host->StartTask(AnimationHelper::AnimateLocalPosition(0.2f, box->transform(), {0, 0, 0}, {1, 1, 1}));
    // An identical tween on a target that stays alive serves as the clock: the first must end on
    // the same frame as this one.
    const TaskHandle twin = host->StartTask(AnimationHelper::AnimateLocalPosition(0.2f, other->transform(), {0, 0, 0}, {1, 1, 1}));
    // Three steps into a tween of twelve frames, so the destruction falls well inside it.
    engine.Step(3);
    engine::Destroy(box);
    // It runs to its end, frame for frame with its twin, without touching the freed transform.
    for (int i = 0; i < 100 && twin.IsRunning(); ++i) {
        engine.Step();
        EXPECT_EQ(h.IsRunning(), twin.IsRunning());
    }
    EXPECT_EQ(other->transform()->localPosition(), Vector3(1, 1, 1));
}

TEST_F(Tweens, ShakeSettlesBackOnTheStartPosition) {
    engine::Transform* t = engine::SceneObject::Create("Box")->transform();
    const TaskHandle h =
        host->StartTask(AnimationHelper::ShakeLocalPosition(0.3f, t, {1, 1, 0}, nullptr, 0.5f, 40.0f, 0.3f));
    // Nine of eighteen frames: half way through, the box must be off its start position.
    engine.Step(9);
    EXPECT_NE(t->localPosition(), Vector3(1, 1, 0));
    StepsUntilDone(h);
    // An exact comparison, so no remainder of the shake may stay in the position.
    EXPECT_EQ(t->localPosition(), Vector3(1, 1, 0));
}

// ---- composition ----

TEST_F(Tweens, RunWithCallBackCallsOnceAfterTheEndButNotWhenStopped) {
    int done = 0;
    const TaskHandle h = host->StartTask(AnimationHelper::RunWithCallBack(
        AnimationHelper::Animate(Time::kFixedStep * 2, [](float) {}, nullptr, 0, 1), [&] { ++done; }));
    engine.Step();
    EXPECT_EQ(done, 0);
    StepsUntilDone(h);
    EXPECT_EQ(done, 1);

    const TaskHandle stopped = host->StartTask(AnimationHelper::RunWithCallBack(
        AnimationHelper::Animate(1.0f, [](float) {}, nullptr, 0, 1), [&] { ++done; }));
    engine.Step();
    host->StopTask(stopped);
    // The tween lasts 60 frames, so a task still alive after StopTask would have finished and
    // raised the count to 2.
    engine.Step(100);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, AnimateParallelEndsWhenTheLastEnds) {
    const TaskHandle empty = host->StartTask(AnimationHelper::AnimateParallel(host, {}));
    // With nothing to wait for, the task ends inside StartTask, before any step.
    EXPECT_FALSE(empty.IsRunning());

    std::vector<Task> tasks;
    bool shortDone = false, longDone = false;
    tasks.push_back(AnimationHelper::RunWithCallBack(AnimationHelper::Animate(Time::kFixedStep * 1.5f, [](float) {}, nullptr, 0, 1),
                                                     [&] { shortDone = true; }));
    tasks.push_back(AnimationHelper::RunWithCallBack(AnimationHelper::Animate(Time::kFixedStep * 4.5f, [](float) {}, nullptr, 0, 1),
                                                     [&] { longDone = true; }));
    const TaskHandle h = host->StartTask(AnimationHelper::AnimateParallel(host, std::move(tasks)));
    const int frames = StepsUntilDone(h);
    EXPECT_TRUE(shortDone);
    EXPECT_TRUE(longDone);
    // The long tween ends on frame 5; the parallel task, stepped before its children, sees it on 6.
    EXPECT_EQ(frames, 6);
}

TEST_F(Tweens, AnimateParallelEndsWhenItsTasksAreStopped) {
    // The parallel task runs on the host but starts its children on this other component, so
    // stopping the owner's tasks ends the children and leaves the parallel task itself running.
    Host* owner = engine::SceneObject::Create("Owner")->AddComponent<Host>();
    std::vector<Task> tasks;
    tasks.push_back(AnimationHelper::Animate(10.0f, [](float) {}, nullptr, 0, 1));
    const TaskHandle h = host->StartTask(AnimationHelper::AnimateParallel(owner, std::move(tasks)));
    engine.Step(2);
    EXPECT_TRUE(h.IsRunning());
    owner->StopAllTasks();
    // The parallel task notices on its next step that its children are gone; their 10 s could not
    // have run out by then.
    engine.Step();
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
