#include "game/race/GameController.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentFailRoundView.h"
#include "game/modules/Sound/SoundController.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/monetisation/EventLogger.h"
#include "game/modes/VipController.h"
#include "game/monetisation/InterstitialController.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/LevelView.h"
#include "game/screens/StartView.h"
#include "game/screens/StartViewSimple.h"
#include "game/screens/UIViewController.h"
#include "game/screens/WinView.h"

namespace kitrace {

using OstraModules::GameFeedback::SoundController;
using OstraModules::UI::UIViewController;

namespace {
constexpr float kViewAnimationTime = 0.5f;  ///< seconds of every screen fade here
}

void GameController::Awake() { Instance = this; }

void GameController::Save() {
    if (auto* controller = PersistableStateController::Instance()) controller->Save();
}

void GameController::Start() {
    const PersistableState* state = PersistableState::Instance();
    CurrentLevelIndex = state ? state->levelIndex : 0;
    // In a tournament the round's level comes from the tournament, and its between-rounds
    // screen starts the race instead of a start screen.
    LevelController* levels = LevelController::Instance.Get();
    LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!levels || !builder) {
        engine::Log::Error("GameController: the game scene lacks its LevelController or LevelBuilder");
        return;
    }
    // The racers hand the camera over as they spawn.
    if (!cameraFollower) cameraFollower = engine::Engine::Current().FindObjectOfType<CameraFollower>();
    TournamentController* tournament = TournamentController::Instance.Get();
    if (tournament && tournament->IsPlayingTournament) {
        tournament->UpdateCurrentTournamentLevelIndex();
        builder->SpawnLevel(tournament->GetCurrentLevelAsset());
        return;
    }
    builder->SpawnLevel(levels->GetCurrentLevel());
    if (UIViewController* views = UIViewController::Instance.Get()) {
        if (levels->currentLevelNumber == 1) startView = views->ShowView<StartViewSimple>(false, kViewAnimationTime);
        else startView = views->ShowView<StartView>(false, kViewAnimationTime);
    }
    SoundController::PlayScreenMusic();
    // On VIP levels the challenge opens over the start screen, once per level index.
    VipController* vip = VipController::Instance.Get();
    if (vip && levels->rewardDatabase && levels->rewardDatabase->IsVipLevel(levels->currentLevelNumber) &&
        !vip->HasAlreadyShownVipView())
        vip->ShowVipOffer();
}

void GameController::StartLevel() {
    if (levelIsStarted) return;  // one touch starts one race, however many handlers fire
    const PersistableState* state = PersistableState::Instance();
    const int n = (state ? state->levelIndex : 0) + 1;
    EventLogger::LogLevelStarted(n);
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Basic", "click", "start", false, "");
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Stage", "enter", std::to_string(n), false, "");
    StartTournamentLevel();
    if (startView) startView->closeView(kViewAnimationTime);
}

void GameController::StartTournamentLevel() {
    if (LevelBuilder* builder = LevelBuilder::Instance.Get()) {
        builder->StartControlForAllPlayers();
        builder->startFirstGoldPlatform();
    }
    SoundController::StopScreenMusic();
    if (UIViewController* views = UIViewController::Instance.Get()) levelView = views->ShowView<LevelView>(false, kViewAnimationTime);
    if (InterstitialController* ads = InterstitialController::Instance.Get()) ads->StartInterstitialTimer();
    levelIsStarted = true;
}

void GameController::CrossGoalLine() {
    userPositionInRace_ = NumberOfUsersCompletedTheLevel;
    if (levelView) levelView->closeView(kViewAnimationTime);
    if (InterstitialController* ads = InterstitialController::Instance.Get()) ads->StopInterstitialTimer();
    const TournamentController* tournament = TournamentController::Instance.Get();
    if (tournament && tournament->IsPlayingTournament && !tournament->IsPositionInRaceAWin(userPositionInRace_)) FailTournamentLevel();
    else WinLevel();
}

