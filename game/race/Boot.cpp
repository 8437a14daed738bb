#include "game/race/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/modules/BuildManifestController.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/FrameTimeTunerHost.h"
#include "game/race/GameCommandHandler.h"

#if __has_include("game/screens/UIViewController.h")
#include "game/screens/UIViewController.h"
#define KITRACE_HAS_UI_VIEW_CONTROLLER 1
#else
#define KITRACE_HAS_UI_VIEW_CONTROLLER 0
#endif

namespace kitrace {

namespace {
constexpr int kGameSceneBuildIndex = 1;
}

OstraModules::CommandHandler::CommandHandlerController* Boot::SetupCommandHandler() {
    commandHandlerController = OstraModules::CommandHandler::CommandHandlerController::Create();
    return commandHandlerController.Get();
}

void Boot::Initialize() {
    if (initialized_) {
        engine::Log::Warning("Boot.Initialize was called again; the services already exist");
        return;
    }
    initialized_ = true;
    engine::Time::targetFrameRate = 60;
    SetupIntegrations();
    engine::Engine::Current().scenes().LoadScene(kGameSceneBuildIndex);
}

void Boot::SetupIntegrations() {
    // 1-3: analytics bridge, vibration, sound: created here once their services exist.
#if KITRACE_HAS_UI_VIEW_CONTROLLER
    auto* uiViewController = OstraModules::UI::UIViewController::Create();  // 4: screen manager
    (void)uiViewController;  // 5: handed to the resolution tools once they exist
#endif
    PersistableStateController::Create();  // 6: from here on PersistableState::Instance() is the saved record
    // 7: localisation: created here once it exists.
    OstraModules::BuildManifestController::Create();  // 8
    // 9: tournament: created here once it exists.
    StartTelemetryTuner();  // 10
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<GameCommandHandler>();  // 11
}

void Boot::StartTelemetryTuner() {
    engine::SceneObject* o = engine::SceneObject::Create("FrameTimeTuner");
    auto* host = o->AddComponent<FrameTimeTunerHost>();
    const int result = host->tuner().Start();
    engine::Log::Info("Frame-time telemetry tuner started with result code {}", result);
    host->tuner().AddUploadLogHandler(
        [](const std::string& requestName) { engine::Log::Info("Telemetry uploaded with request name: {}", requestName); });
}

void Boot::StartGame() { engine::Engine::Current().scenes().LoadScene(kGameSceneBuildIndex); }

ENGINE_COMPONENT(Boot, engine::Component) {
    b.Field("commandHandlerController", &Boot::commandHandlerController);
}

}  // namespace kitrace
