/*
 * Checks how queued pointer and key events become the state that game logic reads in one frame,
 * and how text scripts feed the same queue. A test queues events, calls Input::Snapshot() to take
 * them in as one frame, and then reads the getters. Input is reached through static calls and
 * carries state from frame to frame, so the tests that feed it reset it before and after. The
 * table cases share one parameterized body; the script tests parse text, replay it by frame number
 * and check the messages for bad lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

using K = PointerEvent::Kind;

/// What one logic frame should see after its events.
struct Expect {
    // down and up are edges that last one frame, while held is the state at the frame's end, so a
    // tap inside one frame expects held false with both edges true.
    bool held, down, up;
    Vector2 position;
    // A finger lifted in this frame still counts and drops out in the next one; events with
    // pointer id 0 add no touch.
    int touches;
};

struct Frame {
    std::vector<PointerEvent> events;
    Expect expect;
};

struct SnapshotCase {
    const char* name;
    // Played in order with no reset in between, so a frame's expected state builds on the frames
    // before it.
    std::vector<Frame> frames;
};

class InputSnapshot : public ::testing::TestWithParam<SnapshotCase> {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_P(InputSnapshot, FramesSeeTheseStates) {
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        ++n;
        for (const PointerEvent& e : f.events) Input::Queue(e);
        Input::Snapshot();
        EXPECT_EQ(Input::GetMouseButton(), f.expect.held) << "frame " << n;
        EXPECT_EQ(Input::GetMouseButtonDown(), f.expect.down) << "frame " << n;
        EXPECT_EQ(Input::GetMouseButtonUp(), f.expect.up) << "frame " << n;
        EXPECT_EQ(Input::mousePosition(), f.expect.position) << "frame " << n;
        EXPECT_EQ(Input::touchCount(), f.expect.touches) << "frame " << n;
    }
}

// An event reads kind, pointer id, position; an expectation reads held, down, up, position,
// touches. In the hand-over case finger 1 lifts in frame 2, which reports only the release, at
// (105, 100). The press for finger 2 follows in frame 3 at (400, 800), although that finger has
// been down since frame 1.
INSTANTIATE_TEST_SUITE_P(
    Input, InputSnapshot,
    ::testing::Values(
        SnapshotCase{"TapInsideOneFrame",
                     {{{{K::Down, 0, {10, 20}}, {K::Up, 0, {12, 22}}}, {false, true, true, {12, 22}, 0}},
                      {{}, {false, false, false, {12, 22}, 0}}}},
        SnapshotCase{"Drag",
                     {{{{K::Down, 1, {100, 100}}}, {true, true, false, {100, 100}, 1}},
                      {{{K::Move, 1, {110, 100}}, {K::Move, 1, {130, 90}}}, {true, false, false, {130, 90}, 1}},
                      {{}, {true, false, false, {130, 90}, 1}},
                      {{{K::Up, 1, {140, 90}}}, {false, false, true, {140, 90}, 1}},
                      {{}, {false, false, false, {140, 90}, 0}}}},
        SnapshotCase{"SecondFingerDoesNotMoveThePointer",
                     {{{{K::Down, 1, {100, 100}}, {K::Down, 2, {400, 800}}}, {true, true, false, {100, 100}, 2}},
                      {{{K::Move, 2, {420, 820}}}, {true, false, false, {100, 100}, 2}},
                      {{{K::Up, 2, {420, 820}}}, {true, false, false, {100, 100}, 2}},
                      {{}, {true, false, false, {100, 100}, 1}}}},
        SnapshotCase{"HandOverToTheFingerStillDown",
                     {{{{K::Down, 1, {100, 100}}, {K::Down, 2, {400, 800}}}, {true, true, false, {100, 100}, 2}},
                      {{{K::Up, 1, {105, 100}}}, {false, false, true, {105, 100}, 2}},
                      {{}, {true, true, false, {400, 800}, 1}},
                      {{{K::Move, 2, {380, 700}}}, {true, false, false, {380, 700}, 1}}}},
        SnapshotCase{"CancelReleases",
                     {{{{K::Down, 1, {5, 5}}}, {true, true, false, {5, 5}, 1}},
                      {{{K::Cancel, 1, {6, 6}}}, {false, false, true, {6, 6}, 1}},
                      {{}, {false, false, false, {6, 6}, 0}}}},
        SnapshotCase{"MouseHoverMovesOnlyWhileFree",
                     {{{{K::Move, 0, {50, 60}}}, {false, false, false, {50, 60}, 0}},
                      {{{K::Down, 1, {200, 200}}, {K::Move, 0, {70, 80}}}, {true, true, false, {200, 200}, 1}}}},
        SnapshotCase{"ReleaseAndPressAgainInOneFrame",
                     {{{{K::Down, 0, {1, 1}}}, {true, true, false, {1, 1}, 0}},
                      {{{K::Up, 0, {1, 1}}, {K::Down, 0, {9, 9}}}, {true, true, true, {9, 9}, 0}}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(InputTouches, PhasesAndDeltas) {
    Input::Reset();
    Input::Queue({K::Down, 3, {10, 10}});
    Input::Snapshot();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // With nothing queued the finger stays where it is, and its phase goes from Began to
    // Stationary.
    Input::Snapshot();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Moves within a frame add up: (10, 10) through (15, 10) to (20, 14) gives a delta of (10, 4),
    // not the last step's (5, 4).
    Input::Queue({K::Move, 3, {15, 10}});
    Input::Queue({K::Move, 3, {20, 14}});
    Input::Snapshot();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 4)) << "the whole frame's movement";
    Input::Queue({K::Up, 3, {20, 14}});
    Input::Snapshot();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The ended touch could be read for one frame; this snapshot removes it, so index 0 is now out
    // of range.
    Input::Snapshot();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    Input::QueueKey('`');
    Input::Snapshot();
    EXPECT_TRUE(Input::GetKeyDown('`'));
    Input::Snapshot();
    EXPECT_FALSE(Input::GetKeyDown('`'));
    Input::Reset();
}

TEST(InputScripts, ReplayEventsOnTheirFrames) {
    Input::Reset();
    InputScript s = InputScript::Parse("# a drag\n2 down 270 480\n3 move 300 500\n3 move 310 505\n5 up 310 505\n"
                                       "6 down 10 10 2   # a finger\n7 key grave\n",
                                       "drag.txt");
    EXPECT_EQ(s.lastFrame(), 7);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 7; ++frame) {
        // Events have to be queued before the snapshot of their frame, or they would show up one
        // frame late.
        s.QueueFrame(frame);
        Input::Snapshot();
        seen.push_back(std::to_string(Input::GetMouseButton()) + std::to_string(Input::GetMouseButtonDown()) +
                       std::to_string(Input::GetMouseButtonUp()));
    }
    // Each string is held, down, up for frames 1 to 7. Frame 4 has no script line and stays "100"
    // because the pointer is still down.
    EXPECT_EQ(seen, (std::vector<std::string>{"000", "110", "100", "100", "001", "110", "100"}));
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 10));
    EXPECT_TRUE(Input::GetKeyDown('`'));
    Input::Reset();
}

TEST(InputScripts, BadLinesNameTheFileAndLine) {
    const char* bad[] = {"x down 1 2", "0 down 1 2", "5 press 1 2", "5 down 1", "5 down 1 2 3 4",
                         "5 key", "5 key nosuchkey", "5 down 1 two", "5 down 1 2 -1",
                         // numbers no frame, pixel or finger can be
                         "5 down nan 2", "5 down 1 inf", "1e300 down 1 2", "5 move 1e300 2", "5 up 1 2 1e300"};
    for (const char* line : bad) {
        try {
            InputScript::Parse(std::string("1 down 0 0\n") + line + "\n", "taps.txt");
            ADD_FAILURE() << "accepted \"" << line << "\"";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("taps.txt:2: expected", 0), 0u) << e.what();
        }
    }
}

TEST(InputScripts, AFolderIsNoScript) {
    // On Linux a directory can be opened like a file and fails only when read, so a check for a
    // missing file would not catch this case.
    const std::string folder = KITRACE_SOURCE_DIR "/tests/fixtures";
    try {
        InputScript::Load(folder);
        ADD_FAILURE() << "a folder loaded as a script";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
}

}  // namespace
