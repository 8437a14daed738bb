/*
 * Turns a level counter, saved or given, into an entry of the authored list, wrapping it so that
 * play continues past the last level.
 */
#include "game/race/LevelController.h"

#include "engine/core/Log.h"
#include "game/progression/PersistableState.h"

namespace kitrace {

void LevelController::Awake() { Instance = this; }

std::shared_ptr<LevelAsset> LevelController::GetLevel(int levelIndex) const {
    const int count = levelDatabase ? static_cast<int>(levelDatabase->levels.size()) : 0;
    if (count == 0) {
        engine::Log::Error("LevelController: the level list is empty, there is no level to play");
        return nullptr;
    }
    // A damaged save may hold a negative counter: wrap it into the list all the same.
    const int entry = ((levelIndex % count) + count) % count;
    // With 10 levels, counter 23 gives entry 3, and -1 gives (-1 + 10) % 10 = 9.
    return levelDatabase->levels[static_cast<std::size_t>(entry)].get();
}

std::shared_ptr<LevelAsset> LevelController::GetCurrentLevel() {
    const PersistableState* state = PersistableState::Instance();
    const int levelIndex = state ? state->levelIndex : 0;
    // Set before the lookup, so the number is valid even when the list is empty and null is
    // returned.
    currentLevelNumber = levelIndex + 1;
    return GetLevel(levelIndex);
}

}  // namespace kitrace

using kitrace::LevelController;
ENGINE_COMPONENT(LevelController, engine::Component) {
    b.Field("levelDatabase", &LevelController::levelDatabase).Field("rewardDatabase", &LevelController::rewardDatabase);
}
