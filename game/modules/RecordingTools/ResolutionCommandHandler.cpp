/*
 * Implements the console commands that switch the recording frame and reload the active scene.
 * Each returns a message for the console, which is empty when the reload was requested.
 */
#include "game/modules/RecordingTools/ResolutionCommandHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/modules/RecordingTools/ResolutionController.h"

namespace OstraModules::RecordingTools {

std::vector<engine::ConsoleCommand> ResolutionCommandHandler::Commands() {
    using CommandHandler::CommandBinder;
    return {CommandBinder::Bind("SetResolutionType", {"resolutionType"}, &SetResolutionType),
            CommandBinder::Bind("ReloadScene", {}, &ReloadScene)};
}

std::string ResolutionCommandHandler::SetResolutionType(std::string resolutionType) {
    const auto type = ResolutionController::ParseResolutionType(resolutionType);
    if (!type) return "SetResolutionType: \"" + resolutionType + "\" is not a resolution type (standard, fourFive, 0 or 1)";
    ResolutionController* controller = ResolutionController::Instance.Get();
    if (!controller) return "SetResolutionType: the resolution tools are not running";
    // The new ratio must be in place before the reload, because the controller's scene listener
    // and the camera helpers read it as the scene comes up. In the boot scene the type still
    // changes, though ReloadScene answers with its refusal.
    controller->ChangeResolution(*type);
    return ReloadScene();
}

std::string ResolutionCommandHandler::ReloadScene() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (scenes.activeSceneBuildIndex() == 0) return "ReloadScene: the boot scene is not reloaded (it would run the start-up again)";
    if (scenes.activeSceneName().empty()) return "ReloadScene: no scene is loaded";
    scenes.LoadScene(scenes.activeSceneName());
    return {};
}

}  // namespace OstraModules::RecordingTools
