#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) { if (journal) journal->push_back(s); }

/// Writes every hook it gets into the journal, with a label.
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override { Note(label + ".OnEnable"); }
    void Start() override { Note(label + ".Start"); }
    void FixedUpdate() override { Note(label + ".FixedUpdate"); }
    void Update() override { Note(label + ".Update"); }
    void LateUpdate() override { Note(label + ".LateUpdate"); }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
};

class PhaseSystem : public EngineSystem {
public:
    void BeginFrame() override { Note("input"); }
    void PhysicsStep() override { Note("physics"); }
    void EndFrame() override { Note("draw"); }
};

Task NoteEachFrame(std::string label, int frames) {
    for (int i = 0; i < frames; ++i) {
        Note(label + std::to_string(i));
        co_await NextFrame();
    }
    Note(label + ".end");
}

Task NoteAtEndOfFrame() {
    co_await EndOfFrame();
    Note("eof");
}

class CoreFrame : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace

TEST_F(CoreFrame, HooksRunInTheFrameOrder) {
    PhaseSystem phases;
    engine.AddSystem(&phases);
    auto* r = SceneObject::Create("A")->AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // Awake inside AddComponent
    log.clear();
    r->StartTask(NoteEachFrame("task", 2));
    r->StartTask(NoteAtEndOfFrame());
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "r.Start", "r.FixedUpdate", "physics", "r.Update", "task1",
                                             "r.LateUpdate", "draw", "eof"}));
    engine.RemoveSystem(&phases);
}

TEST_F(CoreFrame, ComponentsCreatedDuringUpdateStartNextFrame) {
    class Spawner : public Component {
    public:
        void Update() override {
            if (!spawned) {
                spawned = true;
                auto* c = sceneObject()->AddComponent<Recorder>();
                c->label = "late";
            }
        }
        bool spawned = false;
    };
    SceneObject::Create("A")->AddComponent<Spawner>();
    engine.Step();
    EXPECT_EQ(log.size(), 2u);  // Awake and OnEnable inside AddComponent, no Update yet
    log.clear();
    engine.Step();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "late.Start");
}

