#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/MipChain.h"

using engine::MipChain;

namespace {

// Each texel of the next level averages the texels it covers, rounding to nearest; an odd edge
// repeats its last texel, and a side of one stays one.
TEST(MipChain, HalvingAveragesTheTexelsCovered) {
    struct Case {
        int w, h;
        std::vector<std::uint8_t> in, out;
    } cases[] = {
        {2, 2, {0, 0, 0, 255, 100, 0, 0, 255, 0, 200, 0, 255, 0, 0, 51, 255}, {25, 50, 13, 255}},
        {3, 1, {10, 10, 10, 10, 30, 30, 30, 30, 200, 200, 200, 200}, {20, 20, 20, 20}},
        {1, 2, {0, 0, 0, 0, 255, 255, 255, 255}, {128, 128, 128, 128}},
        {1, 1, {7, 8, 9, 10}, {7, 8, 9, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(MipChain::Halve(c.w, c.h, c.in.data()), c.out) << c.w << "x" << c.h;
}

}  // namespace
