/*
 * Checks how a player's test group is decided once and then kept. A start-up wait asks the remote
 * kit for a value, reports its progress through a shared object, and stores either the answer or
 * the default when the time limit passes. Later starts read the stored map and end the wait at
 * once. The tests fake the kit's answer and its delay, step the engine frame by frame, and read
 * the outcome from the controller, the prefs and the order of the log lines. The rest covers
 * stored maps that are damaged or of another kind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/progression/AbTestController.h"
#include "game/publisher/NimblyOnlineParam.h"
#include "game/publisher/RemoteConfig.h"
#include "game/race/RoutineController.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::AbTestController;
using kitrace::kHasDelayedAds;
using kitrace::RemoteConfig;
using kitrace::WaitForAbTestProgress;

namespace {

class AbTests : public kitrace::test::GameFixture {
protected:
    // Replaces the kit's whole settings and must be called before the wait starts. A test that
    // does not call it gets no answer at all.
    static void KitAnswers(const std::string& value, double afterSeconds) {
        RemoteConfig::Settings s;
        s.parameters["HasDelayedAds"] = value;
        s.answerAfterSeconds = afterSeconds;
        RemoteConfig::Set(s);
    }

    /// Starts the start-up wait for "HasDelayedAds" on a host of its own.
    engine::TaskHandle StartWait(AbTestController* ab) {
        auto* host = engine::SceneObject::Create("Host")->AddComponent<kitrace::RoutineController>();
        // Taken before the task is started, because the task already runs its first step inside
        // StartTask.
        startTime = engine::Time::timeAsDouble;
        // "off" is the value used when no answer comes, and 5 is the limit in seconds.
        return host->StartTask(ab->WaitForAbTestCr(kHasDelayedAds, "off", 5.0f, progress));
    }

    /// Steps until the wait ends; returns the progress seen after each frame.
    std::vector<float> RunToEnd(engine::TaskHandle h) {
        std::vector<float> seen;
        // The cap on frames keeps a wait that never ends from hanging the test run.
        for (int i = 0; i < 1000 && h.IsRunning(); ++i) {
            engine().Step();
            seen.push_back(progress->t);
        }
        return seen;
    }

    // Shared between the test and the running task, so it can be read after each frame and stays
    // alive for as long as either holds it.
    std::shared_ptr<WaitForAbTestProgress> progress = std::make_shared<WaitForAbTestProgress>();
    double startTime = 0;
};

TEST_F(AbTests, AnAnswerAfterASecondIsStoredForGood) {
    KitAnswers("on", 1.2);
    AbTestController* ab = AbTestController::Create(nullptr);
    const engine::TaskHandle h = StartWait(ab);
    // The first step has run, but no time has passed and no answer is there yet.
    EXPECT_EQ(progress->t, 0.0f);
    const std::vector<float> seen = RunToEnd(h);
    ASSERT_FALSE(h.IsRunning());

    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 1.0f);
    // The bar climbs to about 1.2 / 5 and then jumps to full.
    float lastBeforeFull = 0;
    for (float t : seen)
        if (t < 1.0f) lastBeforeFull = t;
    // 1.2 of 5 seconds is 0.24; the tolerance of 0.01 stands for 0.05 seconds, as progress moves
    // only once a frame.
    EXPECT_NEAR(lastBeforeFull, 0.24f, 0.01f);
    EXPECT_EQ(ab->GetAbTestValue(kHasDelayedAds), "on");
    EXPECT_EQ(engine::Prefs::GetString(AbTestController::PREFERENCES_KEY), R"({"HasDelayedAds":"on"})");

    const int begin = log.IndexOf("AbTestController.WaitForAbTestCr");
    const int spent = log.IndexOf("AbTestController.timeSpent: ");
    const int value = log.IndexOf("AbTestController.value: on");
    const int stored = log.IndexOf("AbTestController.valueFromServer: on");
    // IndexOf gives -1 for a line that is missing, so a first index of at least 0 and rising ones
    // after it prove that all four lines were logged, in this order.
    EXPECT_TRUE(begin >= 0 && begin < spent && spent < value && value < stored);

    // A later start uses the stored group at once and does not ask the kit.
    RemoteConfig::Reset();
    // A frame runs between Destroy and the next Create, and Instance() must then name the new
    // controller.
    engine::Destroy(ab->sceneObject());
    engine().Step();
    AbTestController* later = AbTestController::Create(nullptr);
    EXPECT_EQ(AbTestController::Instance(), later);
    const engine::TaskHandle again = StartWait(later);
    // With a stored group the wait ends inside StartTask, while a fresh answer takes one more
    // frame.
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(progress->t, 1.0f);
    EXPECT_EQ(later->GetAbTestValue(kHasDelayedAds), "on");
}

TEST_F(AbTests, NoAnswerStoresOffJustAfterTheLimit) {
    double decidedAt = -1;
    // Notes the time at the moment the value is logged. RunToEnd returns only when the task is
    // over, which can be a frame later.
    const int id = engine::Log::AddListener([&](engine::LogLevel, const std::string& line) {
        if (line.rfind("AbTestController.valueFromServer: ", 0) == 0) decidedAt = engine::Time::timeAsDouble;
    });
    AbTestController* ab = AbTestController::Create(nullptr);
    RunToEnd(StartWait(ab));
    engine::Log::RemoveListener(id);
    EXPECT_TRUE(log.Has("AbTestController.valueFromServer: off"));
    // This line is logged only when the kit gave an answer, so it must be missing here.
    EXPECT_EQ(log.IndexOf("AbTestController.value: "), -1);
    EXPECT_GT(decidedAt - startTime, 5.0);
    // The limit is checked once a frame, so the decision may come up to one frame of 1/60 second
    // late; the other half frame is slack for rounding.
    EXPECT_LE(decidedAt - startTime, 5.0 + 1.5 / 60.0);
    EXPECT_EQ(ab->GetAbTestValue(kHasDelayedAds), "off");
    EXPECT_EQ(progress->t, 1.0f);
}

TEST_F(AbTests, AnAnswerAlreadyThereEndsTheWaitOnItsFirstStep) {
    KitAnswers("on", 0.0);
    AbTestController* ab = AbTestController::Create(nullptr);
    const engine::TaskHandle h = StartWait(ab);
    EXPECT_EQ(ab->GetAbTestValue(kHasDelayedAds), "on");
    EXPECT_EQ(progress->t, 1.0f);
    EXPECT_TRUE(log.Has("AbTestController.timeSpent: 0"));
    EXPECT_TRUE(h.IsRunning());  // one more frame, then it ends
    engine().Step();
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(AbTests, AnAnswerEqualToTheDefaultCountsAsNone) {
    // The kit hands back its own default when it knows nothing better, so this text must not be
    // stored as a group.
    KitAnswers("defaultValue", 0.0);
    AbTestController* ab = AbTestController::Create(nullptr);
    RunToEnd(StartWait(ab));
    EXPECT_EQ(ab->GetAbTestValue(kHasDelayedAds), "off");
}

// One stored text and what loading it must give.
struct StoredCase {
    const char* name;
    std::string text;
    bool damaged;
    std::string hasDelayedAds;  ///< what GetAbTestValue answers
};

class StoredAbValues : public AbTests, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAbValues, LoadGivesAMapAndKeepsDamagedText) {
    const StoredCase& c = GetParam();
    // An empty text stands for a first run: the key is then not written at all.
    if (!c.text.empty()) engine::Prefs::SetString(AbTestController::PREFERENCES_KEY, c.text);
    AbTestController* ab = AbTestController::Create(nullptr);
    EXPECT_EQ(ab->GetAbTestValue(kHasDelayedAds), c.hasDelayedAds);
    const auto copies = engine::Prefs::KeysWithPrefix(AbTestController::DAMAGED_PREFIX);
    // Loading happens in Create, so the copy of a damaged text is there before any wait is
    // started.
    ASSERT_EQ(copies.size(), c.damaged ? 1u : 0u);
    if (c.damaged) {
        // Damage drops the whole map, and the group then reads as "off". The text itself survives
        // in the copy.
        EXPECT_TRUE(ab->AbTestDictionary.empty());
        EXPECT_EQ(engine::Prefs::GetString(copies[0]), c.text);
        EXPECT_EQ(log.warnings.size(), 1u);
    } else {
        EXPECT_TRUE(log.warnings.empty());
    }
}

TEST_F(AbTests, AValueOfAnotherKindIsKeptAsideAsStored) {
    engine::Prefs::SetInt(AbTestController::PREFERENCES_KEY, 7);
    AbTestController* ab = AbTestController::Create(nullptr);
    EXPECT_TRUE(ab->AbTestDictionary.empty());
    const auto copies = engine::Prefs::KeysWithPrefix(AbTestController::DAMAGED_PREFIX);
    ASSERT_EQ(copies.size(), 1u);
    // The copy is still an integer and was not turned into text, so nothing of the stored value is
    // lost.
    EXPECT_EQ(engine::Prefs::KindOf(copies[0]), engine::Prefs::Kind::Integer);
    EXPECT_EQ(engine::Prefs::GetInt(copies[0]), 7);
    EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(AbTests, SeveralDamagedValuesEachKeepTheirCopy) {
    // Each round overwrites the damaged value before the next Create, so a text can only survive
    // through its own copy.
    for (const char* text : {"one", "two", "three"}) {
        engine::Prefs::SetString(AbTestController::PREFERENCES_KEY, text);
        AbTestController::Create(nullptr);
    }
    const auto copies = engine::Prefs::KeysWithPrefix(AbTestController::DAMAGED_PREFIX);
    ASSERT_EQ(copies.size(), 3u);
    // The keys are listed oldest first, even when the copies are made in quick succession.
    EXPECT_EQ(engine::Prefs::GetString(copies[0]), "one");
    EXPECT_EQ(engine::Prefs::GetString(copies[2]), "three");
}

// A map that lacks the asked test is sound and answers "off" without a copy. A value that is not a
// text, such as true, makes the map damaged, just like a text cut short.
const StoredCase kStoredCases[] = {
    {"Missing", "", false, "off"},
    {"Decided", R"({"HasDelayedAds":"on"})", false, "on"},
    {"OtherTestsOnly", R"({"NewButtons":"on"})", false, "off"},
    {"NotJson", "HasDelayedAds=on", true, "off"},
    {"NotAnObject", R"(["on"])", true, "off"},
    {"NotStrings", R"({"HasDelayedAds":true})", true, "off"},
    {"Truncated", R"({"HasDelayedAds":"o)", true, "off"},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoredAbValues, ::testing::ValuesIn(kStoredCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AbTests, PrintAbTestsIsRegisteredAndLogsTheValues) {
    auto* registry = OstraModules::CommandHandler::CommandHandlerController::Create();
    AbTestController* ab = AbTestController::Create(registry);
    // Set straight in the map, without a wait or a save, as the command prints what is in memory.
    ab->AbTestDictionary["HasDelayedAds"] = "on";
    EXPECT_TRUE(registry->IsRegistered("AbTestCommandHandler"));
    EXPECT_EQ(registry->Run("PrintAbTests", {}), R"(AbTestDictionary: {"HasDelayedAds":"on"})");
    EXPECT_TRUE(log.Has(R"(AbTestDictionary: {"HasDelayedAds":"on"})"));
}

}  // namespace
