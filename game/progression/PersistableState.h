#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/progression/RewardedVideoEvent.h"
#include "game/progression/VideoView.h"

namespace kitrace {

/// The one saved record of the player's progress. Game code changes fields on
/// PersistableState::Instance() and then calls PersistableStateController::Instance()->Save().
///
/// Stored form: one compact JSON object, keys exactly the fields below in this order, every key
/// written. Reading starts from the defaults; a missing key keeps its default, an unknown key is
/// ignored, a null value reads as missing.
class PersistableState {
public:
    static constexpr const char* START_PLAYER_NAME = "Player";
    static constexpr int kFieldCount = 20;
    /// The highest levelIndex: the level number shown, levelIndex + 1, still fits an int.
    static constexpr int kMaxLevelIndex = INT_MAX - 1;

    std::string playerName = START_PLAYER_NAME;
    int levelIndex = 0;                     ///< next normal level, zero-based, 0 to kMaxLevelIndex; readers wrap it
    int coins = 0;
    std::string currentCharacter;           ///< empty: the catalogue's first character
    std::vector<std::string> unlockedCharacters;
    std::string currentColor;               ///< empty: the catalogue's first colour
    std::vector<std::string> unlockedColors;
    std::vector<VideoView> shopVideoViews;
    int oneTimeOffersShown = 0;
    std::vector<std::string> oneTimeOfferCharactersShown;
    int currentCheckPointIndex = 0;
    int currentCheckPointLevelIndex = 0;
    int latestLevelIndexVipWasShown = -1;   ///< -1: never shown
    int totalLevelsCompleted = 0;
    int totalTournamentLevelsCompleted = 0;
    std::vector<RewardedVideoEvent> rewardedVideosLoad;
    std::vector<RewardedVideoEvent> rewardedVideosReady;
    std::vector<RewardedVideoEvent> rewardedVideosClicked;
    std::vector<RewardedVideoEvent> rewardedVideosCompleted;
    std::vector<RewardedVideoEvent> rewardedVideosSkipped;

    friend bool operator==(const PersistableState&, const PersistableState&) = default;

    /// What reading a stored text found wrong. A damaged text still gives a complete record:
    /// the fields that read well keep their stored values, the rest their defaults. A number
    /// outside its field's range (a negative count, a level past kMaxLevelIndex) reads as the
    /// nearest end of the range and is damage too.
    struct ReadReport {
        bool damaged = false;
        std::string reason;                   ///< the first problem, for the log
        int fieldsRead = 0;                   ///< fields taken from the text
        std::vector<std::string> badFields;   ///< keys present with a value of the wrong type or range
    };

    /// The current record (none before the controller loaded one).
    static PersistableState* Instance();
    /// A new record with every default; it becomes the current record.
    static std::shared_ptr<PersistableState> CreateDefault();
    /// Reads a stored text into a new record, which becomes the current record.
    static std::shared_ptr<PersistableState> FromJson(const std::string& text, ReadReport* report = nullptr);
    /// Forgets the current record (tests; a run keeps its record to the end).
    static void ResetInstance();

    /// value + amount held within 0 to max: the record's counters and balances are never negative
    /// and must not wrap round at the top.
    static int AddSaturating(int value, int amount, int max = INT_MAX);

    /// The stored form: compact, every key, in field order.
    std::string ToJson() const;
};

}  // namespace kitrace
