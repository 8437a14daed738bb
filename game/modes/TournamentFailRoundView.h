#pragma once
#include <utility>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/UIView.h"

namespace kitrace {

class TournamentController;

/// The screen after a lost round: an imaginary overall place, a revive through a rewarded video,
/// and, after a delay, "no thanks", which leaves the tournament.
class TournamentFailRoundView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kRevivePlacement = "REVIVE_TOURNAMENT";
    static constexpr float kNoThanksDelaySeconds = 2.0f;

    engine::Ref<engine::Text> positionText;
    engine::Ref<WatchVideoButton> playVideoButton;
    engine::Ref<engine::Button> noThanksButton;

    void Awake() override;
    void Initialize();
    /// The round counts as won: the next round's figure, the in-between screen; after the last
    /// round the tournament is won and left.
    void ReviveInTournament();
    void NoThanksButtonPressed();
    int Place() const { return place_; }

    /// The range a lost round's place is drawn from, [first, last) and never empty: from the next
    /// round's figure up to the current one, or from 2 up to the current figure after the last round.
    static std::pair<int, int> PlaceRange(const TournamentController& tournament);

private:
    engine::Task ShowNoThanksLater();
    int place_ = 0;
    bool revived_ = false;
};

}  // namespace kitrace
