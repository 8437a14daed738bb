#pragma once
#include "game/players/AIPlayerControlLogic.h"
#include "game/players/UserInputPlayerControlLogic.h"

namespace kitrace {

/// The user's racer played by the computer's control, for headless races: it stays the user in
/// every respect the game checks (camera, haptics, the goal and the win, the saved record), but
/// its commands come from an AIPlayerControlLogic instead of the finger.
class ComputerDrivenUserControlLogic : public UserInputPlayerControlLogic {
public:
    AIPlayerControlLogic computer;

    void StartLogic(Player* initPlayer) override { computer.StartLogic(initPlayer); }
    void RestartLogic() override { computer.RestartLogic(); }
    void StopLogic() override { computer.StopLogic(); }
};

}  // namespace kitrace
