#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/modules/ListHelper.h"

using OstraModules::ListHelper;

namespace {

TEST(ListHelper, ShuffleKeepsEveryEntry) {
    std::vector<int> list(50);
    std::iota(list.begin(), list.end(), 0);
    ListHelper::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i);

    std::vector<int> none;
    ListHelper::Shuffle(none);
    std::vector<int> one{7};
    ListHelper::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ListHelper, EveryOrderIsAboutEquallyLikely) {
    // Fisher–Yates gives each of the 6 orders of 3 entries 1/6 of the time; a picking range off by
    // one (only [0, n - 1)) would never leave an entry in place and never give 4 of the 6.
    engine::RandomStreams::SetSeed(1234);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list{0, 1, 2};
        ListHelper::Shuffle(list);
        ++counts[list];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, 1000, 120);
}

TEST(ListHelper, TheSameSeedGivesTheSameOrder) {
    std::vector<std::vector<int>> runs;
    for (int run = 0; run < 2; ++run) {
        engine::RandomStreams::SetSeed(99);
        std::vector<int> list(20);
        std::iota(list.begin(), list.end(), 0);
        ListHelper::Shuffle(list);
        ListHelper::Shuffle(list);
        runs.push_back(list);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(&ListHelper::rng(), &ListHelper::rng());
}

}  // namespace
