#include "game/modules/RecordingTools/ResolutionController.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/RecordingTools/ResolutionCommandHandler.h"

namespace OstraModules::RecordingTools {

ResolutionController* ResolutionController::Create(CommandHandler::CommandHandlerController* commandHandlerController) {
    engine::SceneObject* o = engine::SceneObject::Create("ResolutionController");
    auto* controller = o->AddComponent<ResolutionController>();
    controller->Initialize();
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<ResolutionCommandHandler>();
    return controller;
}

void ResolutionController::Initialize() {
    engine::DontDestroyOnLoad(sceneObject());
    Instance = this;
    engine::Ref<ResolutionController> self(this);
    // Each new scene's main camera is fitted as the scene comes up.
    sceneListener_ = engine::Engine::Current().scenes().AddSceneLoadedListener([self](const std::string&) {
        if (self) self->ChangeResolution(self->resolutionType);
    });
    resolutionType = ResolutionType::standard;
    SpawnHelperCameras();
    ChangeResolution(ResolutionType::standard);
}

void ResolutionController::OnDestroy() {
    if (sceneListener_ >= 0 && engine::Engine::HasCurrent()) engine::Engine::Current().scenes().RemoveSceneLoadedListener(sceneListener_);
}

void ResolutionController::SpawnHelperCameras() {
    // Clears the whole window to black first, so the bands outside the frame stay black.
    engine::SceneObject* o = engine::SceneObject::Create("blackBackgroundCamera", transform());
    auto* camera = o->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->cullingMask = 0;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    camera->depth = -std::numeric_limits<float>::max();
    blackBackgroundCamera = camera;
}

void ResolutionController::ChangeResolution(ResolutionType newResolutionType) {
    resolutionType = newResolutionType;
    aspectRatio = newResolutionType == ResolutionType::fourFive ? engine::Vector2{4, 5} : engine::Input::screenSize();
    UpdateCamerasResolution();
}

void ResolutionController::UpdateCamerasResolution() {
    if (engine::Camera* main = engine::Camera::main(); main && main != blackBackgroundCamera.Get()) SetResolution(main, aspectRatio);
}

void ResolutionController::SetCameraResolution(engine::Camera* camera) { SetResolution(camera, aspectRatio); }

void ResolutionController::SetResolution(engine::Camera* camera, engine::Vector2 targetAspect) {
    if (!camera) return;
    if (auto fitted = FittedViewport(engine::Input::screenSize(), targetAspect, camera->rect)) camera->rect = *fitted;
}

std::optional<engine::Rect> ResolutionController::FittedViewport(engine::Vector2 screenSize, engine::Vector2 targetAspect,
                                                                 engine::Rect current) {
    // A window minimised to nothing (or a ratio of nothing) has no shape to fit.
    if (screenSize.x <= 0 || screenSize.y <= 0 || targetAspect.x <= 0 || targetAspect.y <= 0) return std::nullopt;
    const float screen = screenSize.x / screenSize.y;
    const float target = targetAspect.x / targetAspect.y;
    if (std::fabs(screen - target) <= 1e-5f * std::max(screen, target)) return std::nullopt;
    if (screen > target) {
        const float w = target / screen;
        return engine::Rect{(1 - w) / 2, 0, w, 1};
    }
    const float h = screen / target;
    const float offset = (1 - h) / 2;
    return engine::Rect{0, offset + current.y * h, 1, h * current.height};
}

std::optional<ResolutionType> ResolutionController::ParseResolutionType(const std::string& text) {
    if (text == "standard" || text == "0") return ResolutionType::standard;
    if (text == "fourFive" || text == "1") return ResolutionType::fourFive;
    return std::nullopt;
}

}  // namespace OstraModules::RecordingTools

using OstraModules::RecordingTools::ResolutionController;
ENGINE_COMPONENT(ResolutionController, engine::Component) {}
