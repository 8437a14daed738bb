#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/RewardDatabase.h"
#include "game/race/LevelDatabase.h"

namespace kitrace {

/// Picks the level for the saved level counter, wrapping around the authored list.
class LevelController : public engine::Component {
public:
    static inline engine::Ref<LevelController> Instance;

    std::shared_ptr<LevelDatabase> levelDatabase;
    std::shared_ptr<RewardDatabase> rewardDatabase;  ///< unlock, offer and VIP levels
    int currentLevelNumber = 0;  ///< one-based, unwrapped; 0 until GetCurrentLevel runs

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    /// levels[levelIndex mod count]; none (with an error logged) when the list is empty.
    std::shared_ptr<LevelAsset> GetLevel(int levelIndex) const;
    /// The level for the saved levelIndex; also sets currentLevelNumber = levelIndex + 1.
    std::shared_ptr<LevelAsset> GetCurrentLevel();
};

}  // namespace kitrace
