#pragma once
#include "game/screens/StartView.h"

namespace kitrace {

/// The start screen of the very first level: the same screen without the tournament entry; its
/// start-bonus button is wired only when the template shows it.
class StartViewSimple : public StartView {
protected:
    bool WiresStartBonus() const override {
        return startBonusVideoButton && startBonusVideoButton->isActiveAndEnabled();
    }
    bool ShowsTournamentButton() const override { return false; }
};

}  // namespace kitrace
