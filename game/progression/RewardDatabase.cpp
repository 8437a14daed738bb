/*
 * Answers questions about the reward schedule for a level number: nearby unlocks, VIP levels, and
 * the distance to the next and from the latest offer. The two distance methods use the authored
 * offsets between unlocks and a repeating cycle after the last one; OneTimeOfferProgress combines
 * them into a fraction. The searches rely on unlockables and rewardLevels being ascending, which
 * Validate checks and the queries do not. Examples below use a first offer at 2, unlocks at 5, 12
 * and 20, and offer offsets 3 and 6.
 */
#include "game/progression/RewardDatabase.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace kitrace {

// An unlock at c itself does not count as previous: c = 12 gives the unlock at 5, and c = 5 gives
// null. The pointer refers into unlockables and is valid until that vector changes.
const LevelUnlockable* RewardDatabase::GetPreviousUnlockable(int c) const {
    for (std::size_t i = 0; i < unlockables.size(); ++i)
        if (unlockables[i].level >= c) return i == 0 ? nullptr : &unlockables[i - 1];
    return unlockables.empty() ? nullptr : &unlockables.back();
}

const LevelUnlockable* RewardDatabase::GetNextUnlockable(int c) const {
    for (const LevelUnlockable& u : unlockables)
        if (u.level >= c) return &u;
    return nullptr;
}

bool RewardDatabase::IsVipLevel(int c) const {
    if (unlockables.empty() || unlockables.front().level >= c) return false;
    // Tests each unlock with each offset, so vipLevels needs no order here.
    for (const LevelUnlockable& u : unlockables)
        for (int v : vipLevels)
            if (u.level + v == c) return true;
    const int last = unlockables.back().level;
    if (c <= last) return false;
    // Past the last unlock the offsets repeat every ten levels: with the last unlock at 20 and a
    // VIP offset of 3, levels 23, 33 and 43 match. The remainder runs from 0 to 9.
    const int m = Mod(c - last, kCycleAfterLastUnlock);
    return std::find(vipLevels.begin(), vipLevels.end(), m) != vipLevels.end();
}

int RewardDatabase::LevelsUntilNextOneTimeOffer(int c) const {
    if (c <= firstRewardLevel) return firstRewardLevel - c;
    if (!Usable()) return 0;
    const LevelUnlockable* prev = GetPreviousUnlockable(c);
    const LevelUnlockable* next = GetNextUnlockable(c);
    // No previous unlock means c is at or below the first one, so next is not null. For c = 4 the
    // next offer is 5 + 3 = 8, four levels away.
    if (!prev) return next->level + rewardLevels.front() - c;
    // Takes the first offset at or beyond c, hence the need for ascending order: c = 9 passes 8
    // and finds 11, giving 2.
    for (int r : rewardLevels)
        if (c <= prev->level + r) return prev->level + r - c;
    if (next) return next->level + rewardLevels.front() - c;
    // Past every offer of the last stretch: the ten-level cycle.
    const int m = Mod(c - unlockables.back().level, kCycleAfterLastUnlock);
    // For c = 27 the remainder is 7, past both offsets, so the answer wraps to the next cycle: 10
    // - 7 + 3 = 6, which is level 33.
    for (int r : rewardLevels)
        if (m <= r) return r - m;
    return kCycleAfterLastUnlock - m + rewardLevels.front();
}

int RewardDatabase::LevelsSinceLatestOneTimeOffer(int c) const {
    if (c <= firstRewardLevel) return c;
    if (!Usable()) return 1;
    const int r0 = rewardLevels.front();
    const int rk = rewardLevels.back();
    if (c <= unlockables.front().level + r0) return c - firstRewardLevel;
    // Has no end condition because i reaching the size returns inside the loop.
    for (std::size_t i = 0;; ++i) {
        if (i == unlockables.size()) {
            // Every unlock is below c; the cycle is assumed to reach back before the last unlock.
            const int m = Mod(c - unlockables.back().level, kCycleAfterLastUnlock);
            // Scans from the largest offset and compares strictly, so an offer level measures back
            // to the offer before it. For c = 31 the remainder is 1, no offset is smaller, and the
            // result is 1 + 10 - 6 = 5, which is level 26.
            for (auto r = rewardLevels.rbegin(); r != rewardLevels.rend(); ++r)
                if (*r < m) return m - *r;
            return m + kCycleAfterLastUnlock - rk;
        }
        if (unlockables[i].level < c) continue;
        // i >= 1 here: the first stretch was answered above.
        const int p = unlockables[i - 1].level;
        // Before this stretch's first offer the latest one belongs to the stretch before: c = 14
        // lies under 12 + 3, so it counts from 5 + 6 = 11 and gives 3.
        if (c <= p + r0) return i >= 2 ? c - unlockables[i - 2].level - rk : c - firstRewardLevel;
        for (auto r = rewardLevels.rbegin(); r != rewardLevels.rend(); ++r)
            if (p + *r < c) return c - p - *r;
        return 1;
    }
}

