/*
 * Feeds finger events to the user's touch control and reads the resulting stick from the racer's
 * controlDir. Each event gets an engine step of its own, so the control sees the drag as separate
 * moves and adds them up.
 */
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector2;
using engine::Vector3;

// 540 x 960 pixels: a twentieth of the width is 27 pixels, half the height 480.
TEST_F(RaceOnFoot, TheStickAccumulatesTheDragWithinItsLimit) {
    struct Case { const char* what; std::vector<Vector2> steps; Vector3 expected; bool runs; };
    const Vector2 start(270, 300);
    // In the second case 27 / 540 = 0.05, then a move of -54 pixels adds -0.1 and leaves -0.05. In
    // the third, 480 / 960 = 0.5 is cut to 0.1 before 0.05 is added sideways; (0.05, 0.1) is then
    // scaled back to length 0.1, about (0.045, 0.089).
    const std::vector<Case> cases = {
        {"a press without movement", {start}, Vector3(0, 0, 0), false},
        {"right 0.05 then left 0.1 passes the centre", {start, start + Vector2(27, 0), start + Vector2(-27, 0)},
         Vector3(-0.05f, 0, 0), true},
        {"up 0.5 then right 0.05 keeps the limited forward part", {start, start + Vector2(0, 480), start + Vector2(27, 480)},
         Vector3(0.05f, 0.1f, 0) / glm::length(Vector3(0.05f, 0.1f, 0)) * 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.steps[0]);
        engine->Step();
        for (std::size_t i = 1; i < c.steps.size(); ++i) {
            Drag(c.steps[i]);
            engine->Step();
        }
        EXPECT_NEAR(user->controlDir.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(user->controlDir.y, c.expected.y, 1e-4f);
        EXPECT_EQ(user->isRunning, c.runs);
        Release(c.steps.back());
        engine->Step(2);
        EXPECT_FALSE(user->isRunning);
    }
}

TEST_F(RaceOnFoot, AFingerHeldThroughARestartCountsAsANewPress) {
    const Vector2 start(270, 300);
    Press(start);
    engine->Step();
    Drag(start + Vector2(27, 0));
    engine->Step();
    ASSERT_NEAR(user->controlDir.x, 0.05f, 1e-4f);
    // Without the restart the stick would read 40 / 540, about 0.074, instead of 0.024.
    user->ControlLogic->RestartLogic();  // the finger stays down
    Drag(start + Vector2(40, 0));
    engine->Step();
    // The restart took the held finger as a new press from zero: only the last 13 pixels count.
    EXPECT_NEAR(user->controlDir.x, 13.0f / 540.0f, 1e-4f);
    auto* touch = dynamic_cast<UserInputPlayerControlLogic*>(user->ControlLogic.get());
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->isPressingDown);
}
