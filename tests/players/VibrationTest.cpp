/*
 * Checks when a vibration request reaches the device. Requests go through VibrationController,
 * which looks at the stored switch and the time since the last request, and end in Haptics, which
 * counts pulses by kind instead of needing a real vibrator. The tests read those counts. The
 * prefs, the clock and the Haptics settings are shared static state, so the fixture sets them
 * before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/Vibration/VibrationController.h"

using OstraModules::GameFeedback::VibrationController;
using engine::HapticTypes;
using engine::Haptics;

namespace {
class Vibration : public ::testing::Test {
protected:
    // The store is in memory and opened first, so the controller made at the end finds an empty
    // one and no switch value is left from another run.
    void SetUp() override {
        ASSERT_TRUE(engine::Prefs::Open(":memory:"));
        engine = std::make_unique<engine::Engine>();
        Haptics::SetSupported(true);
        Haptics::ResetCounts();
        engine::Time::timeAsDouble = 10.0;
        vibration = VibrationController::Create(nullptr);
    }
    // The engine goes first, while the store is still open. Support and time are put back because
    // they would otherwise carry over into other tests in the process.
    void TearDown() override {
        engine.reset();
        engine::Prefs::Close();
        Haptics::SetSupported(true);
        engine::Time::Reset();
    }
    std::unique_ptr<engine::Engine> engine;
    VibrationController* vibration = nullptr;
};
}  // namespace

TEST_F(Vibration, TheSwitchAndTheVibratorGateEveryPulse) {
    struct Case { const char* what; bool stored; int value; bool supported; int pulses; };
    // A missing key counts as switched on. The last row shows that the switch alone is not enough
    // when the device cannot vibrate.
    for (const Case c : {Case{"absent key", false, 0, true, 1}, Case{"switched on", true, 1, true, 1},
                         Case{"switched off", true, 0, true, 0}, Case{"no vibrator", true, 1, false, 0}}) {
        SCOPED_TRACE(c.what);
        Haptics::ResetCounts();
        // Without the delete, the value of the row before would still be there for a row that
        // stores nothing.
        engine::Prefs::DeleteKey("IS_VIBRATIONS_ENABLED");
        if (c.stored) engine::Prefs::SetInt("IS_VIBRATIONS_ENABLED", c.value);
        Haptics::SetSupported(c.supported);
        vibration->PlayVibration(HapticTypes::LightImpact);
        EXPECT_EQ(Haptics::Count(HapticTypes::LightImpact), c.pulses);
    }
    Haptics::SetSupported(true);
    vibration->ToggleVibrations();
    // The last row left a stored 1, so the toggle writes 0. The fallback -1 would give away a key
    // that was not written.
    EXPECT_EQ(engine::Prefs::GetInt("IS_VIBRATIONS_ENABLED", -1), 0);  // was on: flipped off and stored
}

TEST_F(Vibration, RateLimitedPulsesKeepTheirGapEvenWhenSuppressed) {
    vibration->PlayVibrationWithTimeConstraint(HapticTypes::LightImpact, 0.05f);
    engine::Time::timeAsDouble += 0.03;
    vibration->PlayVibrationWithTimeConstraint(HapticTypes::LightImpact, 0.05f);
    EXPECT_EQ(Haptics::TotalCount(), 1);
    // Now 0.05 after the pulse that played at 10.0, which is enough. Had the dropped request at
    // 10.03 restarted the gap, only 0.02 would have passed and the count would stay 1.
    engine::Time::timeAsDouble = 10.0 + 0.05;
    vibration->PlayVibrationWithTimeConstraint(HapticTypes::LightImpact, 0.05f);
    EXPECT_EQ(Haptics::TotalCount(), 2);
    // Switched off, the request still takes the slot: a request just after it is dropped.
    vibration->SetVibrationsEnabled(false);
    engine::Time::timeAsDouble += 0.1;
    vibration->PlayVibrationWithTimeConstraint(HapticTypes::LightImpact, 0.05f);
    vibration->SetVibrationsEnabled(true);
    // The last played pulse is 0.11 back, the suppressed request only 0.01. The count stays 2 only
    // because the suppressed one took the slot.
    engine::Time::timeAsDouble += 0.01;
    vibration->PlayVibrationWithTimeConstraint(HapticTypes::LightImpact, 0.05f);
    EXPECT_EQ(Haptics::TotalCount(), 2);
}

TEST_F(Vibration, TheDebugCommandPlaysTheNamedKind) {
    auto* commands = engine::SceneObject::Create("Commands")->AddComponent<OstraModules::CommandHandler::CommandHandlerController>();
    // A second controller is made with the command registry, since the one from SetUp was created
    // without any.
    vibration = VibrationController::Create(commands);
    EXPECT_EQ(commands->Run("PlayVibration", {"HeavyImpact"}), "");
    EXPECT_EQ(Haptics::Count(HapticTypes::HeavyImpact), 1);
    // An unknown kind answers with a non-empty text and plays nothing, so the total below stays 1.
    EXPECT_NE(commands->Run("PlayVibration", {"Thud"}), "");
    EXPECT_EQ(Haptics::TotalCount(), 1);
}

// Headless runs play thousands of pulses: they are counted, and the log gets one summary, not a
// line each. A window run turns the per-pulse debug line on.
TEST_F(Vibration, PulsesAreCountedNotLoggedOneByOneUnlessAWindowAsks) {
    std::vector<std::string> lines;
    // The listener holds a reference to the local lines, so it has to be removed before the test
    // returns.
    const int listener = engine::Log::AddListener([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    for (int i = 0; i < 500; ++i) Haptics::Play(HapticTypes::LightImpact);
    Haptics::Play(HapticTypes::Success);
    Haptics::Play(HapticTypes::Success);
    EXPECT_TRUE(lines.empty()) << lines.front();
    // The summary does not follow the order of play: Success comes first although LightImpact was
    // played before it. The total is 500 + 2.
    EXPECT_EQ(Haptics::Summary(), "Haptics: 502 pulses (Success 2, LightImpact 500)");

    Haptics::SetLogEachPulse(true);
    Haptics::Play(HapticTypes::HeavyImpact);
    Haptics::SetLogEachPulse(false);
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(lines, std::vector<std::string>{"Haptics: HeavyImpact"});
    Haptics::ResetCounts();
    EXPECT_EQ(Haptics::Summary(), "Haptics: no pulses");
}