float RewardDatabase::OneTimeOfferProgress(int c) const {
    const int until = LevelsUntilNextOneTimeOffer(c);
    const int since = LevelsSinceLatestOneTimeOffer(c);
    // Up to the first offer the two distances add up to firstRewardLevel, so a value of zero or
    // less there would otherwise reach the division. In the usual case c = 9 has 2 to go and 1
    // behind, giving 1/3, and an offer level such as 11 gives 1.
    if (until + since <= 0) return 0.0f;
    return std::clamp(static_cast<float>(since) / static_cast<float>(until + since), 0.0f, 1.0f);
}

bool RewardDatabase::IsUnlockLevel(int c) const {
    return std::any_of(unlockables.begin(), unlockables.end(), [c](const LevelUnlockable& u) { return u.level == c; });
}

std::vector<std::string> RewardDatabase::Validate() const {
    std::vector<std::string> out;
    const std::string file = name + ".json";
    if (unlockables.empty()) out.push_back(file + ": at /unlockables: expected at least one unlock level");
    for (std::size_t i = 1; i < unlockables.size(); ++i)
        if (unlockables[i].level <= unlockables[i - 1].level)
            out.push_back(file + ": at /unlockables/" + std::to_string(i) + "/level: expected a level above " +
                          std::to_string(unlockables[i - 1].level) + " (ascending, distinct), found " +
                          std::to_string(unlockables[i].level));
    // The distance methods answer levels up to firstRewardLevel before they look at the unlocks,
    // so the first offer has to come before the first unlock.
    if (!unlockables.empty() && firstRewardLevel >= unlockables.front().level)
        out.push_back(file + ": at /firstRewardLevel: expected a level below the first unlock level " +
                      std::to_string(unlockables.front().level));
    if (rewardLevels.empty()) out.push_back(file + ": at /rewardLevels: expected at least one offer offset");
    // Order is demanded for rewardLevels, where front and back stand for the nearest and farthest
    // offer, but not for vipLevels, which are searched in full. An offset of 10 could not match a
    // remainder of 0 to 9. The message spells out 1 to 9, so it must change together with
    // kMinOffset and kMaxOffset.
    const auto offsets = [&](const std::vector<int>& list, const char* field, bool ascending) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = file + ": at /" + field + "/" + std::to_string(i);
            if (list[i] < kMinOffset || list[i] > kMaxOffset)
                out.push_back(at + ": expected an offset from 1 to 9, found " + std::to_string(list[i]));
            else if (ascending && i > 0 && list[i] <= list[i - 1])
                out.push_back(at + ": expected an offset above " + std::to_string(list[i - 1]) + " (ascending)");
        }
    };
    offsets(rewardLevels, "rewardLevels", true);
    offsets(vipLevels, "vipLevels", false);
    return out;
}

}  // namespace kitrace

using kitrace::LevelUnlockable;
using kitrace::RewardDatabase;
ENGINE_RECORD(LevelUnlockable) {
    b.Field("level", &LevelUnlockable::level)
        .Field("unlockableTitle", &LevelUnlockable::unlockableTitle)
        .Field("unlockableIcon", &LevelUnlockable::unlockableIcon)
        .Field("unlockableModel", &LevelUnlockable::unlockableModel);
}
ENGINE_RECORD(RewardDatabase) {
    b.Field("unlockables", &RewardDatabase::unlockables)
        .Field("firstRewardLevel", &RewardDatabase::firstRewardLevel)
        .Field("rewardLevels", &RewardDatabase::rewardLevels)
        .Field("vipLevels", &RewardDatabase::vipLevels);
}
