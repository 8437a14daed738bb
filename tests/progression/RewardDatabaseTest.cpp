/*
 * Pins down the level arithmetic of RewardDatabase: when one-time offers and VIP levels fall
 * relative to the unlock levels, and what Validate reports. Most tests start from one small
 * schedule and change a copy of it, so expected numbers can be worked out by hand. Offers fall at
 * the first reward level and then at fixed offsets after an unlock. An empty database is checked
 * as well, since the queries must cope with lists that hold nothing.
 */
#include <gtest/gtest.h>

#include "game/progression/RewardDatabase.h"

using kitrace::LevelUnlockable;
using kitrace::RewardDatabase;

namespace {

/// Unlocks at 5, 15 and 30, the first offer at 2, offers 3 and 7 levels after an unlock, VIP 5.
RewardDatabase Schedule() {
    RewardDatabase db;
    db.name = "RewardDatabase";
    db.unlockables = {LevelUnlockable{5, "a", {}}, LevelUnlockable{15, "b", {}}, LevelUnlockable{30, "c", {}}};
    db.firstRewardLevel = 2;
    db.rewardLevels = {3, 7};
    db.vipLevels = {5};
    return db;
}

}  // namespace

TEST(RewardSchedule, UntilSinceOfferAndVipForEveryRowOfTheTable) {
    struct Row {
        int c, until, since;
        bool vip;
    };
    // Offers fall at 2, then 5+3=8, 5+7=12, 15+3=18 and 15+7=22. Level 9 is thus 3 before 12 and 1
    // after 8. On an offer level until is 0, but since still counts from the offer before: level 8
    // gives 8-2=6. Past the last unlock the pattern repeats every ten levels, so 45 lies between
    // 43 and 47 and is VIP as 40+5.
    const Row rows[] = {{1, 1, 1, false},  {2, 0, 2, false},  {3, 5, 1, false},  {8, 0, 6, false},  {9, 3, 1, false},
                        {10, 2, 2, true},  {12, 0, 4, false}, {13, 5, 1, false}, {16, 2, 4, false}, {20, 2, 2, true},
                        {30, 3, 8, false}, {31, 2, 4, false}, {35, 2, 2, true},  {45, 2, 2, true},  {61, 2, 4, false}};
    const RewardDatabase db = Schedule();
    for (const Row& r : rows) {
        EXPECT_EQ(db.LevelsUntilNextOneTimeOffer(r.c), r.until) << "level " << r.c;
        EXPECT_EQ(db.LevelsSinceLatestOneTimeOffer(r.c), r.since) << "level " << r.c;
        EXPECT_EQ(db.IsVipLevel(r.c), r.vip) << "level " << r.c;
        const float progress = db.OneTimeOfferProgress(r.c);
        EXPECT_GE(progress, 0.0f);
        EXPECT_LE(progress, 1.0f);
        // Full progress is reserved for an offer level; one level short must still read below 1.
        if (r.until > 0) EXPECT_LT(progress, 1.0f) << "level " << r.c;
    }
}

TEST(RewardSchedule, PreviousAndNextUnlockablesAroundTheUnlockLevels) {
    const RewardDatabase db = Schedule();
    // Previous is strictly below the level while next includes it, so at 5 the unlock counts as
    // next and there is no previous one.
    EXPECT_EQ(db.GetPreviousUnlockable(5), nullptr);
    ASSERT_NE(db.GetNextUnlockable(5), nullptr);
    EXPECT_EQ(db.GetNextUnlockable(5)->level, 5);
    ASSERT_NE(db.GetPreviousUnlockable(6), nullptr);
    EXPECT_EQ(db.GetPreviousUnlockable(6)->level, 5);
    EXPECT_EQ(db.GetNextUnlockable(31), nullptr);
    ASSERT_NE(db.GetPreviousUnlockable(31), nullptr);
    EXPECT_EQ(db.GetPreviousUnlockable(31)->level, 30);
    EXPECT_TRUE(db.IsUnlockLevel(15));
    EXPECT_FALSE(db.IsUnlockLevel(16));
}

TEST(RewardSchedule, NoVipBeforeTheFirstUnlockEvenWithAZeroOffset) {
    RewardDatabase db = Schedule();
    db.vipLevels = {0};
    EXPECT_FALSE(db.IsVipLevel(5));
    EXPECT_TRUE(db.IsVipLevel(15));  // 15 + 0, once the first unlock is behind
}

TEST(RewardSchedule, AnEmptyScheduleAnswersWithoutReadingPastItsLists) {
    RewardDatabase db;
    db.firstRewardLevel = 2;
    EXPECT_EQ(db.GetPreviousUnlockable(3), nullptr);
    EXPECT_EQ(db.GetNextUnlockable(3), nullptr);
    EXPECT_FALSE(db.IsVipLevel(3));
    // With no offsets to add, level 9 is past the first offer at 2 and nothing lies ahead: until
    // falls back to 0 and since to 1, which gives full progress.
    EXPECT_EQ(db.LevelsUntilNextOneTimeOffer(9), 0);
    EXPECT_EQ(db.LevelsSinceLatestOneTimeOffer(9), 1);
    EXPECT_FLOAT_EQ(db.OneTimeOfferProgress(9), 1.0f);
}

TEST(RewardSchedule, ValidationNamesEmptyListsUnsortedLevelsAndOffsetsOutsideOneToNine) {
    EXPECT_TRUE(Schedule().Validate().empty());

    RewardDatabase empty;
    empty.name = "RewardDatabase";
    const auto problems = empty.Validate();
    // An empty vipLevels list is allowed, so just the two other lists are reported.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "RewardDatabase.json: at /unlockables: expected at least one unlock level");
    EXPECT_EQ(problems[1], "RewardDatabase.json: at /rewardLevels: expected at least one offer offset");

    RewardDatabase bad = Schedule();
    // Equal to the level before it, which breaks the strictly ascending order.
    bad.unlockables[2].level = 15;
    bad.rewardLevels = {0, 7, 10};
    bad.vipLevels = {5, 12};
    const auto found = bad.Validate();
    // Problems come in the order unlockables, rewardLevels, vipLevels, with zero-based indexes.
    // The valid 7 and 5 add none, so 1 + 2 + 1 = 4.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], "RewardDatabase.json: at /unlockables/2/level: expected a level above 15 (ascending, distinct), found 15");
    EXPECT_EQ(found[1], "RewardDatabase.json: at /rewardLevels/0: expected an offset from 1 to 9, found 0");
    EXPECT_EQ(found[2], "RewardDatabase.json: at /rewardLevels/2: expected an offset from 1 to 9, found 10");
    EXPECT_EQ(found[3], "RewardDatabase.json: at /vipLevels/1: expected an offset from 1 to 9, found 12");
}
