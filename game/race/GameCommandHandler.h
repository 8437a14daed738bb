#pragma once
#include <string>
#include <vector>

#include "engine/ui/DebugConsole.h"

namespace kitrace {

/// The game's own debug command class, registered at start-up.
///     RestartLevel          the race screen's retry: through the interstitial gate, then a reload
///     ShowVideoTestScreen   a screen with a rewarded-video button and the publisher's buttons
///     ShowRarePopup  ShowReviewPopup
///     OpenShop              the start screen's shop button
///     FinishFirst           the race ends now with the user first (a look at the win, offer and
///                           unlock screens without driving a whole race)
///     TimeScale 0.25        game time per real time (slow motion to watch or play a race step
///                           by step; 1 is normal); 0.05 to 4
///     WhereToGo             the user's next errand on screen (UserErrand): steering by touch
///                           from outside, as the browser smoke test does
class GameCommandHandler {
public:
    static const char* Name() { return "GameCommandHandler"; }
    static std::vector<engine::ConsoleCommand> Commands();

    static std::string RestartLevel();
    static std::string ShowVideoTestScreen();
    static void ShowRarePopup();
    static void ShowReviewPopup();
    static std::string OpenShop();
    static std::string FinishFirst();
    static std::string TimeScale(float scale);
    static std::string WhereToGo();
};

}  // namespace kitrace
