#include "game/modes/TournamentLevelInfo.h"

#include "engine/core/Reflect.h"

using kitrace::TournamentLevelInfo;
// A round needs a racer, so playersInRound starts at 1; the cross-field rule (fewer eliminated
// than racing) is checked by TournamentLevelDatabase::Validate.
ENGINE_RECORD(TournamentLevelInfo) {
    b.Field("levelAsset", &TournamentLevelInfo::levelAsset)
        .Field("playersRemaining", &TournamentLevelInfo::playersRemaining)
        .Field("plusMinusRandomRemaining", &TournamentLevelInfo::plusMinusRandomRemaining)
        .Field("playersInRound", &TournamentLevelInfo::playersInRound)
        .Field("playersEliminated", &TournamentLevelInfo::playersEliminated);
}
