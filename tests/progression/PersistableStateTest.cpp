/*
 * Checks the saved player record on its way from text to memory and back. FromJson must give a
 * usable record for whatever text it gets, keep the fields that are sound and report the rest;
 * ToJson must write all fields in a fixed order. The controller joins this to the prefs: Create
 * loads the record, Save writes it, and a damaged value is first copied aside under a key with the
 * time in it. The record is also reachable through a static Instance, which FromJson sets, so
 * tests that read a record reset it afterwards.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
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

// All 20 keys in the order they are written, compared character by character. A new field, another
// order or another default has to be changed here too.
const std::string kDefaultText =
    R"({"playerName":"Player","levelIndex":0,"coins":0,"currentCharacter":"","unlockedCharacters":[],)"
    R"("currentColor":"","unlockedColors":[],"shopVideoViews":[],"oneTimeOffersShown":0,)"
    R"("oneTimeOfferCharactersShown":[],"currentCheckPointIndex":0,"currentCheckPointLevelIndex":0,)"
    R"("latestLevelIndexVipWasShown":-1,"totalLevelsCompleted":0,"totalTournamentLevelsCompleted":0,)"
    R"("rewardedVideosLoad":[],"rewardedVideosReady":[],"rewardedVideosClicked":[],"rewardedVideosCompleted":[],)"
    R"("rewardedVideosSkipped":[]})";

// Every field differs from its default, so a field lost on the way shows up as a difference. Keep
// this so when a field is added: the test that damages single bytes depends on it.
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
    // The repeated name is deliberate: the list must keep its order and its duplicates.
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
    // One stored text and the record it must give. The flag damaged may be set with badFields
    // empty: a cut or garbled text is damage of the whole, while badFields names members that were
    // read but held an unusable value.
    const char* name;
    std::string text;
    bool damaged;
    std::function<void(PersistableState& expected)> expect;  ///< changes from the defaults
    std::vector<std::string> badFields = {};
};

class ReadingStoredText : public ::testing::TestWithParam<ReadCase> {
protected:
    // FromJson makes its result the shared Instance(), so it is dropped again before the next
    // test.
    ~ReadingStoredText() override { PersistableState::ResetInstance(); }
};

TEST_P(ReadingStoredText, GivesACompleteRecord) {
    const ReadCase& c = GetParam();
    PersistableState::ReadReport report;
    auto state = PersistableState::FromJson(c.text, &report);
    // Starts from the defaults, so a case states only what its text changes, and any other field
    // that moved makes the comparison fail.
    PersistableState expected;
    c.expect(expected);
    EXPECT_EQ(*state, expected);
    EXPECT_EQ(report.damaged, c.damaged) << report.reason;
    // The order counts: names come in the order of the record's fields, not in that of the text.
    // WrongTypesFallBackFieldByField has coins first in its text but expects playerName first.
    EXPECT_EQ(report.badFields, c.badFields);
    EXPECT_EQ(PersistableState::Instance(), state.get());
}

// Unknown, missing and null members are no damage; a wrong type, a cut or a stray byte is. One bad
// element costs its whole list but no other field. For nesting, the record itself counts as a
// level: 31 lists inside it make 32 levels and are read, 32 lists make 33 and are dropped. The
// cases with 100000 brackets would exhaust the stack of a reader that calls itself for each level.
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
    // A number at the cut may be the start of a longer one: 12 of 1234 is not kept.
    {"ANumberCutShortIsDropped", R"({"playerName":"Bo","coins":12)", true, [](PersistableState& s) { s.playerName = "Bo"; }},
    {"ANumberBeforeTheCutIsKept", R"({"coins":1234,"levelIndex":5)", true, [](PersistableState& s) { s.coins = 1234; }},
    {"ANumberCutAfterItsSpaceIsDropped", "{\"coins\":1234,\"levelIndex\":5 ", true,
     [](PersistableState& s) { s.coins = 1234; }},
    // One bad byte loses the field it sits in, and reading goes on after it.
    {"AControlByteInAString", "{\"playerName\":\"Ma\x01ra\",\"levelIndex\":40,\"coins\":5}", true,
     [](PersistableState& s) { s.levelIndex = 40, s.coins = 5; }},
    {"ABadUtf8ByteInAList", "{\"unlockedColors\":[\"red\",\"gr\xFF\"],\"levelIndex\":40,\"coins\":5}", true,
     [](PersistableState& s) { s.levelIndex = 40, s.coins = 5; }},
    {"ALostClosingQuote", R"({"playerName":"Mara,"levelIndex":40,"coins":5})", true,
     [](PersistableState& s) { s.levelIndex = 40, s.coins = 5; }},
    {"ALostBracketSwallowsNoMembers", R"({"unlockedCharacters":["Chef","Pirate"x,"currentColor":"green","coins":5})", true,
     [](PersistableState& s) { s.currentColor = "green", s.coins = 5; }},
    {"ALostCommaBetweenMembers", R"({"levelIndex":40x"coins":5,"oneTimeOffersShown":1})", true,
     [](PersistableState& s) { s.coins = 5, s.oneTimeOffersShown = 1; }},
    {"ABadByteInANestedObjectDoesNotEndTheRecord",
     "{\"shopVideoViews\":[{\"videoId\":\"a\",\"watchCount\":1\x01}],\"coins\":5,\"levelIndex\":2}", true,
     [](PersistableState& s) { s.coins = 5, s.levelIndex = 2; }},
    // Nesting past the limit is damage, read without recursion; the other members are kept.
    {"NestingTooDeepIsDropped",
     R"({"coins":5,"futureField":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"levelIndex":3})", true,
     [](PersistableState& s) { s.coins = 5, s.levelIndex = 3; }},
    {"NestingTooDeepAndCutShort", R"({"coins":5,"unlockedColors":)" + std::string(100000, '['), true,
     [](PersistableState& s) { s.coins = 5; }},
    {"NestingWithinTheLimitIsRead",
     R"({"futureField":)" + std::string(31, '[') + std::string(31, ']') + R"(,"coins":2})", false,
     [](PersistableState& s) { s.coins = 2; }},
    {"NestingOneTooDeep", R"({"futureField":)" + std::string(32, '[') + std::string(32, ']') + R"(,"coins":2})", true,
     [](PersistableState& s) { s.coins = 2; }},
    {"ADeepListIsNotAnObject", std::string(100000, '[') + std::string(100000, ']'), true, [](PersistableState&) {}},
    // Counters out of their range read as its nearest end: a level shown as "LEVEL -5" is level 1.
    {"ANegativeLevelIsZero", R"({"levelIndex":-5,"coins":3})", true, [](PersistableState& s) { s.coins = 3; },
     {"levelIndex"}},
    {"NegativeCountsAreZero",
     R"({"coins":-20,"shopVideoViews":[{"videoId":"a","watchCount":-2}],"totalLevelsCompleted":-1,)"
     R"("latestLevelIndexVipWasShown":-7,"rewardedVideosLoad":[{"placementId":"P","counter":-3}],"oneTimeOffersShown":4})",
     true,
     [](PersistableState& s) {
         // Only the fields that end up away from their defaults are set. Coins -20 and
         // totalLevelsCompleted -1 become 0, and latestLevelIndexVipWasShown -7 becomes -1, the
         // bottom of its own range, and these equal the defaults. All are still listed as bad. A
         // counter inside a list is corrected in place, so the list is kept.
         s.shopVideoViews = {{"a", 0}}, s.rewardedVideosLoad = {{"P", 0}}, s.oneTimeOffersShown = 4;
     },
     {"coins", "shopVideoViews", "latestLevelIndexVipWasShown", "totalLevelsCompleted", "rewardedVideosLoad"}},
    {"TheTopLevelLeavesRoomForItsNumber", R"({"levelIndex":2147483647,"totalLevelsCompleted":2147483647})", true,
     [](PersistableState& s) { s.levelIndex = PersistableState::kMaxLevelIndex, s.totalLevelsCompleted = INT_MAX; },
     {"levelIndex"}},
};

// The names feed the test names, so two cases may not share one.
INSTANTIATE_TEST_SUITE_P(Cases, ReadingStoredText, ::testing::ValuesIn(kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- writing ----

TEST(PersistableStateText, DefaultsWriteEveryKeyCompactlyInTableOrder) {
    EXPECT_EQ(PersistableState().ToJson(), kDefaultText);
    // Goes with the key list in kDefaultText: both change when a field is added or removed.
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
    // All 20 fields were taken from the text and none was filled in from a default.
    EXPECT_EQ(report.fieldsRead, 20);
    EXPECT_EQ(*back, original);
    // Writing what was read gives the same text again, so loading and saving without a change
    // leaves the store as it was.
    EXPECT_EQ(back->ToJson(), text);
    PersistableState::ResetInstance();
}

TEST(PersistableStateText, BytesThatAreNotUtf8DoNotStopASave) {
    PersistableState s;
    // The bytes FF and FE never occur in UTF-8, and a strict JSON writer would throw on them.
    s.playerName = "Bad\xFF\xFEName";
    const std::string text = s.ToJson();
    auto back = PersistableState::FromJson(text);
    // Only the part before the bad bytes is checked; what stands in their place is left open.
    EXPECT_EQ(back->playerName.substr(0, 3), "Bad");
    EXPECT_EQ(back->coins, 0);
    PersistableState::ResetInstance();
}

TEST(PersistableStateText, OneBadByteLosesAtMostTheFieldItIsIn) {
    const PersistableState original = Realistic();
    const std::string text = original.ToJson();
    // The undamaged values, key by key, to compare each damaged reading with.
    const nlohmann::ordered_json good = nlohmann::ordered_json::parse(text);
    // Past the opening brace: without it the text is not an object at all.
    for (std::size_t at = 1; at < text.size(); ++at) {
        // Control and non-UTF-8 bytes, a quote, a letter, the JSON punctuation, a space, a digit
        // and a minus: each can break or reshape the text in its own way at a given place.
        for (const char bad : {'\x01', '\xFF', '"', 'x', ',', ':', '[', ']', '{', '}', ' ', '7', '-'}) {
            // Writing the same byte again would damage nothing.
            if (text[at] == bad) continue;
            std::string damaged = text;
            damaged[at] = bad;
            // The reading is written out again, so all 20 keys are present and the lookup below
            // finds each one. A lost field then shows its default, which differs from the value in
            // Realistic().
            const auto read = nlohmann::ordered_json::parse(PersistableState::FromJson(damaged)->ToJson());
            std::vector<std::string> lost;
            for (const auto& [key, value] : good.items())
                if (read[key] != value) lost.push_back(key);
            // A changed value counts as lost too: a 7 over the first digit of coins turns 12850
            // into 72850, which is one field. Two lost fields would mean that the damage spread to
            // a neighbour.
            EXPECT_LE(lost.size(), 1u) << "byte " << at << " made '" << bad << "' in " << damaged << " loses "
                                       << ::testing::PrintToString(lost);
        }
    }
    PersistableState::ResetInstance();
}

TEST(PersistableStateText, CountersAddUpToTheirTopAndNoFurther) {
    // The sum stays between 0 and max: 5 - 10 gives 0, 100 - 30 gives 70. INT_MAX + INT_MAX must
    // not be added up as plain ints, since signed overflow is undefined in C++.
    struct Case { int value, amount, max, sum; };
    for (const Case c : {Case{0, 1, INT_MAX, 1}, Case{INT_MAX - 1, 1, INT_MAX, INT_MAX}, Case{INT_MAX, 1, INT_MAX, INT_MAX},
                         Case{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Case{5, -10, INT_MAX, 0}, Case{100, -30, INT_MAX, 70},
                         Case{PersistableState::kMaxLevelIndex, 1, PersistableState::kMaxLevelIndex, PersistableState::kMaxLevelIndex}})
        EXPECT_EQ(PersistableState::AddSaturating(c.value, c.amount, c.max), c.sum) << c.value << " + " << c.amount;
}

// ---- the controller and the store ----

class SavedState : public kitrace::test::GameFixture {};

TEST_F(SavedState, FirstRunStartsFromDefaultsAndWritesNothing) {
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(PersistableStateController::Instance(), c);
    ASSERT_NE(c->PersistableState(), nullptr);
    EXPECT_EQ(*c->PersistableState(), PersistableState());
    // Loading alone does not write: the key appears only with the first Save.
    EXPECT_FALSE(engine::Prefs::HasKey(PersistableStateController::PERSISTABLE_STATE_KEY));
}

TEST_F(SavedState, ControllerAndInstanceNameTheSameRecord) {
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(PersistableState::Instance(), c->PersistableState());
    // Changed through the static Instance and saved through the controller, which works only if
    // both name one object.
    PersistableState::Instance()->coins += 250;
    c->Save();
    const std::string first = engine::Prefs::GetString("PersistableStateKey");
    c->Save();
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey"), first);  // two saves, identical text

    // Reset followed by Create stands for a restart: the new controller can know the coins only
    // from the store.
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
    // Compares the whole record, so a field that is written but not read back would fail here.
    EXPECT_EQ(*PersistableStateController::Create()->PersistableState(), Realistic());
}

/// The damaged copies kept, oldest first.
std::vector<std::string> DamagedCopies() {
    std::vector<std::string> texts;
    // The fallback makes a copy of another kind visible in the list, where an empty text could be
    // mistaken for a copied one.
    for (const std::string& key : engine::Prefs::KeysWithPrefix(PersistableStateController::DAMAGED_STATE_PREFIX))
        texts.push_back(engine::Prefs::GetString(key, "<not a text>"));
    return texts;
}

TEST_F(SavedState, ADamagedTextIsKeptAsideAndItsGoodFieldsKept) {
    // Two kinds of damage at once: coins has the wrong type and falls back to 0, and the list is
    // cut inside its second name and is dropped whole. The two fields that are sound are kept.
    const std::string damaged = R"({"playerName":"Mara","coins":"lots","levelIndex":40,"unlockedCharacters":["Ch)";
    engine::Prefs::SetString("PersistableStateKey", damaged);
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(c->PersistableState()->playerName, "Mara");
    EXPECT_EQ(c->PersistableState()->levelIndex, 40);
    EXPECT_EQ(c->PersistableState()->coins, 0);
    EXPECT_TRUE(c->PersistableState()->unlockedCharacters.empty());
    const auto copies = engine::Prefs::KeysWithPrefix("PersistableStateKey.damaged.");
    ASSERT_EQ(copies.size(), 1u);
    // The key ends in the time of the copy, in the form 2000-01-31T12:00:00Z, which also sorts by
    // age.
    EXPECT_TRUE(std::regex_match(copies[0], std::regex(R"(PersistableStateKey\.damaged\.\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << copies[0];
    EXPECT_EQ(engine::Prefs::GetString(copies[0]), damaged);
    EXPECT_EQ(engine::Prefs::GetString("PersistableStateKey"), damaged);  // untouched until the next change
    ASSERT_EQ(log.warnings.size(), 1u);
    // The warning names the key of the copy, so the text can be found from the log.
    EXPECT_NE(log.warnings[0].find(copies[0]), std::string::npos);

    // Started again before any change: the same damage is not kept twice.
    PersistableStateController::Reset();
    PersistableStateController::Create();
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{damaged});

    // Fetched again, because the Reset above ended the controller that c pointed to.
    c = PersistableStateController::Instance();
    c->PersistableState()->coins = 10;
    c->Save();
    // The save replaces the damaged text under the main key but leaves the copy alone.
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>{damaged});
    PersistableStateController::Reset();
    auto* again = PersistableStateController::Create();
    // The rescued level was written by the save, so it now comes from a sound text and no longer
    // from salvage.
    EXPECT_EQ(again->PersistableState()->levelIndex, 40);
    EXPECT_EQ(again->PersistableState()->coins, 10);
}

TEST_F(SavedState, TheLastFiveDamagedCopiesAreKept) {
    std::vector<std::string> texts;
    for (int i = 0; i < 7; ++i) {
        // Cut right after a key, so the text is damaged, while coins is followed by a comma and is
        // kept. The number differs each round, since an equal text would not be copied a second
        // time.
        texts.push_back(R"({"coins":)" + std::to_string(100 + i) + R"(,"levelIndex":)");
        engine::Prefs::SetString("PersistableStateKey", texts.back());
        PersistableStateController::Reset();
        PersistableStateController::Create();
        // The record is salvaged in each round, also after old copies have begun to be dropped.
        EXPECT_EQ(PersistableState::Instance()->coins, 100 + i);
    }
    EXPECT_EQ(PersistableStateController::kDamagedCopiesKept, 5);
    // Seven texts with room for five: those with 100 and 101 coins are gone, and 102 to 106
    // remain, oldest first.
    EXPECT_EQ(DamagedCopies(), std::vector<std::string>(texts.begin() + 2, texts.end()));
    // Found within one second, each still has a name of its own that carries the time.
    for (const std::string& key : engine::Prefs::KeysWithPrefix(PersistableStateController::DAMAGED_STATE_PREFIX))
        EXPECT_TRUE(std::regex_match(key, std::regex(R"(PersistableStateKey\.damaged\.[-0-9]{10}T[:0-9]{8}Z(#\d+)?)"))) << key;
}

TEST_F(SavedState, ARecordOfAnotherKindIsKeptAsideNotOverwritten) {
    // Text is the only kind this game writes there; anything else is kept as it is stored.
    engine::Prefs::SetInt("PersistableStateKey", 1234);
    // Must not fail on the integer: the record starts from the defaults, and the number goes to a
    // copy.
    auto* c = PersistableStateController::Create();
    EXPECT_EQ(*c->PersistableState(), PersistableState());
    const auto copies = engine::Prefs::KeysWithPrefix(PersistableStateController::DAMAGED_STATE_PREFIX);
    ASSERT_EQ(copies.size(), 1u);
    // Still an integer in the copy and not its digits as text, so the value is kept as it was
    // stored.
    EXPECT_EQ(engine::Prefs::KindOf(copies[0]), engine::Prefs::Kind::Integer);
    EXPECT_EQ(engine::Prefs::GetInt(copies[0]), 1234);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("an integer"), std::string::npos) << log.warnings[0];

    c->PersistableState()->coins = 5;
    c->Save();
    // The save turns the main key back into text, so the next start reads it normally, and the
    // copy keeps the old number.
    EXPECT_EQ(engine::Prefs::KindOf("PersistableStateKey"), engine::Prefs::Kind::Text);
    EXPECT_EQ(engine::Prefs::GetInt(copies[0]), 1234);
}

}  // namespace
