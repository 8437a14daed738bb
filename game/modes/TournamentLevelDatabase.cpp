/*
 * Checks an authored tournament for rounds that could not be played, and registers its fields with
 * the engine's reflection. Validate reads the list without changing it and carries on after a
 * problem, so one run can report several.
 */
#include "game/modes/TournamentLevelDatabase.h"

#include "engine/core/Reflect.h"

namespace kitrace {

std::vector<std::string> TournamentLevelDatabase::Validate() const {
    std::vector<std::string> out;
    const std::string file = name + ".json";
    // The start reads the first round: a tournament without one cannot begin.
    if (levelInfos.empty()) out.push_back(file + ": at /levelInfos: expected at least one round");
    for (std::size_t i = 0; i < levelInfos.size(); ++i) {
        const TournamentLevelInfo& r = levelInfos[i];
        // The position counts from zero, so the third round is reported at /levelInfos/2.
        const std::string at = file + ": at /levelInfos/" + std::to_string(i);
        if (!isUsingNormalLevelDatabase && !r.levelAsset)
            out.push_back(at + "/levelAsset: expected a level (the normal level list is not reused)");
        if (r.playersRemaining < 1)
            out.push_back(at + "/playersRemaining: expected at least 1, found " + std::to_string(r.playersRemaining));
        // The lowest draw must leave at least one player: with 10 players a spread of 9 gives
        // figures from 1 to 18, while a spread of 10 could give 0. The comparison is skipped when
        // playersRemaining is itself below 1, as that already has its own message.
        if (r.plusMinusRandomRemaining < 0)
            out.push_back(at + "/plusMinusRandomRemaining: expected a spread of 0 or more, found " +
                          std::to_string(r.plusMinusRandomRemaining));
        else if (r.plusMinusRandomRemaining >= r.playersRemaining && r.playersRemaining >= 1)
            out.push_back(at + "/plusMinusRandomRemaining: expected a spread below playersRemaining " +
                          std::to_string(r.playersRemaining) + ", found " + std::to_string(r.plusMinusRandomRemaining));
        if (r.playersInRound < 1 || r.playersInRound > kMaxPlayersInRound)
            out.push_back(at + "/playersInRound: expected 1 to " + std::to_string(kMaxPlayersInRound) + ", found " +
                          std::to_string(r.playersInRound));
        // At least the first place has to survive: with 8 racers, 0 to 7 may be eliminated.
        if (r.playersEliminated < 0 || r.playersEliminated > r.playersInRound - 1)
            out.push_back(at + "/playersEliminated: expected 0 to " + std::to_string(r.playersInRound - 1) +
                          " (playersInRound - 1), found " + std::to_string(r.playersEliminated));
    }
    return out;
}

}  // namespace kitrace

using kitrace::TournamentLevelDatabase;
ENGINE_RECORD(TournamentLevelDatabase) {
    b.Field("isUsingNormalLevelDatabase", &TournamentLevelDatabase::isUsingNormalLevelDatabase)
        .Field("levelInfos", &TournamentLevelDatabase::levelInfos);
}