TEST_F(CoreFrame, DestroyIsDeferredButRefsSeeNoneAtOnce) {
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* child = SceneObject::Create("Child", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<SceneObject> childRef(child);
    engine.Step();
    log.clear();
    Destroy(parent);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(log.empty());  // hooks wait for the end of the frame
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(CoreFrame, DeactivationRunsOnDisableAndStopsTasks) {
    SceneObject* o = SceneObject::Create("A");
    auto* r = o->AddComponent<Recorder>();
    TaskHandle h = r->StartTask(NoteEachFrame("t", 100));
    engine.Step();
    o->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    log.clear();
    engine.Step();
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(CoreFrame, InactiveObjectsAwakeOnFirstActivation) {
    SceneObject* parent = SceneObject::Create("P");
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("C", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());
    engine.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Step();
    EXPECT_EQ(log[2], "r.Start");
}

// A component that cannot start yet waits off the per-frame list; it must still start, once, at
// the next start step after it is enabled: in the same step when a Start earlier in creation
// order enables it, else in the second start step of the frame.
TEST_F(CoreFrame, ComponentsThatCannotStartYetStartOnceEnabled) {
    class Enabler : public Recorder {
    public:
        std::vector<Component*> wake;
        void Start() override {
            Recorder::Start();
            for (Component* c : wake) c->SetEnabled(true);
        }
    };
    auto* early = SceneObject::Create("Early")->AddComponent<Recorder>();
    early->label = "early";
    early->SetEnabled(false);
    SceneObject* sleeper = SceneObject::Create("Sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>()->label = "sleeper";
    auto* enabler = SceneObject::Create("Enabler")->AddComponent<Enabler>();
    enabler->label = "enabler";
    auto* late = SceneObject::Create("Late")->AddComponent<Recorder>();
    late->label = "late";
    late->SetEnabled(false);
    enabler->wake = {early, late};
    const auto starts = [&] {
        std::vector<std::string> out;
        for (const std::string& s : log)
            if (s.ends_with(".Start")) out.push_back(s);
        log.clear();
        return out;
    };
    log.clear();
    engine.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"enabler.Start", "late.Start", "early.Start"}));
    engine.Step(3);
    EXPECT_TRUE(starts().empty());
    sleeper->SetActive(true);
    early->SetEnabled(false);
    early->SetEnabled(true);  // started already: never again
    engine.Step();
    EXPECT_EQ(starts(), (std::vector<std::string>{"sleeper.Start"}));
}

TEST_F(CoreFrame, ComponentLookupsArePolymorphicAndRespectActivity) {
    class Base : public Component {};
    class Derived : public Base {};
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* mid = SceneObject::Create("Mid", root->transform());
    SceneObject* leaf = SceneObject::Create("Leaf", mid->transform());
    auto* d = leaf->AddComponent<Derived>();
    EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
    EXPECT_EQ(leaf->GetComponentInParent<Derived>(), d);
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(true), d);
    EXPECT_EQ(engine.Find("Root/Mid/Leaf"), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(engine.Find("Root/Mid/Leaf"), leaf);
}

// Lookups are answered from what was found before, so every change to an object's components
// within the frame must show at once: added, destroyed (before the end of the frame removes it),
// and the whole object destroyed; an interface that is not a Component is found too.
TEST_F(CoreFrame, ComponentLookupsSeeComponentsAddedAndDestroyedWithinTheFrame) {
    class Touchable {
    public:
        virtual ~Touchable() = default;
    };
    class Base : public Component {};
    class Derived : public Base, public Touchable {};
    class Other : public Component {};
    SceneObject* o = SceneObject::Create("O");
    EXPECT_EQ(o->GetComponent<Base>(), nullptr);
    EXPECT_EQ(o->GetComponent<Touchable>(), nullptr);
    auto* other = o->AddComponent<Other>();
    auto* d = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), d);
    EXPECT_EQ(o->GetComponent<Touchable>(), static_cast<Touchable*>(d));
    EXPECT_EQ(o->GetComponent<Other>(), other);
    Destroy(d);
    EXPECT_EQ(o->GetComponent<Base>(), nullptr) << "destroyed this frame";
    EXPECT_EQ(o->GetComponent<Touchable>(), nullptr);
    auto* again = o->AddComponent<Derived>();
    EXPECT_EQ(o->GetComponent<Base>(), again);
    engine.Step();
    EXPECT_EQ(o->GetComponent<Base>(), again) << "after the removal at the end of the frame";
    EXPECT_EQ(o->GetComponent<Other>(), other);
    Destroy(o);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr) << "the whole object destroyed this frame";
}

// The type look-ups answer from an index kept across frames: they must still see every
// component added since, drop destroyed ones at once, keep creation order and follow activity.
TEST_F(CoreFrame, TypeLookupsFollowComponentsAsTheyComeAndGo) {
    class Tagged {
    public:
        virtual ~Tagged() = default;
    };
    class Base : public Component {};
    class Derived : public Base, public Tagged {};
    SceneObject* holder = SceneObject::Create("Holder");
    Base* a = SceneObject::Create("A", holder->transform())->AddComponent<Base>();
    Derived* b = SceneObject::Create("B")->AddComponent<Derived>();
    EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, b}));
    EXPECT_EQ(engine.FindObjectOfType<Tagged>(), static_cast<Tagged*>(b));
    Derived* c = SceneObject::Create("C")->AddComponent<Derived>();
    EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, b, c})) << "added after the first look-up";
    Destroy(b->sceneObject());
    EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{a, c})) << "destroyed this frame";
    EXPECT_EQ(engine.FindObjectOfType<Tagged>(), static_cast<Tagged*>(c));
    engine.Step();
    Derived* d = SceneObject::Create("D")->AddComponent<Derived>();
    EXPECT_EQ(engine.FindObjectsOfType<Derived>(), (std::vector<Derived*>{c, d})) << "after the removal";
    holder->SetActive(false);
    c->SetEnabled(false);
    EXPECT_EQ(engine.FindObjectsOfType<Base>(), (std::vector<Base*>{d}));
    EXPECT_EQ(engine.FindObjectsOfType<Base>(true), (std::vector<Base*>{a, c, d}));
    EXPECT_EQ(engine.FindObjectOfType<Base>(), d);
}

