/*
 * Sets up the race screen once at Awake and handles its two ways out. Awake picks the retry or the
 * exit button by whether a tournament is being played, then gives the progress bar its level
 * number, its stages and one marker per racer. The two click handlers share pressed_, so the first
 * press of either button blocks both.
 */
#include "game/screens/LevelView.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/course/GoalArea.h"
#include "game/modes/TournamentController.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

void LevelView::Awake() {
    UIView::Awake();
    if (retryButton) retryButton->onClick.AddListener([this] { RetryButtonClicked(); });
    if (exitButton) exitButton->onClick.AddListener([this] { ExitButtonClicked(); });
    // A tournament round is left, not retried, and shows its round number.
    const TournamentController* tournament = TournamentController::Instance.Get();
    const bool inTournament = tournament && tournament->IsPlayingTournament;
    if (exitButton) exitButton->sceneObject()->SetActive(inTournament);
    if (retryButton) retryButton->sceneObject()->SetActive(!inTournament);
    const PersistableState* state = PersistableState::Instance();
    // Both indices are 0-based and shown from 1: levelIndex 0 reads as level 1, and tournament
    // index 2 as round 3. With no saved state the number is 1.
    const int levelNumber = inTournament ? tournament->CurrentTournamentLevelIndex + 1 : (state ? state->levelIndex : 0) + 1;
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!progressBar) return;
    const int stages = builder ? static_cast<int>(builder->AssembleAreas.size()) : 0;
    // The bar gets one less than the number of assemble areas, so 4 areas give 3; the check keeps
    // an empty list from giving -1.
    progressBar->initialize(levelNumber, stages > 0 ? stages - 1 : 0);
    if (!builder) return;
    // Stays 0 when the level has no goal object to read.
    float goalZ = 0.0f;
    if (builder->GoalArea)
        if (const GoalArea* goal = builder->GoalArea->GetComponent<GoalArea>(); goal && goal->goal)
            goalZ = goal->goal->transform()->position().z;
    for (const auto& racer : builder->Players) {
        const Player* player = racer ? racer->GetComponent<Player>() : nullptr;
        if (!player) continue;
        // All markers are given the same range, from z = 0 to the goal, so the racers can be
        // compared along one bar.
        progressBar->addPositionIndicator(racer->transform(), player->PlayerColor.color, 0.0f, goalZ, player->IsUser());
    }
}

void LevelView::RetryButtonClicked() {
    if (pressed_) return;  // one press, one reload
    pressed_ = true;
    // The list holds raw pointers from Get, hence the null check for a button the layout lacks.
    for (engine::Button* b : {retryButton.Get(), exitButton.Get()})
        if (b) b->SetInteractable(false);
    if (GameController* game = GameController::Instance.Get()) game->RestartLevel();
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "click", "Retry", false, "");
}

void LevelView::ExitButtonClicked() {
    if (pressed_) return;
    pressed_ = true;
    for (engine::Button* b : {retryButton.Get(), exitButton.Get()})
        if (b) b->SetInteractable(false);
    // Unlike retry, this goes to the tournament controller and does not call RestartLevel itself.
    if (TournamentController* tournament = TournamentController::Instance.Get()) tournament->LeaveTournament();
}

}  // namespace kitrace

using kitrace::LevelView;
ENGINE_COMPONENT(LevelView, OstraModules::UI::UIView) {
    b.Field("retryButton", &LevelView::retryButton)
        .Field("exitButton", &LevelView::exitButton)
        .Field("progressBar", &LevelView::progressBar);
}
