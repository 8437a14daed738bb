/*
 * Boots the game from its first scene and checks what the boot leaves behind: which services
 * exist, in what order they came, and that they survive scene loads unchanged. The usual path is
 * to set the kit's answer, load scene 0 and step until the "Game" scene is active; the boot holds
 * that scene back until the answer arrives or about five seconds have passed. Order is read from
 * the captured log, identity from the singletons' pointers. Saved preferences, the kit's answer
 * and the requested language must be set before the boot scene loads, because the boot reads them
 * on its way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/prefs/Prefs.h"
#include "game/modes/TournamentController.h"
#include "game/modules/BuildManifestController.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/monetisation/InterstitialController.h"
#include "game/monetisation/LocalNotificationManager.h"
#include "game/progression/AbTestController.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/NimblyOnlineParam.h"
#include "game/publisher/RemoteConfig.h"
#include "game/publisher/TermTable.h"
#include "game/race/Boot.h"
#include "game/race/FrameTimeTunerHost.h"
#include "tests/fixtures/game/GameFixture.h"

using kitrace::AbTestController;
using kitrace::PersistableState;
using kitrace::PersistableStateController;
using OstraModules::BuildManifestController;
using OstraModules::CommandHandler::CommandHandlerController;

namespace {

class BootSequence : public kitrace::test::GameFixture {
protected:
    // Points the manifest service at the file in the build directory before a test can create it;
    // the build number is read from there.
    BootSequence() { BuildManifestController::SetManifestPath(KITRACE_BINARY_DIR "/resources/BuildManifest.json"); }

    // Call before the boot scene loads: the answer is the value for HasDelayedAds and the delay is
    // how long the boot waits for it. Without this call the wait runs into its time limit.
    static void KitAnswers(const std::string& value, double afterSeconds) {
        kitrace::RemoteConfig::Settings s;
        s.parameters["HasDelayedAds"] = value;
        s.answerAfterSeconds = afterSeconds;
        kitrace::RemoteConfig::Set(s);
    }
    bool InGameScene() { return engine().scenes().activeSceneName() == "Game"; }
    /// Boots from the boot scene until the game scene is up.
    void BootToGame() {
        engine().scenes().LoadScene(0);
        ASSERT_TRUE(StepUntil([this] { return InGameScene(); }));
        engine().Step();  // the game scene's Start
    }
    template <class T>
    std::size_t Count() {
        return engine().FindObjectsOfType<T>(true).size();
    }
    // Compares whole lines, so a longer line that merely contains the text is not counted.
    int CountLines(const std::string& line) {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }
};

TEST_F(BootSequence, CreatesTheServicesInOrderThenLoadsTheGameScene) {
    // The answer comes after 1.2 seconds, well within the limit, so the value "on" below is the
    // kit's and not the fallback "off".
    KitAnswers("on", 1.2);
    BootToGame();
    EXPECT_EQ(engine::Time::targetFrameRate, 60);
    EXPECT_EQ(AbTestController::Instance()->GetAbTestValue(kitrace::kHasDelayedAds), "on");
    ASSERT_NE(CommandHandlerController::Instance(), nullptr);
    ASSERT_NE(PersistableStateController::Instance(), nullptr);
    ASSERT_NE(BuildManifestController::Instance(), nullptr);
    EXPECT_FALSE(BuildManifestController::Instance()->TryGetValue("buildNumber").empty());
    ASSERT_NE(kitrace::TournamentController::Instance.Get(), nullptr);
    ASSERT_NE(kitrace::TournamentController::Instance->TournamentLevelDatabase, nullptr);
    EXPECT_EQ(kitrace::TournamentController::Instance->RoundCount(), 5);

    const auto& handlers = CommandHandlerController::Instance()->Handlers();
    // An ASSERT because the six entries are indexed next; their order is the order of
    // registration.
    ASSERT_EQ(handlers.size(), 6u);
    EXPECT_EQ(handlers[0].name, "NimblyCommandHandler");  // the kit's own, as soon as the registry exists
    EXPECT_EQ(handlers[1].name, "AbTestCommandHandler");
    EXPECT_EQ(handlers[2].name, "VibrationCommandHandler");
    EXPECT_EQ(handlers[3].name, "ResolutionCommandHandler");
    EXPECT_EQ(handlers[4].name, "NotificationsCommandHandler");
    EXPECT_EQ(handlers[5].name, "GameCommandHandler");

    // The A/B wait ends before any service of Initialize is made; the game scene comes last.
    const int decided = log.IndexOf("AbTestController.valueFromServer: on");
    const int language = log.IndexOf("LocalizationController: language ");
    const int manifest = log.IndexOf("Key: buildNumber, Value: ");
    const int tuner = log.IndexOf("Frame-time telemetry tuner started with result code 0");
    const int game = log.IndexOf("Game scene started");
    // One check against 0 is enough for the five positions: a line missing further on would give a
    // negative index and break the rising chain.
    EXPECT_TRUE(decided >= 0 && decided < language && language < manifest && manifest < tuner && tuner < game)
        << decided << " " << language << " " << manifest << " " << tuner << " " << game;
    ASSERT_NE(OstraModules::Localization::LocalizationController::Instance.Get(), nullptr);
    EXPECT_EQ(kitrace::LocalizedTerms::language, OstraModules::Localization::LocalizationController::Instance->CurrentLanguageCode);
    EXPECT_NE(kitrace::LocalNotificationManager::Existing(), nullptr);

    // The boot scene is gone; the services and the tuner stayed.
    EXPECT_EQ(engine().Find("Boot"), nullptr);
    EXPECT_EQ(engine().Find("BootScreen"), nullptr);
    EXPECT_EQ(Count<kitrace::Boot>(), 0u);
    EXPECT_EQ(Count<kitrace::FrameTimeTunerHost>(), 1u);
    // Interstitial pacing lives as long as the services: an ad may outlast a scene.
    ASSERT_NE(kitrace::InterstitialController::Instance.Get(), nullptr);
    EXPECT_TRUE(kitrace::InterstitialController::Instance->sceneObject()->dontDestroyOnLoad());
}

TEST_F(BootSequence, WithNoRemoteAnswerTheGameWaitsJustOverFiveSeconds) {
    engine().scenes().LoadScene(0);
    ASSERT_TRUE(StepUntil([this] { return InGameScene(); }));
    EXPECT_GT(engine::Time::timeAsDouble, 5.0);
    // Allows four frames, about 0.067 seconds, for the scene change after the wait. Both bounds
    // use the engine's clock directly, so they count on it starting at zero with the fixture.
    EXPECT_LT(engine::Time::timeAsDouble, 5.0 + 4.0 / 60.0);
    // Running into the limit settles the value as "off" and saves it, just like a real answer.
    EXPECT_EQ(engine::Prefs::GetString("AbTestDictionary"), R"({"HasDelayedAds":"off"})");
}

TEST_F(BootSequence, RestartsOfTheGameSceneKeepTheSameServicesAndRecord) {
    // Written before the boot so that the state service loads this record; the 77 coins show that
    // it did.
    engine::Prefs::SetString("PersistableStateKey", R"({"coins":77,"levelIndex":3})");
    KitAnswers("off", 0.0);
    BootToGame();
    PersistableState* record = PersistableState::Instance();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->coins, 77);
    auto* ab = AbTestController::Instance();
    auto* registry = CommandHandlerController::Instance();
    auto* manifest = BuildManifestController::Instance();

    // Loads "Game" directly and not scene 0, so neither the boot nor its wait for the kit is
    // repeated.
    for (int restart = 0; restart < 2; ++restart) {
        engine().scenes().LoadScene("Game");
        engine().Step(2);
    }
    // One start from the boot plus two restarts. The pointer comparisons below would fail if a
    // restart had built a service or the record anew.
    EXPECT_EQ(CountLines("Game scene started"), 3);
    EXPECT_EQ(PersistableState::Instance(), record);
    EXPECT_EQ(PersistableStateController::Instance()->PersistableState(), record);
    EXPECT_EQ(AbTestController::Instance(), ab);
    EXPECT_EQ(CommandHandlerController::Instance(), registry);
    EXPECT_EQ(BuildManifestController::Instance(), manifest);
    EXPECT_EQ(Count<AbTestController>(), 1u);
    EXPECT_EQ(Count<CommandHandlerController>(), 1u);
    EXPECT_EQ(Count<BuildManifestController>(), 1u);
    EXPECT_EQ(Count<kitrace::FrameTimeTunerHost>(), 1u);
    // Still a single wait after three starts of the game scene.
    EXPECT_EQ(CountLines("AbTestController.WaitForAbTestCr"), 1);
}

TEST_F(BootSequence, InitializeRunsOnlyOnce) {
    // Boot is used by hand, outside its scene and without stepping a frame, so these explicit
    // calls are what creates the services. The command registry comes first because Initialize
    // adds handlers to it.
    auto* boot = engine::SceneObject::Create("Boot")->AddComponent<kitrace::Boot>();
    boot->SetupCommandHandler();
    boot->Initialize();
    PersistableStateController* first = PersistableStateController::Instance();
    boot->Initialize();
    EXPECT_EQ(PersistableStateController::Instance(), first);
    EXPECT_EQ(Count<BuildManifestController>(), 1u);
    // The full boot registers six; the kit's own and the A/B test's are missing here because that
    // part of the boot does not run. A second Initialize that did its work again would also raise
    // this number.
    EXPECT_EQ(CommandHandlerController::Instance()->Handlers().size(), 4u);  // vibration's, the recording frame's, the reminders' and the game's
    EXPECT_EQ(CountLines("Boot.Initialize was called again; the services already exist"), 1);
}

// The boot screen shows while the kit still waits for its answer, before the language service
// exists: its texts come from the language files all the same.
TEST_F(BootSequence, TheBootScreenSpeaksThePlayersLanguageBeforeTheServicesStart) {
    using OstraModules::Localization::LocalizationController;
    struct Case { const char* code; const char* tagline; const char* loading; };
    // The German label is split into two literals because a hex escape swallows every hex digit
    // that follows it: \xA4 directly before the d would be read as one longer escape.
    const Case cases[] = {
        {"de", "Bau es. Fahr es. Gewinn es.", "L\xC3\xA4" "dt\xE2\x80\xA6"},
        {"fr", "Construis. Pilote. Gagne.", "Chargement\xE2\x80\xA6"},
        {"en", "Build it. Drive it. Win it.", "Loading\xE2\x80\xA6"},
        {"xx", "Build it. Drive it. Win it.", "Loading\xE2\x80\xA6"},  // not shipped: the default language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set before the scene loads, since the boot screen takes its texts while it is being
        // built. The value is static, so it is cleared at the end to keep it out of later tests.
        LocalizationController::requestedLanguage = c.code;
        engine().scenes().LoadScene(0);
        // Two steps are far short of the wait for the kit, which gets no answer here, so the
        // language service cannot exist yet.
        engine().Step(2);
        EXPECT_EQ(LocalizationController::Instance.Get(), nullptr) << "the service comes after the kit's answer";
        // Returns "(none)" when the object or its Text is missing, so a broken path fails the
        // comparison and does not dereference null.
        const auto shown = [&](const char* path) {
            engine::SceneObject* o = engine().Find(path);
            return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : std::string("(none)");
        };
        EXPECT_EQ(shown("BootScreen/Tagline"), c.tagline);
        EXPECT_EQ(shown("BootScreen/ProgressBar/Label"), c.loading);
    }
    LocalizationController::requestedLanguage.clear();
}

TEST_F(BootSequence, TheTunersUploadsAreLogged) {
    KitAnswers("off", 0.0);
    BootToGame();
    auto* host = engine().FindObjectOfType<kitrace::FrameTimeTunerHost>();
    ASSERT_NE(host, nullptr);
    // Feeds a minute's worth of frames straight into the tuner, without stepping the engine. That
    // has to complete the first batch, whose upload name the host then writes to the log.
    for (int i = 0; i < 3600; ++i) host->tuner().RecordFrame(1.0 / 60.0);
    EXPECT_TRUE(log.Has("Telemetry uploaded with request name: frame-times-1"));
}

}  // namespace
