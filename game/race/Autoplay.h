#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "game/players/UserSkill.h"

namespace engine {
class Engine;
}

namespace kitrace {

class Player;

/// What one headless run plays.
struct AutoplayOptions {
    int races = 1;              ///< whole races, start screen to win screen
    std::optional<int> level;   ///< one-based level of the first race; none: the saved level. Later races follow the record.
    std::optional<int> racers;  ///< racers per race, the user included, 1 to kMaxRacers; none: the level builder's
    std::uint64_t seed = 1;     ///< run seed; the same seed over the same saved record plays the same races
    std::optional<UserSkill> userSkill;  ///< none: the computer's own control drives the user too
    int frameLimit = 60 * 240;  ///< frames (60 a second) a race may run before whoever has not arrived counts as stuck
};

/// One racer's arrival at the goal.
struct AutoplayArrival {
    std::string name;
    std::optional<int> frame;  ///< frames after the start press; none: not arrived within the limit
};

struct AutoplayRaceResult {
    int race = 0;                          ///< one-based, within the run
    int level = 0;                         ///< one-based level number, as the start screen shows it
    std::optional<int> place;              ///< the user's place; none when the user did not arrive
    std::vector<AutoplayArrival> arrivals; ///< arrival order, then the racers who did not arrive, in lane order
    int frames = 0;                        ///< frames from the start press to the end of the race
    double wallMs = 0.0;                   ///< wall-clock milliseconds those frames took

    /// `race=1 level=12 place=2 finish=Anna:2710,You:2755,Omar:- frames=3120 wall_ms=18.4`
    std::string Line() const;
};

/// Plays whole races headless with the user's racer driven by the computer's control, the way a
/// player would: it presses start on the start screen, lets the race run, and on the win screen
/// presses continue, which reloads the game scene and advances the saved record. The first race
/// boots the game when no game scene is up yet.
class Autoplay {
public:
    static constexpr int kMaxRacers = 64;
    /// Frames the start and win screens get to become pressable (they fade in).
    static constexpr int kScreenWaitFrames = 600;

    /// Empty when the options can be played, else a message for the user.
    static std::string Validate(const AutoplayOptions& options);

    /// Seeds the run and hands the user's racer to the computer; undone by the destructor.
    Autoplay(engine::Engine& engine, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Boots if needed and steps until the game scene's start screen is up; false when it never is.
    bool ReachStartScreen();
    /// Plays the race on the start screen and continues to the next one's start screen.
    std::optional<AutoplayRaceResult> PlayRace();
    /// Presses start on the start screen that is up (for callers that step the race themselves).
    void StartRace();
    /// A VIP offer over the start screen is taken or declined, by the seed, as a player would:
    /// the video once its button can be pressed, or "no thanks" once it shows.
    void PassVipOffer();

private:
    struct Entrant {
        std::string name;
        Player* player = nullptr;  ///< valid for the race being played only
        std::optional<int> frame;
        std::vector<engine::Vector3> track;  ///< positions once a second, the last kTrackSeconds + 1
    };
    /// Seconds of track the stuck line reports, to tell a racer held in place from a slow one.
    static constexpr int kTrackSeconds = 10;

    void OnSceneLoaded();
    std::vector<Entrant> Entrants() const;
    /// Steps until every racer has arrived or the limit is reached; returns the frames run.
    int RunRace(std::vector<Entrant>& entrants);
    void LogStuck(const std::vector<Entrant>& entrants, int race, int level) const;
    /// Presses continue on the win screen, or restarts after a race the user did not finish.
    bool Continue();
    template <class Pred>
    bool StepUntil(Pred pred, int limit);

    engine::Engine& engine_;
    AutoplayOptions options_;
    int raceNumber_ = 0;
    bool levelApplied_ = false;
    int listener_ = 0;
    bool previousPosesSkipped_ = false;
    bool previousOffline_ = false;
    bool previousComputerDrivesUser_ = false;
    std::optional<UserSkill> previousUserSkill_;
};

/// Makes the first game scene that loads play one-based `level`, as if the saved record stood
/// there (it is saved so). For watching or testing one level in a normal run.
void StartAtLevel(engine::Engine& engine, int level);

/// Plays options.races races and writes one line per race to out; returns the program's exit
/// code (0, or 1 when the game never reached a race, 2 for options that cannot be played).
int RunAutoplay(engine::Engine& engine, const AutoplayOptions& options, std::FILE* out);

}  // namespace kitrace
