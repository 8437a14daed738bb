/*
 * Feeds positions and game times to a StallWatch and checks when it reports a racer as held. A
 * watch keeps state between calls, so each track gets its own and its samples run in time order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/players/StallWatch.h"

using kitrace::StallWatch;
using engine::Vector3;

// The watch's rules on one racer's track: positions fed at game times, and whether it calls the
// racer held after each.
TEST(StallWatch, CallsARacerHeldOnlyAfterStayingPutForTheWholeTime) {
    struct Sample { double t; Vector3 at; bool stalled; };
    struct Case { const char* name; std::vector<Sample> track; };
    const Vector3 o(0, 0, 0);
    // In the "freed just in time" track, 1.1 at t=2.5 is outside the radius of 1, so place and
    // clock start over there. At 5.25 only 2.75 s have passed; at 5.5 the full 3 s are up.
    const std::vector<Case> cases = {
        {"standing still until the time is up", {{0.0, o, false}, {2.9, o, false}, {3.0, o, true}, {4.0, o, true}}},
        {"running freely", {{0.0, o, false}, {1.0, {0, 0, 10}, false}, {2.0, {0, 0, 20}, false}, {3.5, {0, 0, 35}, false}}},
        {"jostled within the radius", {{0.0, o, false}, {1.0, {0.7, 0, 0}, false}, {2.0, {-0.2, 0, 0.6}, false}, {3.0, {0.5, 0, -0.5}, true}}},
        {"freed just in time: the watch starts over from there",
         {{0.0, o, false}, {2.5, {1.1, 0, 0}, false}, {5.25, {1.1, 0, 0.9}, false}, {5.5, {1.1, 0, 0.9}, true}}},
        {"height does not count", {{0.0, o, false}, {1.5, {0, 3, 0}, false}, {3.0, {0, -2, 0}, true}}},
        {"exactly at the radius is still held", {{0.0, o, false}, {3.0, {1, 0, 0}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StallWatch watch(3.0, 1.0f);
        for (const Sample& s : c.track) EXPECT_EQ(watch.Stalled(s.at, s.t), s.stalled) << "at t=" << s.t;
    }
}

TEST(StallWatch, ARestartForgetsTheTimeAlreadyHeld) {
    StallWatch watch(3.0, 1.0f);
    watch.Restart(Vector3(5, 0, 5), 10.0);
    EXPECT_FALSE(watch.Stalled(Vector3(5, 0, 5), 12.9));
    // Same place, new clock: 15.8 is 2.9 s after this restart, though 5.8 s after the first.
    watch.Restart(Vector3(5, 0, 5), 12.9);
    EXPECT_FALSE(watch.Stalled(Vector3(5, 0, 5), 15.8));
    EXPECT_TRUE(watch.Stalled(Vector3(5, 0, 5), 15.9));
}
