/*
 * Compares a running checkpoint index, counted per scene load, with the furthest index in the
 * saved record, and sends a pair of analytics events only when the running one is ahead. The
 * record is moved forward before the events go out, so the same checkpoint does not count as new
 * on the next attempt.
 */
#include "game/monetisation/EventCheckpointLogger.h"

#include <fmt/format.h>

#include "engine/core/Reflect.h"
#include "game/modes/TournamentController.h"
#include "game/monetisation/EventLogger.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/race/GameController.h"

namespace kitrace {

void EventCheckpointLogger::LogCheckpoint(const std::string& checkpointId, bool saveNow) {
    const TournamentController* tournament = TournamentController::Instance.Get();
    // Leaves before the count below, so tournament checkpoints move neither the running index nor
    // the saved one.
    if (tournament && tournament->IsPlayingTournament) return;
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    auto save = [saveNow] {
        if (!saveNow) return;
        if (auto* controller = PersistableStateController::Instance()) controller->Save();
    };
    const GameController* game = GameController::Instance.Get();
    const int currentLevel = game ? game->CurrentLevelIndex : state->levelIndex;
    if (state->currentCheckPointLevelIndex < currentLevel) {
        state->currentCheckPointLevelIndex = state->levelIndex;
        state->currentCheckPointIndex = 0;
        save();
    }
    ++checkPointIndex;
    // With a saved index of 3, checkpoints 1 to 3 of a retry stop here and the fourth is stored
    // and reported.
    if (checkPointIndex <= state->currentCheckPointIndex) return;  // reached in an earlier attempt
    state->currentCheckPointIndex = checkPointIndex;
    save();
    // Level indices start at 0 but are reported from 1, so index 11 becomes level 12.
    const int level = state->currentCheckPointLevelIndex + 1;
    const std::string point = EventLogger::Digits(state->currentCheckPointIndex, 2) + "_" + checkpointId;
    EventLogger::logCustomEvent("FirstTimeReachedCheckpoint:" + EventLogger::Digits(level, 5) + ":" + point);
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Stage", "finish", fmt::format("{}:{}", level, point), false, "");
}

}  // namespace kitrace

using kitrace::EventCheckpointLogger;
ENGINE_COMPONENT(EventCheckpointLogger, engine::Component) {}
