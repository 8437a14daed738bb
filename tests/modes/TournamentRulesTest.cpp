/*
 * Checks the rules behind a tournament without playing a race: how the figure is drawn, which
 * places win, how wins are counted and which rounds the data may contain. The rule tests build a
 * controller over rounds made in memory, set its round and figure directly and read back the
 * result. The data tests run the validation on such rounds, then run the full asset check on a
 * copy of the assets with a broken tournament file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/AssetCheck.h"
#include "engine/assets/Assets.h"
#include "game/modes/TournamentController.h"
#include "game/modes/TournamentFailRoundView.h"
#include "game/modes/TournamentLevelDatabase.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;

namespace {

// No level asset is set, which validation accepts only while the database uses the normal levels.
TournamentLevelInfo Round(int remaining, int spread, int inRound, int eliminated) {
    TournamentLevelInfo r;
    r.playersRemaining = remaining;
    r.plusMinusRandomRemaining = spread;
    r.playersInRound = inRound;
    r.playersEliminated = eliminated;
    return r;
}

std::shared_ptr<TournamentLevelDatabase> Rounds(std::vector<TournamentLevelInfo> rounds) {
    auto db = std::make_shared<TournamentLevelDatabase>();
    // Validation puts this name, with ".json" added, in front of its messages, and the first
    // validation case expects it there.
    db->name = "data/Tournament";
    db->isUsingNormalLevelDatabase = true;
    db->levelInfos = std::move(rounds);
    return db;
}

class TournamentRules : public test::GameFixture {
protected:
    TournamentController* Make(std::vector<TournamentLevelInfo> rounds) {
        // The saved state has to exist before the controller, because won rounds are counted in
        // it.
        PersistableStateController::Create();
        return TournamentController::Create(Rounds(std::move(rounds)));
    }
};

}  // namespace

TEST_F(TournamentRules, TheFigureIsDrawnFromMinusSpreadUpToSpreadMinusOne) {
    TournamentController* t = Make({Round(80, 5, 8, 3), Round(80, 0, 8, 3)});
    std::set<int> seen;
    // Only ten values are possible, so 2000 draws make it practically certain that each one turns
    // up if they are equally likely.
    for (int i = 0; i < 2000; ++i) {
        t->UpdatePlayersRemaining(t->GetTournamentLevelInfo(0));
        seen.insert(t->PlayersRemaining);
    }
    EXPECT_EQ(*seen.begin(), 75);
    EXPECT_EQ(*seen.rbegin(), 84);
    // With the lowest at 75 and the highest at 84, ten distinct values mean there is no gap. The
    // upper end, 85, is never drawn.
    EXPECT_EQ(seen.size(), 10u);
    t->UpdatePlayersRemaining(t->GetTournamentLevelInfo(1));
    EXPECT_EQ(t->PlayersRemaining, 80);
    // No round after the last: the figure stays as it is.
    t->UpdatePlayersRemaining(t->GetTournamentLevelInfo(2));
    EXPECT_EQ(t->PlayersRemaining, 80);
    // Indices on either side of the list give null, and the update above accepts that null.
    EXPECT_EQ(t->GetTournamentLevelInfo(2), nullptr);
    EXPECT_EQ(t->GetTournamentLevelInfo(-1), nullptr);
}

// A place wins when it is at most playersInRound - playersEliminated. With 8 racing and 3 out,
// place 5 wins and place 6 loses; with nobody out, even the last of four wins.
TEST_F(TournamentRules, ARoundIsWonByPlaceCountedFromTheEliminatedEnd) {
    TournamentController* t = Make({Round(80, 0, 8, 3), Round(10, 0, 4, 0), Round(4, 0, 4, 3)});
    struct Case { int round, place; bool won; };
    for (const Case c : {Case{0, 1, true}, Case{0, 5, true}, Case{0, 6, false}, Case{0, 8, false}, Case{1, 4, true},
                         Case{2, 1, true}, Case{2, 2, false}}) {
        // The win rule reads its round from this index, so no race or scene is needed.
        t->CurrentTournamentLevelIndex = c.round;
        EXPECT_EQ(t->IsPositionInRaceAWin(c.place), c.won) << "round " << c.round << ", place " << c.place;
    }
}

TEST_F(TournamentRules, EachWonRoundAdvancesTheRoundAndTheSavedCounterAndTheLastWinsTheTournament) {
    TournamentController* t = Make({Round(80, 0, 8, 3), Round(40, 0, 6, 2)});
    PersistableState::Instance()->levelIndex = 6;
    // Starting from 3 shows that wins are added to the saved total: two rounds lead to 5.
    PersistableState::Instance()->totalTournamentLevelsCompleted = 3;
    t->WinTournamentLevel();
    EXPECT_EQ(t->TournamentLevelIndex, 1);
    EXPECT_FALSE(t->HasWonTournament);
    t->WinTournamentLevel();
    EXPECT_TRUE(t->HasWonTournament);
    EXPECT_EQ(PersistableState::Instance()->totalTournamentLevelsCompleted, 5);
    EXPECT_EQ(PersistableState::Instance()->levelIndex, 6) << "the normal level counter never moves in a tournament";

    // Covers the case where the first round is also the last, so a single win has to finish the
    // tournament.
    TournamentController* one = TournamentController::Create(Rounds({Round(4, 0, 4, 3)}));
    one->WinTournamentLevel();
    EXPECT_TRUE(one->HasWonTournament) << "a one-round tournament is won by its only round";
}

// The place of a lost round is drawn from a range that is never empty, and after the final
// (no next round to read) from 2 up to the current figure.
TEST_F(TournamentRules, TheFailedPlaceRangeIsNeverEmptyOrInvertedAndTheFinalHasOne) {
    // The third figure, 70, is above the second, 30, so that a loss in round two would turn the
    // range upside down without a lower limit on its end.
    TournamentController* t = Make({Round(61, 0, 8, 3), Round(30, 0, 6, 2), Round(70, 0, 4, 3)});
    struct Case { int round, current, first, last; };
    // Before the final, the range starts at the next round's figure and ends at the current one,
    // but at least one past the start: 61 gives 30 to 61, and 12 gives 30 to 31. In the final it
    // starts at 2 and ends one past the figure, so 8 gives 2 to 9 and 0 gives 2 to 3.
    for (const Case c : {Case{0, 61, 30, 61}, Case{0, 31, 30, 31}, Case{0, 30, 30, 31}, Case{0, 12, 30, 31},
                         Case{1, 61, 70, 71}, Case{2, 8, 2, 9}, Case{2, 2, 2, 3}, Case{2, 1, 2, 3}, Case{2, 0, 2, 3}}) {
        t->CurrentTournamentLevelIndex = c.round;
        t->PlayersRemaining = c.current;
        // The first value can be drawn, the last is the excluded end.
        const auto [first, last] = TournamentFailRoundView::PlaceRange(*t);
        EXPECT_EQ(first, c.first) << "round " << c.round << ", figure " << c.current;
        EXPECT_EQ(last, c.last) << "round " << c.round << ", figure " << c.current;
    }
}

TEST(TournamentData, ValidationNamesRoundsThatCannotBePlayed) {
    struct Case { std::vector<TournamentLevelInfo> rounds; std::string expected; };
    const Case cases[] = {
        {{}, "data/Tournament.json: at /levelInfos: expected at least one round"},
        {{Round(80, -1, 8, 3)}, "at /levelInfos/0/plusMinusRandomRemaining: expected a spread of 0 or more, found -1"},
        {{Round(80, 2, 8, 3), Round(40, 0, 6, 6)}, "at /levelInfos/1/playersEliminated: expected 0 to 5 (playersInRound - 1), found 6"},
        {{Round(80, 2, 8, -1)}, "at /levelInfos/0/playersEliminated: expected 0 to 7 (playersInRound - 1), found -1"},
        {{Round(80, 2, 0, 0)}, "at /levelInfos/0/playersInRound: expected 1 to 64, found 0"},
    };
    for (const Case& c : cases) {
        const auto problems = Rounds(c.rounds)->Validate();
        // The exact count also catches surplus messages. A round with 0 players yields two, since
        // no eliminated count fits 0 to playersInRound - 1 either. The ASSERT keeps the next line
        // from reading an empty list.
        ASSERT_EQ(problems.size(), c.expected.find("playersInRound: expected 1") != std::string::npos ? 2u : 1u) << c.expected;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
    // The last round is the smallest one allowed: one racer and nobody eliminated.
    EXPECT_TRUE(Rounds({Round(80, 5, 8, 3), Round(4, 0, 4, 3), Round(1, 0, 1, 0)})->Validate().empty());
    auto own = Rounds({Round(80, 5, 8, 3)});
    // The same round is valid with the flag on; with it off, the missing level becomes the only
    // problem.
    own->isUsingNormalLevelDatabase = false;
    ASSERT_EQ(own->Validate().size(), 1u);
    EXPECT_NE(own->Validate()[0].find("/levelInfos/0/levelAsset: expected a level"), std::string::npos);
}

// The shipped check finds the same rules in the tournament asset, named by its file.
TEST(TournamentData, TheAssetCheckRejectsAShippedTournamentWithoutRounds) {
    namespace fs = std::filesystem;
    const test::TempDir dir;
    const fs::path copy = dir.path() / "assets";
    // The check runs on a copy, so the broken file never touches the source assets.
    fs::copy(KITRACE_SOURCE_DIR "/assets", copy, fs::copy_options::recursive);
    // Two fields break the rules at once, and both must be reported. The temporary stream closes
    // at the end of this statement, so the file is complete before the check reads it.
    std::ofstream(copy / "data/TournamentLevelDatabase.json")
        << R"({"type": "TournamentLevelDatabase", "levelInfos": [
               {"levelAsset": "@data/levels/Level03", "playersRemaining": 10, "plusMinusRandomRemaining": -2, "playersInRound": 4, "playersEliminated": 4}]})";
    const auto saved = engine::Assets::Root();
    engine::Assets::SetRoot(copy);
    std::string all;
    {
        // The engine lives only inside this block and is gone before the asset root is switched
        // back.
        engine::Engine engine;
        for (auto& p : CheckAllAssets()) all += p + "\n";
    }
    engine::Assets::SetRoot(saved);
    // Loaded again once the root is restored, so that later tests in the same process do not run
    // with settings taken from the copy.
    engine::ProjectSettings::Load();
    EXPECT_NE(all.find("data/TournamentLevelDatabase.json: at /levelInfos/0/plusMinusRandomRemaining: expected a spread of 0"),
              std::string::npos) << all;
    EXPECT_NE(all.find("data/TournamentLevelDatabase.json: at /levelInfos/0/playersEliminated: expected 0 to 3"), std::string::npos)
        << all;
}
