#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/modes/TournamentLevelDatabase.h"
#include "game/race/LevelAsset.h"

namespace kitrace {

/// A tournament's state across scene reloads: which round is next and which is raced now, the
/// figure of players still in, and whether it has been won. Kept in memory only; the saved
/// record holds just totalTournamentLevelsCompleted. Made once at start-up.
class TournamentController : public engine::Component {
public:
    static inline engine::Ref<TournamentController> Instance;

    std::shared_ptr<const kitrace::TournamentLevelDatabase> TournamentLevelDatabase;
    bool IsPlayingTournament = false;
    int TournamentLevelIndex = 0;         ///< the next round to play; advanced by every won or revived round
    int CurrentTournamentLevelIndex = 0;  ///< the round raced in this scene
    int PlayersRemaining = 0;             ///< the figure shown now
    bool HasWonTournament = false;

    bool WantsFrameHooks() const override { return false; }

    /// A scene object "TournamentController" kept across loads, with the component initialised.
    static TournamentController* Create(std::shared_ptr<const kitrace::TournamentLevelDatabase> database);
    void Initialize(std::shared_ptr<const kitrace::TournamentLevelDatabase> database);

    /// Round one with a fresh figure, behind the in-between screen; false (nothing changes) when
    /// there is no round to start.
    bool StartTournament();
    /// Back to the normal levels through a reload without an ad; the indices keep their values.
    void LeaveTournament();
    void UpdateCurrentTournamentLevelIndex() { CurrentTournamentLevelIndex = TournamentLevelIndex; }
    /// The round at index; none at or past the end.
    const TournamentLevelInfo* GetTournamentLevelInfo(int index) const;
    const TournamentLevelInfo* GetCurrentTournamentLevelInfo() const { return GetTournamentLevelInfo(CurrentTournamentLevelIndex); }
    /// The round's own level, or the normal list's at totalTournamentLevelsCompleted when reused.
    std::shared_ptr<const LevelAsset> GetCurrentLevelAsset() const;
    /// playersRemaining + r, r drawn from -spread up to spread - 1; none leaves the figure alone.
    void UpdatePlayersRemaining(const TournamentLevelInfo* info);
    /// A won or revived round: the next round, the saved counter, and the win after the last.
    void WinTournamentLevel();
    /// Whether a one-based finishing place survives the current round.
    bool IsPositionInRaceAWin(int positionInRace) const;
    int RoundCount() const;
    bool IsLastRound(int index) const { return index + 1 >= RoundCount(); }
};

}  // namespace kitrace
