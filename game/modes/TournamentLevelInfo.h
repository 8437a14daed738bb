#pragma once
#include <memory>

#include "game/race/LevelAsset.h"

namespace kitrace {

/// One elimination round as authored.
struct TournamentLevelInfo {
    std::shared_ptr<LevelAsset> levelAsset;  ///< raced in this round unless the normal list is reused
    int playersRemaining = 0;                ///< figure of players still in, shown for this round
    int plusMinusRandomRemaining = 0;        ///< spread of the random offset on playersRemaining; 0 for none
    int playersInRound = 1;                  ///< racers spawned, the user included
    int playersEliminated = 0;               ///< finishing places lost, counted from the last
};

}  // namespace kitrace