void GameController::WinLevel() {
    if (isWinning) return;  // the saved counters advance once per race
    isWinning = true;
    // The win's counters are saved together, once, by the win path below: a save after each
    // would leave a store that counts the win but never advances the level when the app is
    // killed between the two.
    if (PersistableState* state = PersistableState::Instance()) {
        state->totalLevelsCompleted = PersistableState::AddSaturating(state->totalLevelsCompleted, 1);
        EventLogger::logCustomEvent("TotalLevelsCompleted:" + EventLogger::Digits(state->totalLevelsCompleted, 5));
    }
    const TournamentController* tournament = TournamentController::Instance.Get();
    if (tournament && tournament->IsPlayingTournament) WinTournamentLevel();
    else WinNormalLevel();
    SoundController::PlayScreenMusic();  // under the win screen, after the goal's own sound
}

void GameController::WinTournamentLevel() {
    // The normal levelIndex stays: leaving the tournament returns to the level before it. The
    // tournament's counter is saved with WinLevel's count in one write.
    if (UIViewController* views = UIViewController::Instance.Get()) views->ShowView<WinView>(true, kViewAnimationTime);
    if (TournamentController* tournament = TournamentController::Instance.Get()) tournament->WinTournamentLevel();
    else Save();
}

void GameController::FailTournamentLevel() {
    if (isFailing_) return;
    isFailing_ = true;
    SoundController::PlayScreenMusic();
    if (UIViewController* views = UIViewController::Instance.Get()) views->ShowView<TournamentFailRoundView>(true, kViewAnimationTime);
}

void GameController::WinNormalLevel() {
    if (PersistableState* state = PersistableState::Instance()) {
        const int n = state->levelIndex + 1, p = userPositionInRace_;
        EventLogger::LogLevelCompleted(n);
        NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Stage", "success", std::to_string(n), false, "");
        EventLogger::logCustomEvent(fmt::format("RacePositionEnd:{}:{}", EventLogger::Digits(n, 5), p));
        NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Stage", "finish", fmt::format("{}_PositionInRace:{}", n, p), false, "");
        // Before the level advances: the checkpoint belongs to the level just won.
        if (EventCheckpointLogger* checkpoints = EventCheckpointLogger::Instance.Get()) checkpoints->LogCheckpoint("Goal", false);
        state->levelIndex = PersistableState::AddSaturating(state->levelIndex, 1, PersistableState::kMaxLevelIndex);
        Save();  // with WinLevel's count: one write for the whole win
    }
    if (UIViewController* views = UIViewController::Instance.Get()) views->ShowView<WinView>(true, kViewAnimationTime);
}

void GameController::RestartLevel() {
    InterstitialController* ads = InterstitialController::Instance.Get();
    if (!ads) {
        Restart();
        return;
    }
    // The ad may outlive this scene; a reload that already happened is not repeated.
    engine::Ref<GameController> self(this);
    ads->ShowInterstitial([self] {
        if (self) self->Restart();
    });
}

void GameController::RestartLevelNoAds() { Restart(); }

void GameController::Restart() {
    if (InterstitialController* ads = InterstitialController::Instance.Get()) ads->StopInterstitialTimer();
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneName());
}

void GameController::PauseAllAI(bool isPaused) {
    if (!levelIsStarted || isWinning) return;
    LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder) return;
    if (isPaused) builder->StopAllAILogic();
    else builder->StartAllAILogic();
}

std::string GameController::NumberToOrdinal(int number) {
    const int n = std::abs(number);
    const char* suffix = "th";
    if (n % 100 < 11 || n % 100 > 13) {
        switch (n % 10) {
            case 1: suffix = "st"; break;
            case 2: suffix = "nd"; break;
            case 3: suffix = "rd"; break;
            default: break;
        }
    }
    return fmt::format("{}{}", number, suffix);
}

}  // namespace kitrace

using kitrace::GameController;
ENGINE_COMPONENT(GameController, engine::Component) {}