TEST_F(CoreFrame, TimeAdvancesByExactFixedSteps) {
    engine.Step(61);
    EXPECT_EQ(Time::frameCount, 61u);
    EXPECT_NEAR(Time::timeAsDouble, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 60.0f);
    Time::timeScale = 0.5f;
    engine.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 120.0f);
}

TEST(CoreFrameClock, LogicStepsCatchUpAtMostFourAndDropTheRest) {
    struct Case { double elapsed; int steps; };
    const Case cases[] = {{1.0 / 60, 1}, {0.5 / 60, 0}, {2.0 / 60, 2}, {10.0 / 60, 4}, {0.0, 0}};
    for (auto c : cases) {
        double acc = 0;
        EXPECT_EQ(LogicStepsFor(acc, c.elapsed), c.steps) << c.elapsed;
    }
    double acc = 0;
    LogicStepsFor(acc, 10.0 / 60);
    EXPECT_EQ(acc, 0.0);  // lag beyond the cap is dropped, not carried
    EXPECT_EQ(LogicStepsFor(acc, 0.6 / 60), 0);
    EXPECT_EQ(LogicStepsFor(acc, 0.6 / 60), 1);  // remainders add up
}

TEST(CoreFrameClock, APageDrawingSlowlyStillRunsSixtyLogicStepsASecond) {
    // A software-drawn page: each animation frame takes this long; ten seconds of them.
    struct Case { double frameSeconds; double stepsPerSecond; };
    const Case cases[] = {{1.0 / 60, 60}, {0.055, 60}, {0.07, 60}, {0.1, 60}, {0.24, 60},
                          {0.5, kPageCatchUpSteps / 0.5}};  // a stall past the cap drops time
    for (auto c : cases) {
        double acc = 0;
        int steps = 0;
        const int frames = static_cast<int>(std::lround(10.0 / c.frameSeconds));
        for (int i = 0; i < frames; ++i) steps += LogicStepsFor(acc, c.frameSeconds, 1.0 / 60, kPageCatchUpSteps);
        EXPECT_NEAR(steps / (frames * c.frameSeconds), c.stepsPerSecond, 0.5) << c.frameSeconds;
    }
}

// Components of a type that wants frame hooks only at times, switched on and off during the
// Update pass itself: one switched on ahead of the pass's place runs in it, one behind waits for
// the next frame, one switching itself off does not stop the pass, and each runs in creation order.
TEST_F(CoreFrame, FrameHooksSwitchedDuringAPassKeepCreationOrder) {
    class Sometimes : public Component {
    public:
        std::string label;
        bool offAfterUpdate = false;
        bool WantsFrameHooks() const override { return false; }
        void Update() override {
            Note(label);
            if (offAfterUpdate) Engine::Current().SetFrameHooks(this, false);
        }
    };
    class Switcher : public Component {
    public:
        std::vector<Sometimes*> on;
        void Update() override {
            Note("switch");
            for (Sometimes* s : on) Engine::Current().SetFrameHooks(s, true);
            on.clear();
        }
    };
    SceneObject* o = SceneObject::Create("A");
    auto* behind = o->AddComponent<Sometimes>();
    behind->label = "behind";
    auto* switcher = o->AddComponent<Switcher>();
    auto* once = o->AddComponent<Sometimes>();
    once->label = "once";
    once->offAfterUpdate = true;
    auto* ahead = o->AddComponent<Sometimes>();
    ahead->label = "ahead";
    engine.Step();  // every Start
    log.clear();
    switcher->on = {ahead, behind, once};
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"switch", "once", "ahead"}));
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "switch", "ahead"}));
    Engine::Current().SetFrameHooks(ahead, false);
    Engine::Current().SetFrameHooks(behind, false);
    log.clear();
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"switch"}));
}
