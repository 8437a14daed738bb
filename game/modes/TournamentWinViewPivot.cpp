/*
 * Fills the round title and, unless this is the final, runs the figure of remaining players to the
 * next round's. Initialize reads the shared TournamentController and starts CountdownCr, which
 * draws the next figure into that controller, so the number the count ends on is also the one left
 * for later screens.
 */
#include "game/modes/TournamentWinViewPivot.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Reflect.h"
#include "game/modes/TournamentController.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Localization/LocalizationController.h"

namespace kitrace {

namespace {
std::string Figure(int n) {
    return OstraModules::Localization::LocalizationController::FormatText("PlayersRemainingCount", "{0} players remaining",
                                                                          {std::to_string(n)});
}
}  // namespace

void TournamentWinViewPivot::Initialize() {
    const TournamentController* tournament = TournamentController::Instance.Get();
    if (!tournament) return;
    if (roundTitle)
        roundTitle->text = OstraModules::Localization::LocalizationController::FormatText(
            "Round", "Round {0}", {std::to_string(tournament->CurrentTournamentLevelIndex + 1)});
    // The win screen opens before the round is counted, so the final is told by there being no
    // round after it: nothing to count down to.
    const bool won = tournament->HasWonTournament ||
                     !tournament->GetTournamentLevelInfo(tournament->CurrentTournamentLevelIndex + 1);
    // In the final the playersRemaining text is left as it is and countingDown_ stays false.
    if (won) return;
    countingDown_ = true;
    StartTask(CountdownCr(tournament->PlayersRemaining));
}

// The start figure is handed over as a value because the update below overwrites PlayersRemaining,
// and the count needs both ends.
engine::Task TournamentWinViewPivot::CountdownCr(int from) {
    if (playersRemaining) playersRemaining->text = Figure(from);
    co_await engine::WaitForSeconds(kCountdownDelaySeconds);
    TournamentController* tournament = TournamentController::Instance.Get();
    if (!tournament) co_return;
    tournament->UpdatePlayersRemaining(tournament->GetTournamentLevelInfo(tournament->CurrentTournamentLevelIndex + 1));
    const int to = tournament->PlayersRemaining;
    engine::Ref<engine::Text> text = playersRemaining;
    // Built before the co_await: temporaries inside one are destroyed twice by our compiler.
    std::function<void(float)> count = [text, from, to](float e) {
        // From 50 to 20, e = 0.25 gives 42.5 and shows 42: under the default rounding mode a half
        // goes to the even number.
        if (text) text->text = Figure(static_cast<int>(std::nearbyint(static_cast<float>(from) + e * static_cast<float>(to - from))));
    };
    engine::Task countdown = OstraModules::AnimationHelper::Animate(kCountdownSeconds, count, &easeInOut_, 0.0f, 1.0f);
    co_await std::move(countdown);
    // Cleared after the 0.5 second delay and the 0.8 second count, so CountingDown covers both.
    countingDown_ = false;
}

}  // namespace kitrace

using kitrace::TournamentWinViewPivot;
ENGINE_COMPONENT(TournamentWinViewPivot, engine::Component) {
    b.Field("roundTitle", &TournamentWinViewPivot::roundTitle).Field("playersRemaining", &TournamentWinViewPivot::playersRemaining);
}
