#pragma once
#include "game/screens/StartView.h"
#include "game/screens/TutorialHand.h"

namespace kitrace {

/// The start screen of the very first level: the same screen without the tournament entry; its
/// start-bonus button is wired only when the template shows it.
class StartViewSimple : public StartView {
public:
    /// Shows the drag that starts and steers until the race starts; the settings gear and the
    /// other buttons can be used meanwhile without losing it.
    engine::Ref<TutorialHand> tutorialHand;

    void Start() override;
    void StartButtonClicked() override;

protected:
    bool WiresStartBonus() const override {
        return startBonusVideoButton && startBonusVideoButton->isActiveAndEnabled();
    }
    bool ShowsTournamentButton() const override { return false; }
};

}  // namespace kitrace
