/*
 * Moves one box past another at several turns and compares the box separation search with and
 * without a gap bound. The unbounded result is the reference for each pose.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/BoxSeparation.h"
#include "engine/physics/ColliderBody.h"

namespace {

using namespace engine;

// Stopping early must never change the answer to "apart by more than this?", and below the
// bound the gap is the full search's.
TEST(BoxSeparation, StoppingAtAGapBoundKeepsEveryAnswer) {
    const btBoxShape a = MakeBulletBox({1, 0.5f, 2});
    const btBoxShape b = MakeBulletBox({0.5f, 0.5f, 0.5f});
    const btTransform poseA(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(0, 0, 0));
    const float bounds[] = {-0.5f, -0.01f, 0.0f, 0.081f, 0.5f, 3.0f};
    int apart = 0, overlapping = 0;
    // 0.25 is exact in binary, so x lands on 4 and the loop covers 33 positions, each with three
    // turns and six bounds.
    for (float x = -4; x <= 4; x += 0.25f)
        for (float turn : {0.0f, 0.7f, 1.9f}) {
            const btTransform poseB(btQuaternion(btVector3(1, 1, 0).normalized(), turn), btVector3(x, 0.4f, 0.3f * x));
            const float full = BoxCoreSeparation(a, poseA, b, poseB);
            apart += full > 0;
            overlapping += full < 0;
            for (float bound : bounds) {
                const float early = BoxCoreSeparation(a, poseA, b, poseB, bound);
                EXPECT_EQ(early > bound, full > bound) << "x " << x << " turn " << turn << " bound " << bound;
                // Above the bound only the side of it is compared, since an early stop need not
                // have found the full gap.
                if (full <= bound) {
                    EXPECT_EQ(early, full) << "x " << x << " turn " << turn << " bound " << bound;
                }
            }
        }
    // Keeps the sweep meaningful: poses moved to one side only would leave half of the answers
    // untested.
    EXPECT_GT(apart, 10);
    EXPECT_GT(overlapping, 10);
}

}  // namespace
