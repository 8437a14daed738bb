/*
 * Shows a made-up finishing place after a lost round and offers two ways out: a rewarded video
 * that counts the round as won, or leaving the tournament. Awake wires the buttons, then draws the
 * place from the figures held by the shared TournamentController and prints it. Both exits go
 * through the revived_ flag, so whichever is taken first shuts the other out.
 */
#include "game/modes/TournamentFailRoundView.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentInBetweenRoundView.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/race/GameController.h"
#include "game/screens/UIViewController.h"

namespace kitrace {

namespace {
constexpr float kViewAnimationTime = 0.5f;  ///< seconds
constexpr int kBestLosingPlace = 2;         ///< a lost round never reads as first
}

// With a current figure of 50 and 20 for the next round, the place is drawn from 20 to 49. After
// the last round, a current figure of 10 gives the range [2, 11), so the place is 2 to 10.
std::pair<int, int> TournamentFailRoundView::PlaceRange(const TournamentController& tournament) {
    const int current = tournament.PlayersRemaining;
    const TournamentLevelInfo* next = tournament.GetTournamentLevelInfo(tournament.CurrentTournamentLevelIndex + 1);
    int first = next ? next->playersRemaining : kBestLosingPlace;
    // After the last round the current figure itself is a place (the last one of the final).
    int last = next ? current : current + 1;
    first = std::max(first, kBestLosingPlace);
    // Keeps the range from being empty when the figures are equal or out of order: next 1 and
    // current 1 give first 2 and last 3, so the place is 2.
    last = std::max(last, first + 1);
    return {first, last};
}

void TournamentFailRoundView::Awake() {
    UIView::Awake();
    Initialize();
    if (const TournamentController* tournament = TournamentController::Instance.Get()) {
        const auto [first, last] = PlaceRange(*tournament);
        place_ = engine::RandomStreams::Get("tournament").Range(first, last);
    }
    // English spells its ordinals itself; the other languages write theirs as a pattern.
    using OstraModules::Localization::LocalizationController;
    const LocalizationController* localization = LocalizationController::Instance.Get();
    const bool patterned = localization && !localization->GetText("PlaceOrdinal").empty();
    if (positionText)
        positionText->text = patterned ? LocalizationController::FormatText("PlaceOrdinal", "{0}", {std::to_string(place_)})
                                       : GameController::NumberToOrdinal(place_);
}

void TournamentFailRoundView::Initialize() {
    if (noThanksButton) {
        noThanksButton->onClick.AddListener([this] { NoThanksButtonPressed(); });
        noThanksButton->sceneObject()->SetActive(false);
    }
    if (playVideoButton) playVideoButton->Initialize(kRevivePlacement, [this] { ReviveInTournament(); }, nullptr);
    StartTask(ShowNoThanksLater());
}

engine::Task TournamentFailRoundView::ShowNoThanksLater() {
    co_await engine::WaitForSeconds(kNoThanksDelaySeconds);
    // The flag is tested after the wait, because a revive may have come in during those two
    // seconds.
    if (noThanksButton && !revived_) noThanksButton->sceneObject()->SetActive(true);
}

void TournamentFailRoundView::ReviveInTournament() {
    if (revived_) return;  // one video, one revive
    revived_ = true;
    TournamentController* tournament = TournamentController::Instance.Get();
    if (!tournament) return;
    // The figure is drawn before the in-between screen opens, since that screen reads
    // PlayersRemaining. After the last round there is no info at this index, and the figure stays
    // as it was.
    tournament->UpdatePlayersRemaining(tournament->GetTournamentLevelInfo(tournament->CurrentTournamentLevelIndex + 1));
    tournament->WinTournamentLevel();
    if (noThanksButton) noThanksButton->SetInteractable(false);
    // Read only after WinTournamentLevel, which is what records the win.
    if (tournament->HasWonTournament) {
        // A revived final is a won final: there is no next round to play.
        tournament->LeaveTournament();
        return;
    }
    if (auto* views = OstraModules::UI::UIViewController::Instance.Get())
        if (auto* between = views->ShowView<TournamentInBetweenRoundView>(false, kViewAnimationTime)) between->Initialize(false);
    closeView(0.0f);
}

void TournamentFailRoundView::NoThanksButtonPressed() {
    if (revived_) return;
    revived_ = true;  // one press, one reload
    if (TournamentController* tournament = TournamentController::Instance.Get()) tournament->LeaveTournament();
}

}  // namespace kitrace

using kitrace::TournamentFailRoundView;
ENGINE_COMPONENT(TournamentFailRoundView, OstraModules::UI::UIView) {
    b.Field("positionText", &TournamentFailRoundView::positionText)
        .Field("playVideoButton", &TournamentFailRoundView::playVideoButton)
        .Field("noThanksButton", &TournamentFailRoundView::noThanksButton);
}
