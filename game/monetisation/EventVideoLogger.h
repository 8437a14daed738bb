#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/RewardedVideoEvent.h"

namespace kitrace {

class PersistableState;

/// Reports every step of every rewarded video twice: "RewardedVideo:<step>:<placement>", then
/// with the placement's saved running count of that step, "RewardedVideoUnique:Load:VIP:00002".
class EventVideoLogger : public engine::Component {
public:
    static inline engine::Ref<EventVideoLogger> Instance;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override { Instance = this; }

    void LogRewardedVideoLoad(const std::string& placementId);
    void LogRewardedVideoReady(const std::string& placementId);
    void LogRewardedVideoClicked(const std::string& placementId);
    void LogRewardedVideoCompleted(const std::string& placementId);
    void LogRewardedVideoSkipped(const std::string& placementId);

private:
    /// savedList picks the step's list in the saved record.
    void Log(const char* step, std::vector<RewardedVideoEvent> PersistableState::*savedList, const std::string& placementId);
};

}  // namespace kitrace
