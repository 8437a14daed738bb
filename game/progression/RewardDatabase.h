#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace kitrace {

/// One unlock level: where something new is introduced, shown by its icon on the level strip.
struct LevelUnlockable {
    int level = 0;                 ///< one-based level number of the unlock
    std::string unlockableTitle;   ///< authored for the designers; the game does not show it
    engine::Sprite unlockableIcon;
    engine::TemplateRef unlockableModel;  ///< may be absent; the vehicle shown live on the unlock screen
};

/// The reward schedule: unlock levels, and the one-time-offer and VIP levels counted as offsets
/// from the unlock level before them (every ten levels after the last unlock). Level numbers are
/// one-based. Every answer is a pure function of the asset and the level number.
struct RewardDatabase : engine::DataAsset {
    static constexpr int kCycleAfterLastUnlock = 10;  ///< levels per repeat past the last unlock
    static constexpr int kMinOffset = 1;              ///< offsets are counted inside one stretch
    static constexpr int kMaxOffset = 9;

    std::vector<LevelUnlockable> unlockables;  ///< ascending by level; must not be empty
    int firstRewardLevel = 2;                   ///< absolute level of the first offer, before the first unlock
    std::vector<int> rewardLevels;              ///< offer offsets, ascending; must not be empty
    std::vector<int> vipLevels;                 ///< VIP offsets

    /// The last unlockable below c (the last one when all are below); none before the first.
    const LevelUnlockable* GetPreviousUnlockable(int c) const;
    /// The first unlockable at or above c; none past the last.
    const LevelUnlockable* GetNextUnlockable(int c) const;
    bool IsVipLevel(int c) const;
    /// 0 when c itself is an offer level.
    int LevelsUntilNextOneTimeOffer(int c) const;
    /// Distance back to the offer level before c (always > 0).
    int LevelsSinceLatestOneTimeOffer(int c) const;
    /// since / (until + since), clamped to 0..1; 0 for a schedule that cannot answer.
    float OneTimeOfferProgress(int c) const;
    /// Whether some unlockable's level is c.
    bool IsUnlockLevel(int c) const;

    /// One message per problem ("<asset>.json: at /path: expected ..."); empty when usable.
    std::vector<std::string> Validate() const;

private:
    bool Usable() const { return !unlockables.empty() && !rewardLevels.empty(); }
    static int Mod(int a, int n) { return ((a % n) + n) % n; }
};

}  // namespace kitrace
