// Bad data met while the game runs ends the run; an ordinary exception in a hook ends that call only.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/TaskScheduler.h"

using namespace engine;

namespace {

/// Throws from Start: bad data (an AssetError, as Instantiate throws) or a plain bug.
class ThrowsAtStart : public Component {
public:
    // Chooses which exception Start throws. Start runs in the first Step, not inside AddComponent,
    // so a test may still change this after adding the component.
    bool badData = true;
    void Start() override {
        if (badData) throw AssetError("templates/Broken.json", "/components/0/speed", "a number from 0 to 100");
        throw std::runtime_error("an ordinary bug");
    }
};

class CountsUpdates : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Runs to its wait as soon as it is started and throws on resuming a frame later, so the first
// Step passes and the second one fails.
Task BadDataAfterAFrame() {
    co_await NextFrame();
    throw AssetError("data/Levels.json", "/levels/3", "a level asset");
}

// Here the wait's condition throws, not the task's own body, so the error comes out of the code
// that checks the condition. The lambda needs its written return type: with no return statement it
// would deduce void.
Task WaitsOnBadData() {
    co_await WaitUntil([]() -> bool { throw AssetError("data/Colors.json", "/colorStubs", "a list of 1 to 256 entries"); });
}

class StartsTask : public Component {
public:
    bool inWait = false;
    // The flag is read here rather than when the component is added, so setting it before the
    // first Step is enough to choose the task.
    void Start() override { StartTask(inWait ? WaitsOnBadData() : BadDataAfterAFrame()); }
};

}  // namespace

TEST(CoreRunTimeDataError, BadDataInAHookEndsTheFrameThenTheRun) {
    Engine engine;
    engine.CreateObject("Broken")->AddComponent<ThrowsAtStart>();
    // Made after the broken object, so an update counted here shows that the frame went on past
    // the throwing hook.
    auto* counter = engine.CreateObject("Counter")->AddComponent<CountsUpdates>();
    try {
        engine.Step();
        ADD_FAILURE() << "the frame with bad data ended as usual";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "templates/Broken.json");
        EXPECT_EQ(e.where, "/components/0/speed");
    }
    EXPECT_EQ(counter->updates, 1) << "the frame runs to its end before the error leaves it";
    ASSERT_NE(engine.dataError(), nullptr);
    EXPECT_EQ(engine.dataError()->file, "templates/Broken.json");
    EXPECT_NO_THROW(engine.Step()) << "thrown once; the error stays readable";
}

TEST(CoreRunTimeDataError, AnOrdinaryExceptionInAHookIsOnlyLogged) {
    Engine engine;
    engine.CreateObject("Buggy")->AddComponent<ThrowsAtStart>()->badData = false;
    auto* counter = engine.CreateObject("Counter")->AddComponent<CountsUpdates>();
    EXPECT_NO_THROW(engine.Step(3));
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(engine.dataError(), nullptr);
}

TEST(CoreRunTimeDataError, BadDataInAFrameTaskOrItsWaitEndsTheRunToo) {
    {
        Engine engine;
        engine.CreateObject("Host")->AddComponent<StartsTask>();
        EXPECT_NO_THROW(engine.Step());
        EXPECT_THROW(engine.Step(), AssetError);
        ASSERT_NE(engine.dataError(), nullptr);
        EXPECT_EQ(engine.dataError()->where, "/levels/3");
    }
    Engine engine;
    engine.CreateObject("Host")->AddComponent<StartsTask>()->inWait = true;
    try {
        // The throw may come as early as the first frame, because a condition is checked as soon
        // as its wait begins; the test only asks that it comes within two.
        engine.Step(2);
        ADD_FAILURE() << "a wait on bad data went on";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "data/Colors.json");
    }
}
