#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Host : public Component {};

/// Records the frame on which each step of a task ran.
struct Frames {
    std::vector<std::uint64_t> at;
    void Mark() { at.push_back(Time::frameCount); }
};

Task WaitSecondsThenMark(Frames& f, double seconds) {
    f.Mark();
    co_await WaitForSeconds(seconds);
    f.Mark();
}

Task Inner(Frames& f) {
    f.Mark();
    co_await NextFrame();
    f.Mark();
}

Task Outer(Frames& f) {
    co_await Inner(f);
    f.Mark();  // same frame as the inner task's end
    co_await Inner(f);
}

Task Throws(Frames& f) {
    f.Mark();
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Task DestroysItsHost(Component* host, Frames& f) {
    co_await NextFrame();
    Destroy(host->sceneObject());
    f.Mark();  // runs on to the next wait
    co_await NextFrame();
    f.Mark();  // never reached
}

class CoreTask : public ::testing::Test {
protected:
    Engine engine;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
};

}  // namespace

TEST_F(CoreTask, FirstStepRunsAtOnceAndWaitsResumeOnTheirFrame) {
    engine.Step();  // frame 1
    struct Case { double seconds; std::uint64_t resumeFrame; };
    // Started in frame 1 at time 0: 0.2 s is 12 frames later; 0 waits one frame.
    const Case cases[] = {{0.2, 13}, {0.0, 2}, {1.0 / 60, 2}, {0.5, 31}};
    std::vector<Frames> frames(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) host->StartTask(WaitSecondsThenMark(frames[i], cases[i].seconds));
    engine.Step(40);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(frames[i].at.size(), 2u);
        EXPECT_EQ(frames[i].at[0], 1u);
        EXPECT_EQ(frames[i].at[1], cases[i].resumeFrame) << cases[i].seconds;
    }
}

TEST_F(CoreTask, InlineTasksRunAtOnceAndHandBackInTheSameFrame) {
    Frames f;
    host->StartTask(Outer(f));
    engine.Step(3);
    // Inner starts in frame 0 (before any step), ends in frame 1 where Outer goes on and starts
    // the second Inner at once, which ends in frame 2.
    EXPECT_EQ(f.at, (std::vector<std::uint64_t>{0, 1, 1, 1, 2}));
}

TEST_F(CoreTask, StoppingEndsTheTaskAndItsInlineTasks) {
    Frames f;
    TaskHandle h = host->StartTask(Outer(f));
    EXPECT_TRUE(h.IsRunning());
    host->StopTask(h);
    EXPECT_FALSE(h.IsRunning());
    engine.Step(3);
    EXPECT_EQ(f.at.size(), 1u);
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST_F(CoreTask, AnExceptionEndsOnlyThatTask) {
    Frames bad, good;
    host->StartTask(Throws(bad));
    TaskHandle ok = host->StartTask(Inner(good));
    engine.Step(2);
    EXPECT_EQ(bad.at.size(), 1u);
    EXPECT_EQ(good.at.size(), 2u);
    EXPECT_FALSE(ok.IsRunning());
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST_F(CoreTask, ATaskMayDestroyItsHost) {
    Frames f;
    host->StartTask(DestroysItsHost(host, f));
    engine.Step(3);
    EXPECT_EQ(f.at.size(), 1u);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(engine.tasks().RunningCount(), 0u);
}

TEST_F(CoreTask, WaitUntilAndWaitingForAnotherTask) {
    bool flag = true;
    Frames f;
    auto immediate = [](bool& condition, Frames& marks) -> Task {
        co_await WaitUntil([&condition] { return condition; });
        marks.Mark();
    };
    host->StartTask(immediate(flag, f));
    EXPECT_EQ(f.at, (std::vector<std::uint64_t>{0}));  // already true: no wait at all

    Frames inner, outer;
    TaskHandle waited = host->StartTask(WaitSecondsThenMark(inner, 0.1));
    auto waiter = [](TaskHandle h, Frames& marks) -> Task {
        co_await h;
        marks.Mark();
    };
    host->StartTask(waiter(waited, outer));
    engine.Step(10);
    ASSERT_EQ(inner.at.size(), 2u);
    ASSERT_EQ(outer.at.size(), 1u);
    EXPECT_GE(outer.at[0], inner.at[1]);
}

TEST_F(CoreTask, TimeScaleZeroHoldsTimedWaits) {
    Frames f;
    engine.Step();
    Time::timeScale = 0.0f;
    host->StartTask(WaitSecondsThenMark(f, 0.1));
    engine.Step(30);
    EXPECT_EQ(f.at.size(), 1u);
    Time::timeScale = 1.0f;
    engine.Step(7);
    EXPECT_EQ(f.at.size(), 2u);
}

TEST_F(CoreTask, TasksOnInactiveObjectsDoNotStart) {
    host->sceneObject()->SetActive(false);
    Frames f;
    TaskHandle h = host->StartTask(Inner(f));
    EXPECT_FALSE(h);
    EXPECT_TRUE(f.at.empty());
}

// A task that stops a later one and starts another within the frame-task pass: the rest of the
// pass still runs in start order, the stopped task never runs again, the new one waits for the
// next frame; a task stopping itself ends at its wait.
TEST_F(CoreTask, StopsAndStartsWithinAPassKeepTheStartOrder) {
    std::vector<std::string> log;
    auto every = [](std::vector<std::string>& out, std::string name) -> Task {
        for (;;) {
            out.push_back(name + std::to_string(Time::frameCount));
            co_await NextFrame();
        }
    };
    TaskHandle later;
    auto stopsAndStarts = [](std::vector<std::string>& out, Host* on, TaskHandle& victim, auto& make) -> Task {
        co_await NextFrame();
        out.push_back("A" + std::to_string(Time::frameCount));
        on->StopTask(victim);
        on->StartTask(make(out, "D"));
        TaskHandle self = on->StartTask([]() -> Task { co_return; }());  // ends at once, pruned with the pass
        EXPECT_FALSE(self.IsRunning());
        co_await NextFrame();
        out.push_back("A" + std::to_string(Time::frameCount));
    };
    host->StartTask(stopsAndStarts(log, host, later, every));
    host->StartTask(every(log, "B"));
    later = host->StartTask(every(log, "C"));
    log.clear();  // the first steps, before any frame
    engine.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "D1", "B1", "A2", "B2", "D2", "B3", "D3"}));
    EXPECT_EQ(engine.tasks().RunningCount(), 2u);
}

// End-of-frame waits resume after the frame's drawing; one awaited during that pass means the
// next frame's end, also after frames in which nothing waits for it.
TEST_F(CoreTask, EndOfFrameWaitsResumeAtTheirFramesEnd) {
    Frames f;
    auto ends = [](Frames& marks) -> Task {
        co_await EndOfFrame();
        marks.Mark();
        co_await EndOfFrame();  // inside the end-of-frame pass
        marks.Mark();
        co_await NextFrame();
        co_await NextFrame();
        co_await EndOfFrame();
        marks.Mark();
    };
    host->StartTask(ends(f));
    engine.Step(6);
    EXPECT_EQ(f.at, (std::vector<std::uint64_t>{1, 2, 4}));
}
