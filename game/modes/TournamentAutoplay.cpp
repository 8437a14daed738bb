/*
 * Drives the real game through its own screens by stepping the engine and pressing buttons, and
 * prints the outcome. PlayTournament waits for the start screen, enters a tournament and calls
 * PlayRound until the tournament ends. All waiting goes through StepUntil, which bounds it by a
 * number of frames, so a stuck screen ends the run instead of hanging it. The constructor changes
 * global switches that the destructor puts back, so the object must live as long as the play does.
 */
#include "game/modes/TournamentAutoplay.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentFailRoundView.h"
#include "game/modes/TournamentInBetweenRoundView.h"
#include "game/players/Player.h"
#include "game/players/PlayerHooks.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/LevelView.h"
#include "game/screens/StartView.h"
#include "game/screens/WinView.h"

namespace kitrace {

namespace {
// The limits count engine steps, not clock time: 3600 here and 1200 for a screen.
constexpr int kBootFrames = 60 * 60;      ///< the boot and the first scene (the A/B wait is 5 s)
constexpr int kScreenFrames = 60 * 20;    ///< a screen's sequence: coins, the in-between band, a reload
}  // namespace

// A round without a place prints "place=-", so a line keeps the same seven fields whatever
// happened.
std::string TournamentAutoplay::RoundLine(int tournament, int round, int of, int players, int field, std::optional<int> place,
                                          const std::string& result) {
    return fmt::format("tournament={} round={} of={} players={} field={} place={} result={}", tournament, round, of, players, field,
                       place ? std::to_string(*place) : std::string("-"), result);
}

// Seeds the random streams before the first step, as draws made earlier would not follow the seed.
// The two switches are global, so their old values are saved before being changed.
TournamentAutoplay::TournamentAutoplay(engine::Engine& engine, TournamentAutoplayOptions options, std::FILE* out)
    : engine_(engine), options_(options), out_(out) {
    engine::RandomStreams::SetSeed(options_.seed);
    previousComputerDrivesUser_ = PlayerHooks::computerDrivesUser;
    PlayerHooks::computerDrivesUser = true;
    previousPosesSkipped_ = engine::Animator::posesSkipped();
    engine::Animator::SetPosesSkipped(true);
}

TournamentAutoplay::~TournamentAutoplay() {
    PlayerHooks::computerDrivesUser = previousComputerDrivesUser_;
    engine::Animator::SetPosesSkipped(previousPosesSkipped_);
}

// Tests before each step and once more after the last, so a condition that already holds costs no
// frame. Some callers press buttons inside pred; it runs again every frame and must cope with
// being repeated.
template <class Pred>
bool TournamentAutoplay::StepUntil(Pred pred, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        engine_.Step();
    }
    return pred();
}

bool TournamentAutoplay::ReachStartScreen() {
    engine::SceneManager& scenes = engine_.scenes();
    // Loads the first scene only on a cold start; after a tournament the scene is already there or
    // on its way.
    if (scenes.activeSceneName().empty() && !scenes.HasPendingLoad()) scenes.LoadScene(0);
    return StepUntil([] {
        const GameController* game = GameController::Instance.Get();
        return game && game->startView && !game->levelIsStarted;
    }, kBootFrames);
}

bool TournamentAutoplay::PlayTournament() {
    if (!ReachStartScreen()) return false;
    TournamentController* tournament = TournamentController::Instance.Get();
    auto* start = dynamic_cast<StartView*>(GameController::Instance->startView.Get());
    if (!tournament || !start) return false;
    ++tournament_;
    // The first level's screen has no tournament button: enter as the button would.
    if (start->tournamentButton && start->tournamentButton->sceneObject()->activeInHierarchy()) start->tournamentButton->Press();
    else start->TournamentButtonClicked();
    // StartTournament refuses when the database has no rounds, and then the flag stays false.
    if (!tournament->IsPlayingTournament) return false;
    int rounds = 0;
    std::string result = "left";
    // A "won" or "revived" round goes round again while the tournament is still on. In a
    // five-round tournament won throughout, four rounds continue and the fifth finds
    // IsPlayingTournament false, giving "won" with rounds=5.
    while (true) {
        const std::optional<std::string> round = PlayRound();
        if (!round) return false;
        ++rounds;
        // Leaving clears HasWonTournament: a won or revived round that ended the tournament was the final.
        if (*round == "lost" || *round == "left") result = *round;
        else if (!tournament->IsPlayingTournament) result = "won";
        else continue;
        break;
    }
    std::fprintf(out_, "tournament=%d result=%s rounds=%d\n", tournament_, result.c_str(), rounds);
    std::fflush(out_);
    return true;
}

