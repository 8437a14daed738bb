#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::PersistableState;
using kitrace::PersistableStateController;
using kitrace::RewardedVideoEvent;
using kitrace::VideoView;

namespace {

const std::string kDefaultText =
    R"({"playerName":"Player","levelIndex":0,"coins":0,"currentCharacter":"","unlockedCharacters":[],)"
    R"("currentColor":"","unlockedColors":[],"shopVideoViews":[],"oneTimeOffersShown":0,)"
    R"("oneTimeOfferCharactersShown":[],"currentCheckPointIndex":0,"currentCheckPointLevelIndex":0,)"
    R"("latestLevelIndexVipWasShown":-1,"totalLevelsCompleted":0,"totalTournamentLevelsCompleted":0,)"
    R"("rewardedVideosLoad":[],"rewardedVideosReady":[],"rewardedVideosClicked":[],"rewardedVideosCompleted":[],)"
    R"("rewardedVideosSkipped":[]})";

PersistableState Realistic() {
    PersistableState s;
    s.playerName = "Mara";
    s.levelIndex = 41;
    s.coins = 12850;
    s.currentCharacter = "Astronaut";
    s.unlockedCharacters = {"Astronaut", "Chef", "Pirate"};
    s.currentColor = "green";
    s.unlockedColors = {"green", "red"};
    s.shopVideoViews = {{"character_Robot", 2}, {"color_blue", 1}};
    s.oneTimeOffersShown = 3;
    s.oneTimeOfferCharactersShown = {"Robot", "Chef", "Robot"};
    s.currentCheckPointIndex = 2;
    s.currentCheckPointLevelIndex = 41;
    s.latestLevelIndexVipWasShown = 35;
    s.totalLevelsCompleted = 44;
    s.totalTournamentLevelsCompleted = 3;
    s.rewardedVideosLoad = {{"SHOP_REWARD", 9}, {"WIN_MULTIPLIER", 14}};
    s.rewardedVideosReady = {{"SHOP_REWARD", 8}};
    s.rewardedVideosClicked = {{"SHOP_REWARD", 5}};
    s.rewardedVideosCompleted = {{"SHOP_REWARD", 4}};
    s.rewardedVideosSkipped = {{"SHOP_REWARD", 1}};
    return s;
}

// ---- reading stored texts ----

struct ReadCase {
    const char* name;
    std::string text;
    bool damaged;
    std::function<void(PersistableState& expected)> expect;  ///< changes from the defaults
    std::vector<std::string> badFields = {};
};

class ReadingStoredText : public ::testing::TestWithParam<ReadCase> {
protected:
    ~ReadingStoredText() override { PersistableState::ResetInstance(); }
};

TEST_P(ReadingStoredText, GivesACompleteRecord) {
    const ReadCase& c = GetParam();
    PersistableState::ReadReport report;
    auto state = PersistableState::FromJson(c.text, &report);
    PersistableState expected;
    c.expect(expected);
    EXPECT_EQ(*state, expected);
    EXPECT_EQ(report.damaged, c.damaged) << report.reason;
    EXPECT_EQ(report.badFields, c.badFields);
    EXPECT_EQ(PersistableState::Instance(), state.get());
}

const ReadCase kReadCases[] = {
    {"FirstRun", "", false, [](PersistableState&) {}},
    {"MissingKeysKeepDefaults", R"({"coins":5,"levelIndex":2})", false,
     [](PersistableState& s) { s.coins = 5, s.levelIndex = 2; }},
    {"UnknownKeysAreIgnored", R"({"coins":5,"futureField":{"a":[1,2]},"levelIndex":3,"version":"x"})", false,
     [](PersistableState& s) { s.coins = 5, s.levelIndex = 3; }},
    {"EmptyStringsReadAsNoValue", R"({"playerName":"","currentCharacter":"","currentColor":""})", false,
     [](PersistableState& s) { s.playerName = ""; }},
    {"KeyOrderDoesNotMatter", R"({"rewardedVideosSkipped":[{"counter":2,"placementId":"SHOP_REWARD"}],"coins":1})", false,
     [](PersistableState& s) { s.coins = 1, s.rewardedVideosSkipped = {{"SHOP_REWARD", 2}}; }},
    {"NullReadsAsMissing", R"({"playerName":null,"unlockedColors":null,"latestLevelIndexVipWasShown":null})", false,
     [](PersistableState&) {}},
    {"ElementsMissMembers", R"({"shopVideoViews":[{"videoId":"color_red"},{}]})", false,
     [](PersistableState& s) { s.shopVideoViews = {{"color_red", 0}, {"", 0}}; }},
    {"TruncatedKeepsFinishedFields", R"({"playerName":"Bo","levelIndex":12,"unlockedCharacters":["Chef","Pir)", true,
     [](PersistableState& s) { s.playerName = "Bo", s.levelIndex = 12; }},
    {"TrailingGarbageKeepsTheObject", R"({"coins":7} trailing)", true, [](PersistableState& s) { s.coins = 7; }},
    {"NotJson", "coins=12", true, [](PersistableState&) {}},
    {"NotAnObject", R"([{"coins":12}])", true, [](PersistableState&) {}},
    {"WrongTypesFallBackFieldByField", R"({"coins":"12","levelIndex":4,"unlockedColors":"red","playerName":7})", true,
     [](PersistableState& s) { s.levelIndex = 4; }, {"playerName", "coins", "unlockedColors"}},
    {"BadElementDropsItsListOnly", R"({"shopVideoViews":[{"videoId":"a","watchCount":1},{"videoId":3}],"coins":9})", true,
     [](PersistableState& s) { s.coins = 9; }, {"shopVideoViews"}},
    {"FloatsAndHugeNumbersAreNotInts", R"({"coins":1.5,"levelIndex":99999999999,"oneTimeOffersShown":2})", true,
     [](PersistableState& s) { s.oneTimeOffersShown = 2; }, {"levelIndex", "coins"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadingStoredText, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- writing ----

TEST(PersistableStateText, DefaultsWriteEveryKeyCompactlyInTableOrder) {
    EXPECT_EQ(PersistableState().ToJson(), kDefaultText);
    EXPECT_EQ(PersistableState::kFieldCount, 20);
}

TEST(PersistableStateText, ARealisticRecordRoundTrips) {
    const PersistableState original = Realistic();
    const std::string text = original.ToJson();
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);  // no name or id here holds a space
    EXPECT_NE(text.find(R"("shopVideoViews":[{"videoId":"character_Robot","watchCount":2},)"), std::string::npos);
    PersistableState::ReadReport report;
    auto back = PersistableState::FromJson(text, &report);
    EXPECT_FALSE(report.damaged);
    EXPECT_EQ(report.fieldsRead, 20);
    EXPECT_EQ(*back, original);
    EXPECT_EQ(back->ToJson(), text);
    PersistableState::ResetInstance();
}

TEST(PersistableStateText, BytesThatAreNotUtf8DoNotStopASave) {
    PersistableState s;
    s.playerName = "Bad\xFF\xFEName";
    const std::string text = s.ToJson();
    auto back = PersistableState::FromJson(text);
    EXPECT_EQ(back->playerName.substr(0, 3), "Bad");
    EXPECT_EQ(back->coins, 0);
    PersistableState::ResetInstance();
}

// ---- the controller and the store ----

class SavedState : public kitrace::test::GameFixture {};

TEST_F(SavedState, FirstRunStartsFromDefaultsAndWritesNothing) {
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(PersistableStateController::Instance(), c);
    ASSERT_NE(c->PersistableState(), nullptr);
    EXPECT_EQ(*c->PersistableState(), PersistableState());
    EXPECT_FALSE(engine::Prefs::HasKey(PersistableStateController::PERSISTABLE_STATE_KEY));
}

TEST_F(SavedState, ControllerAndInstanceNameTheSameRecord) {
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(PersistableState::Instance(), c->PersistableState());
    PersistableState::Instance()->coins += 250;
    c->Save();
    const std::string first = engine::Prefs::GetString("PersistableStateKey");
    c->Save();
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey"), first);  // two saves, identical text

    PersistableStateController::Reset();
    auto* again = PersistableStateController::Create();
    EXPECT_EQ(again->PersistableState()->coins, 250);
    EXPECT_EQ(again->PersistableState(), PersistableState::Instance());
}

TEST_F(SavedState, ARealisticRecordSurvivesARestart) {
    auto* c = PersistableStateController::Create();
    *c->PersistableState() = Realistic();
    c->Save();
    PersistableStateController::Reset();
    EXPECT_EQ(*PersistableStateController::Create()->PersistableState(), Realistic());
}

TEST_F(SavedState, ADamagedTextIsKeptAsideAndItsGoodFieldsKept) {
    const std::string damaged = R"({"playerName":"Mara","coins":"lots","levelIndex":40,"unlockedCharacters":["Ch)";
    engine::Prefs::SetString("PersistableStateKey", damaged);
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(c->PersistableState()->playerName, "Mara");
    EXPECT_EQ(c->PersistableState()->levelIndex, 40);
    EXPECT_EQ(c->PersistableState()->coins, 0);
    EXPECT_TRUE(c->PersistableState()->unlockedCharacters.empty());
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey.damaged"), damaged);
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey"), damaged);  // untouched until the next change
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("PersistableStateKey.damaged"), std::string::npos);

    c->PersistableState()->coins = 10;
    c->Save();
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey.damaged"), damaged);
    PersistableStateController::Reset();
    auto* again = PersistableStateController::Create();
    EXPECT_EQ(again->PersistableState()->levelIndex, 40);
    EXPECT_EQ(again->PersistableState()->coins, 10);
}

}  // namespace
