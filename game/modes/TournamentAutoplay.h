#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace kitrace {

struct TournamentAutoplayOptions {
    int tournaments = 1;         ///< whole tournaments, start screen to start screen
    std::uint64_t seed = 1;      ///< the same seed over the same saved record plays the same tournaments
    int frameLimit = 60 * 240;   ///< frames a round may run before the user, not arrived, leaves
};

/// Plays whole tournaments headless with the computer driving the user's racer: it presses the
/// tournament button, races each round, takes the win screen's reward, and on a lost round picks
/// by the seed between the revive video and "no thanks". One line per round, one per tournament.
class TournamentAutoplay {
public:
    TournamentAutoplay(engine::Engine& engine, TournamentAutoplayOptions options, std::FILE* out);
    ~TournamentAutoplay();
    TournamentAutoplay(const TournamentAutoplay&) = delete;
    TournamentAutoplay& operator=(const TournamentAutoplay&) = delete;

    /// Boots if needed and plays one tournament; false when the game never offered one.
    bool PlayTournament();

    /// `tournament=1 round=2 of=5 players=61 field=8 place=3 result=won`
    static std::string RoundLine(int tournament, int round, int of, int players, int field, std::optional<int> place,
                                 const std::string& result);

private:
    template <class Pred>
    bool StepUntil(Pred pred, int limit);
    bool ReachStartScreen();
    /// Plays the round that is starting; the result word, or none when the game lost its way.
    std::optional<std::string> PlayRound();

    engine::Engine& engine_;
    TournamentAutoplayOptions options_;
    std::FILE* out_;
    int tournament_ = 0;
    bool previousPosesSkipped_ = false;
    bool previousComputerDrivesUser_ = false;
};

/// Plays options.tournaments tournaments; the program's exit code (0, or 1 when the game never
/// reached a tournament round).
int RunTournamentAutoplay(engine::Engine& engine, const TournamentAutoplayOptions& options, std::FILE* out);

}  // namespace kitrace