// Waits for the race, lets it run to the goal or the frame limit, works the screen that follows,
// then prints the line. The line comes before the final wait for a reload, so a round can be
// printed and still return none.
std::optional<std::string> TournamentAutoplay::PlayRound() {
    TournamentController* tournament = TournamentController::Instance.Get();
    const auto racing = [] {
        const GameController* game = GameController::Instance.Get();
        // levelIsStarted alone is not enough: the in-between view must also be gone.
        return game && game->levelIsStarted && !engine::Engine::Current().FindObjectOfType<TournamentInBetweenRoundView>();
    };
    if (!StepUntil(racing, kScreenFrames)) {
        engine::Log::Error("Tournament autoplay: round {} never started", tournament->TournamentLevelIndex + 1);
        return std::nullopt;
    }
    // Round, players and field are copied now, since the tournament's state can move on before the
    // line is printed.
    const int round = tournament->CurrentTournamentLevelIndex + 1;
    const int players = tournament->PlayersRemaining;
    const int field = LevelBuilder::Instance->NumberOfPlayers;
    const engine::Ref<Player> user(LevelBuilder::Instance->UserPlayer ? LevelBuilder::Instance->UserPlayer->GetComponent<Player>() : nullptr);
    // A PositionInRace above 0 is taken as having arrived.
    const bool arrived = StepUntil([&] { return user && user->PositionInRace > 0; }, options_.frameLimit);
    engine_.Step();  // the goal's screen opens
    const std::optional<int> place = arrived ? std::optional<int>(GameController::Instance->UserPositionInRace()) : std::nullopt;

    std::string result;
    engine::SceneManager& scenes = engine_.scenes();
    // Taken before any button is pressed, so that a reload caused by the result shows up as a
    // higher count below.
    const int loads = scenes.loadCount();
    if (!arrived) {
        // A user held somewhere on the course leaves, as a player would.
        result = "left";
        if (LevelView* race = engine_.FindObjectOfType<LevelView>()) race->ExitButtonClicked();
        else tournament->LeaveTournament();
    } else if (GameController::Instance->isWinning) {
        result = "won";
        // Ends at the in-between view when another round follows, or when the tournament stops
        // after the final.
        StepUntil([&] {
            WinView* win = engine_.FindObjectOfType<WinView>();
            if (win && !win->ContinueStarted() && win->noThanksButton && win->noThanksButton->IsInteractable() &&
                win->noThanksButtonPivot && win->noThanksButtonPivot->sceneObject()->activeInHierarchy())
                win->noThanksButton->Press();
            return engine_.FindObjectOfType<TournamentInBetweenRoundView>() || !tournament->IsPlayingTournament;
        }, kScreenFrames);
    } else {
        // The seed picks, as a player would: the revive video, or "no thanks" once it shows. A
        // video that does not pay falls back to no thanks.
        bool revive = engine::RandomStreams::Get("autoplay").Range(0, 2) == 0;
        // A paid revive shows as a rise in TournamentLevelIndex, while giving up ends the
        // tournament with the index unchanged. Comparing with this value tells "revived" from
        // "lost".
        const int wonBefore = tournament->TournamentLevelIndex;
        StepUntil([&] {
            TournamentFailRoundView* fail = engine_.FindObjectOfType<TournamentFailRoundView>();
            if (fail && revive && fail->playVideoButton && fail->playVideoButton->button &&
                fail->playVideoButton->button->IsInteractable()) {
                fail->playVideoButton->button->Press();
                revive = false;
            } else if (fail && !revive && fail->noThanksButton && fail->noThanksButton->sceneObject()->activeInHierarchy()) {
                fail->NoThanksButtonPressed();
            }
            return tournament->TournamentLevelIndex > wonBefore || !tournament->IsPlayingTournament;
        }, kScreenFrames);
        result = tournament->TournamentLevelIndex > wonBefore ? "revived" : "lost";
    }
    std::fprintf(out_, "%s\n", RoundLine(tournament_, round, tournament->RoundCount(), players, field, place, result).c_str());
    std::fflush(out_);
    // After the last round, waits for the scene to load again. Without this the next
    // PlayTournament could start while the old scene is still up.
    if (!tournament->IsPlayingTournament && !StepUntil([&] { return scenes.loadCount() > loads; }, kScreenFrames)) return std::nullopt;
    return result;
}

// Stops at the first tournament that fails. The player object is a local, so the global switches
// are restored on either return.
int RunTournamentAutoplay(engine::Engine& engine, const TournamentAutoplayOptions& options, std::FILE* out) {
    TournamentAutoplay autoplay(engine, options, out);
    for (int i = 0; i < options.tournaments; ++i) {
        if (!autoplay.PlayTournament()) {
            std::fprintf(stderr, "kitrace: the game never reached a tournament round; see the log\n");
            return 1;
        }
    }
    return 0;
}

}  // namespace kitrace
