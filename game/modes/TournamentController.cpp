/*
 * Holds the progress of a tournament and decides which rounds count as won. StartTournament resets
 * the state and opens the in-between view, WinTournamentLevel counts a won round and saves the
 * lifetime total, and LeaveTournament clears the flags and restarts the level. Round data comes
 * from a shared read-only database, and its size decides when the tournament is won. The object
 * survives scene loads, so the state carries over from one round's scene to the next.
 */
#include "game/modes/TournamentController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modes/TournamentInBetweenRoundView.h"
#include "game/monetisation/EventLogger.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/race/LevelController.h"
#include "game/screens/UIViewController.h"

namespace kitrace {

namespace {
constexpr float kViewAnimationTime = 0.5f;  ///< seconds
}

TournamentController* TournamentController::Create(std::shared_ptr<const kitrace::TournamentLevelDatabase> database) {
    engine::SceneObject* o = engine::SceneObject::Create("TournamentController");
    auto* controller = o->AddComponent<TournamentController>();
    controller->Initialize(std::move(database));
    return controller;
}

// Must run before the rounds are used, as it supplies the database. The member has the same name
// as its type, which is why the type is written with kitrace:: in this class.
void TournamentController::Initialize(std::shared_ptr<const kitrace::TournamentLevelDatabase> database) {
    engine::DontDestroyOnLoad(sceneObject());
    Instance = this;
    TournamentLevelDatabase = std::move(database);
}

// No database counts as zero rounds, so StartTournament refuses and GetTournamentLevelInfo gives
// null for any index.
int TournamentController::RoundCount() const {
    return TournamentLevelDatabase ? static_cast<int>(TournamentLevelDatabase->levelInfos.size()) : 0;
}

const TournamentLevelInfo* TournamentController::GetTournamentLevelInfo(int index) const {
    if (index < 0 || index >= RoundCount()) return nullptr;
    return &TournamentLevelDatabase->levelInfos[static_cast<std::size_t>(index)];
}

// With the normal level database the lifetime total picks the level, so a new tournament carries
// on where the last one stopped instead of repeating its first levels. Otherwise the round's own
// asset is used.
std::shared_ptr<const LevelAsset> TournamentController::GetCurrentLevelAsset() const {
    if (TournamentLevelDatabase && TournamentLevelDatabase->isUsingNormalLevelDatabase) {
        const LevelController* levels = LevelController::Instance.Get();
        const PersistableState* state = PersistableState::Instance();
        return levels ? levels->GetLevel(state ? state->totalTournamentLevelsCompleted : 0) : nullptr;
    }
    const TournamentLevelInfo* info = GetCurrentTournamentLevelInfo();
    return info ? info->levelAsset : nullptr;
}

// Without round data the old count stays. A spread of zero takes nothing from the "tournament"
// stream; with playersRemaining 60 and a draw of -2 the result is 58.
void TournamentController::UpdatePlayersRemaining(const TournamentLevelInfo* info) {
    if (!info) return;
    const int spread = info->plusMinusRandomRemaining;
    const int r = spread > 0 ? engine::RandomStreams::Get("tournament").Range(-spread, spread) : 0;
    PlayersRemaining = info->playersRemaining + r;
}

bool TournamentController::StartTournament() {
    if (RoundCount() == 0) return false;
    // The state is complete before the view is initialised, so whatever it reads belongs to the
    // first round. A missing view does not stop the tournament from starting.
    HasWonTournament = false;
    IsPlayingTournament = true;
    CurrentTournamentLevelIndex = 0;
    TournamentLevelIndex = 0;
    UpdatePlayersRemaining(GetTournamentLevelInfo(0));
    if (auto* views = OstraModules::UI::UIViewController::Instance.Get())
        if (auto* between = views->ShowView<TournamentInBetweenRoundView>(false, kViewAnimationTime)) between->Initialize(true);
    return true;
}

void TournamentController::LeaveTournament() {
    // Both flags are cleared before the restart, so the level that comes up is no longer part of a
    // tournament.
    HasWonTournament = false;
    IsPlayingTournament = false;
    if (GameController* game = GameController::Instance.Get()) game->RestartLevelNoAds();
}

// Leaves CurrentTournamentLevelIndex alone, so after a win the two indexes differ. The lifetime
// total is raised and saved before the event is logged.
void TournamentController::WinTournamentLevel() {
    ++TournamentLevelIndex;
    if (PersistableState* state = PersistableState::Instance()) {
        state->totalTournamentLevelsCompleted = PersistableState::AddSaturating(state->totalTournamentLevelsCompleted, 1);
        if (auto* controller = PersistableStateController::Instance()) controller->Save();
        EventLogger::logCustomEvent("TotalTournamentLevelsCompleted:" + EventLogger::Digits(state->totalTournamentLevelsCompleted, 5));
    }
    // With five rounds the fifth win raises the index to 5 and sets the flag, which stays set
    // until a tournament is started or left.
    if (TournamentLevelIndex >= RoundCount()) HasWonTournament = true;
}

bool TournamentController::IsPositionInRaceAWin(int positionInRace) const {
    const TournamentLevelInfo* info = GetCurrentTournamentLevelInfo();
    if (!info) return true;  // no round to lose
    // With 8 players in the round and 3 eliminated, places 1 to 5 win and 6 to 8 lose; a position
    // of 0 is not a win either.
    return positionInRace >= 1 && positionInRace <= info->playersInRound - info->playersEliminated;
}

}  // namespace kitrace

using kitrace::TournamentController;
ENGINE_COMPONENT(TournamentController, engine::Component) {}
