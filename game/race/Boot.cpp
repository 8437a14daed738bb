/*
 * Creates the long-lived services one after another and then loads the game scene, whose
 * components read them. The command registry is stored first by SetupCommandHandler, and
 * Initialize then runs SetupIntegrations, which passes that registry to several services. Most
 * services are made through CreateService, so one that throws costs only itself and the sequence
 * goes on. The order matters because later steps use the results of earlier ones.
 */
#include "game/race/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/modes/TournamentController.h"
#include "game/monetisation/AnalyticsController.h"
#include "game/modules/BuildManifestController.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Notifications/NotificationsCommandHandler.h"
#include "game/modules/RecordingTools/ResolutionController.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/monetisation/LocalNotificationManager.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/TermTable.h"
#include "game/race/FrameTimeTunerHost.h"
#include "game/race/GameCommandHandler.h"
#include "game/screens/UIViewController.h"

namespace kitrace {

namespace {
constexpr int kGameSceneBuildIndex = 1;

/// Makes one service. A service that fails is logged and left out (not retried, not replaced);
/// the services after it and the game scene still come, so one bad asset cannot hang the boot.
template <class F>
auto CreateService(const char* name, F&& create) -> decltype(create()) {
    // An exception derived from std::exception turns into an empty value of create's return type,
    // which is null for a pointer, so code that keeps the result must expect null.
    try {
        return create();
    } catch (const std::exception& e) {
        engine::Log::Error("Boot: {} could not be created: {}", name, e.what());
        return {};
    }
}
}  // namespace

// Must run before Initialize: the services receive the registry as it is stored at that moment,
// and one stored later reaches none of them.
OstraModules::CommandHandler::CommandHandlerController* Boot::SetupCommandHandler() {
    commandHandlerController = OstraModules::CommandHandler::CommandHandlerController::Create();
    return commandHandlerController.Get();
}

void Boot::Initialize() {
    if (initialized_) {
        engine::Log::Warning("Boot.Initialize was called again; the services already exist");
        return;
    }
    // Set before the work starts, so a call that arrives while the services are still being made
    // is turned away too.
    initialized_ = true;
    engine::Time::targetFrameRate = 60;
    SetupIntegrations();
    // Comes last because the scene's components rely on the services as they start;
    // ColorSchemeController::Start, for one, reads the saved record.
    engine::Engine::Current().scenes().LoadScene(kGameSceneBuildIndex);
}

void Boot::SetupIntegrations() {
    using namespace OstraModules;
    CreateService("AnalyticsController", [] { return AnalyticsController::Create(); });  // 1
    CreateService("VibrationController", [this] { return GameFeedback::VibrationController::Create(commandHandlerController.Get()); });  // 2
    CreateService("SoundController", [this] { return GameFeedback::SoundController::Create(soundDatabase); });  // 3
    // The result is kept because ResolutionController takes it below; it is null when the creation
    // failed.
    UI::UIViewController* uiViewController = CreateService("UIViewController", [] { return UI::UIViewController::Create(); });
    CreateService("ResolutionController", [this, uiViewController] {
        return RecordingTools::ResolutionController::Create(uiViewController, commandHandlerController.Get());
    });  // 5
    // 6: from here on PersistableState::Instance() is the saved record.
    CreateService("PersistableStateController", [] { return PersistableStateController::Create(); });
    CreateService("LocalizationController", [] {
        auto* localization = Localization::LocalizationController::Create();
        // Runs only once Create has returned, so a localization service that throws leaves the
        // kit's language as it was.
        LocalizedTerms::language = localization->CurrentLanguageCode;  // the kit speaks the game's language
        return localization;
    });  // 7
    CreateService("BuildManifestController", [] { return BuildManifestController::Create(); });
    CreateService("TournamentController", [this] { return TournamentController::Create(tournamentLevelDatabase); });  // 9
    // The reminders exist from start-up, so they are cancelled now and scheduled at the first focus loss.
    CreateService("LocalNotificationManager", [] { return LocalNotificationManager::Instance(); });
    // Without a registry both command registrations are skipped and the rest of the start-up is
    // unaffected.
    if (commandHandlerController)
        commandHandlerController->RegisterCommandHandler<Notifications::NotificationsCommandHandler>();
    StartTelemetryTuner();  // 10
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<GameCommandHandler>();  // 11
}

void Boot::StartTelemetryTuner() {
    engine::SceneObject* o = engine::SceneObject::Create("FrameTimeTuner");
    auto* host = o->AddComponent<FrameTimeTunerHost>();
    // The result code is only logged; the upload handler is added whatever it says.
    const int result = host->tuner().Start();
    engine::Log::Info("Frame-time telemetry tuner started with result code {}", result);
    host->tuner().AddUploadLogHandler(
        [](const std::string& requestName) { engine::Log::Info("Telemetry uploaded with request name: {}", requestName); });
}

// Only loads the scene: it neither creates services nor looks at initialized_, so Initialize has
// to have run before.
void Boot::StartGame() { engine::Engine::Current().scenes().LoadScene(kGameSceneBuildIndex); }

ENGINE_COMPONENT(Boot, engine::Component) {
    b.Field("commandHandlerController", &Boot::commandHandlerController)
        .Field("tournamentLevelDatabase", &Boot::tournamentLevelDatabase)
        .Field("soundDatabase", &Boot::soundDatabase);
}

}  // namespace kitrace
