/*
 * Sends design events for the steps of a rewarded video and keeps a saved count per step and
 * placement. The public methods differ only in the step name and in the member pointer that
 * selects the list; Log does the work. The plain event goes out first and needs no record, while
 * the numbered one follows once the count is raised and is left out when there is no saved state.
 */
#include "game/monetisation/EventVideoLogger.h"

#include "engine/core/Reflect.h"
#include "game/monetisation/EventLogger.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"

namespace kitrace {

void EventVideoLogger::LogRewardedVideoLoad(const std::string& p) { Log("Load", &PersistableState::rewardedVideosLoad, p); }
void EventVideoLogger::LogRewardedVideoReady(const std::string& p) { Log("Ready", &PersistableState::rewardedVideosReady, p); }
void EventVideoLogger::LogRewardedVideoClicked(const std::string& p) { Log("Clicked", &PersistableState::rewardedVideosClicked, p); }
void EventVideoLogger::LogRewardedVideoCompleted(const std::string& p) {
    Log("Completed", &PersistableState::rewardedVideosCompleted, p);
}
void EventVideoLogger::LogRewardedVideoSkipped(const std::string& p) { Log("Skipped", &PersistableState::rewardedVideosSkipped, p); }

void EventVideoLogger::Log(const char* step, std::vector<RewardedVideoEvent> PersistableState::*savedList, const std::string& placementId) {
    const std::string tail = std::string(step) + ":" + placementId;
    EventLogger::logCustomEvent("RewardedVideo:" + tail);
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    // This has to be a reference: the counter is raised in place in the saved state, and a copy
    // would lose it.
    std::vector<RewardedVideoEvent>& list = state->*savedList;
    RewardedVideoEvent* record = nullptr;
    for (RewardedVideoEvent& e : list)
        if (e.placementId == placementId) {
            record = &e;
            break;
        }
    // A new placement starts at 0 and is raised to 1 below, so its first unique name ends in
    // 00001.
    if (!record) record = &list.emplace_back(RewardedVideoEvent{placementId, 0});
    // A saturated counter stays at the top: the unique names never wrap back to ones used before.
    record->counter = PersistableState::AddSaturating(record->counter, 1);
    // Copied out before Save, so the event below does not rely on the pointer into the list.
    const int counter = record->counter;
    if (auto* controller = PersistableStateController::Instance()) controller->Save();
    EventLogger::logCustomEvent("RewardedVideoUnique:" + tail + ":" + EventLogger::Digits(counter, 5));
}

}  // namespace kitrace

using kitrace::EventVideoLogger;
ENGINE_COMPONENT(EventVideoLogger, engine::Component) {}
