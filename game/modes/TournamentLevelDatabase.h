#pragma once
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/modes/TournamentLevelInfo.h"

namespace kitrace {

/// The tournament's rounds in playing order; the list's length is the number of rounds.
struct TournamentLevelDatabase : engine::DataAsset {
    static constexpr int kMaxPlayersInRound = 64;  ///< racers a round may spawn

    bool isUsingNormalLevelDatabase = false;  ///< every round races the next normal level instead of its own
    std::vector<TournamentLevelInfo> levelInfos;

    /// One message per problem ("<asset>.json: at /path: expected ..."); empty when playable.
    std::vector<std::string> Validate() const;
};

}  // namespace kitrace
