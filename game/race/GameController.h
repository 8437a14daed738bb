#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/CameraFollower.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The game scene's conductor: builds the level at scene start and opens the start screen,
/// starts the race, turns the user's arrival at the goal into a win, restarts by reloading the
/// scene, and pauses the computer racers around ads. In the normal game every finish is a win.
class GameController : public engine::Component {
public:
    static inline engine::Ref<GameController> Instance;

    // The sun (directionalLight) joins with the podium.
    engine::Ref<CameraFollower> cameraFollower;  ///< the race camera's rig, found at scene start
    int CurrentLevelIndex = 0;               ///< saved levelIndex at scene start, zero-based
    int NumberOfUsersCompletedTheLevel = 0;  ///< racers at the goal so far, the user included
    engine::Ref<OstraModules::UI::UIView> startView;
    engine::Ref<OstraModules::UI::UIView> levelView;  ///< the race screen, open while racing
    bool levelIsStarted = false;
    bool isWinning = false;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    /// The scene start: every component of the scene exists by now.
    void Start() override;

    void StartLevel();
    void StartTournamentLevel();
    /// The user's vehicle reached the goal (its finishing position is already counted).
    void CrossGoalLine();
    void WinLevel();
    void WinNormalLevel();
    void WinTournamentLevel();
    /// A tournament round lost on its place: the failed-round screen.
    void FailTournamentLevel();
    void RestartLevel();
    void RestartLevelNoAds();
    /// Reloads the active scene by name; the services and the saved record carry over.
    void Restart();
    /// Pauses or resumes the computer racers; ignored before the start and after a win.
    void PauseAllAI(bool isPaused);
    /// The user's place in this race: the finish count at the moment the user arrived.
    int UserPositionInRace() const { return userPositionInRace_; }

    /// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 22nd, 101st, 111th, 0th.
    static std::string NumberToOrdinal(int number);

private:
    static void Save();
    int userPositionInRace_ = 0;
    bool isFailing_ = false;
};

}  // namespace kitrace
