/*
 * Keeps the cameras and the screens' canvases inside a frame of a chosen shape. ChangeResolution
 * stores the type and its ratio, then SetResolution applies the viewport that FittedViewport works
 * out. Initialize must run first: it publishes Instance, spawns the two helper cameras and hooks
 * scene loads and view loads, so later scenes and screens are fitted as they arrive. OnDestroy
 * takes both hooks off again.
 */
#include "game/modules/RecordingTools/ResolutionController.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/ProjectSettings.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"
#include "game/modules/CommandHandler/CommandHandlerController.h"
#include "game/modules/RecordingTools/ResolutionCommandHandler.h"
#include "game/screens/UIViewController.h"

namespace OstraModules::RecordingTools {

ResolutionController* ResolutionController::Create(UI::UIViewController* uiViewController,
                                                   CommandHandler::CommandHandlerController* commandHandlerController) {
    engine::SceneObject* o = engine::SceneObject::Create("ResolutionController");
    auto* controller = o->AddComponent<ResolutionController>();
    controller->Initialize(uiViewController);
    if (commandHandlerController) commandHandlerController->RegisterCommandHandler<ResolutionCommandHandler>();
    return controller;
}

void ResolutionController::Initialize(UI::UIViewController* uiViewController) {
    engine::DontDestroyOnLoad(sceneObject());
    Instance = this;
    // The listeners hold a Ref and test it, so a call after the controller is gone does nothing.
    engine::Ref<ResolutionController> self(this);
    // Each new scene's main camera is fitted as the scene comes up.
    sceneListener_ = engine::Engine::Current().scenes().AddSceneLoadedListener([self](const std::string&) {
        if (self) self->ChangeResolution(self->resolutionType);
    });
    resolutionType = ResolutionType::standard;
    // The cameras come before the view listener and the first ChangeResolution, since both use
    // mainUICamera.
    SpawnHelperCameras();
    if (uiViewController) {
        views_ = uiViewController;
        viewListener_ = uiViewController->OnViewLoad.AddListener([self](UI::UIView* view) {
            if (self) self->AdjustCanvasToMainUICamera(view);
        });
    }
    ChangeResolution(ResolutionType::standard);
}

void ResolutionController::OnDestroy() {
    // A negative handle counts as no listener added, and the engine is asked for only while it
    // still exists.
    if (sceneListener_ >= 0 && engine::Engine::HasCurrent()) engine::Engine::Current().scenes().RemoveSceneLoadedListener(sceneListener_);
    if (views_ && viewListener_ >= 0) views_->OnViewLoad.RemoveListener(viewListener_);
}

void ResolutionController::SpawnHelperCameras() {
    // The screens' camera: far from the course, seeing only the "UI" layer, drawn last. Its
    // viewport is the band the screens' canvases are laid out in.
    engine::SceneObject* ui = engine::SceneObject::Create("mainUICamera", transform());
    ui->transform()->SetLocalPosition({1000, 1000, 1000});
    ui->transform()->SetLocalEulerAngles({-90, 0, 0});
    auto* uiCamera = ui->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
    uiCamera->cullingMask = engine::LayerMask::GetMask({"UI"});
    // Only depth is cleared, so the scene drawn before stays visible behind the screens.
    uiCamera->clearFlags = engine::CameraClearFlags::Depth;
    uiCamera->depth = std::numeric_limits<float>::max();
    uiCamera->farClipPlane = 1;
    mainUICamera = uiCamera;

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
    // The standard ratio is the screen's own size, so FittedViewport finds matching shapes and
    // gives no new viewport.
    aspectRatio = newResolutionType == ResolutionType::fourFive ? engine::Vector2{4, 5} : engine::Input::screenSize();
    UpdateCamerasResolution();
}

void ResolutionController::UpdateCamerasResolution() {
    SetResolution(mainUICamera.Get(), aspectRatio);
    engine::Camera* main = engine::Camera::main();
    // The background camera must keep the whole window, or the bands would not be cleared; the
    // screens' camera was fitted just above.
    if (main && main != blackBackgroundCamera.Get() && main != mainUICamera.Get()) SetResolution(main, aspectRatio);
}

void ResolutionController::SetCameraResolution(engine::Camera* camera) { SetResolution(camera, aspectRatio); }

void ResolutionController::SetResolution(engine::Camera* camera, engine::Vector2 targetAspect) {
    if (!camera) return;
    // The screens' band is fitted from the whole screen each time, so fitting it again (every
    // scene load, every mode change) never narrows it further.
    if (camera == mainUICamera.Get()) camera->rect = engine::Rect{0, 0, 1, 1};
    if (auto fitted = FittedViewport(engine::Input::screenSize(), targetAspect, camera->rect)) camera->rect = *fitted;
}

void ResolutionController::AdjustCanvasToMainUICamera(UI::UIView* uiView) {
    // In standard mode the screens keep the canvas setup they were made with.
    if (resolutionType == ResolutionType::standard || !uiView) return;
    engine::Canvas* canvas = uiView->GetComponent<engine::Canvas>();
    if (!canvas) canvas = uiView->sceneObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = mainUICamera;
    // The scaler measures the band, so "expand" keeps the whole design inside it.
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    // The camera's band now bounds the layout, so the safe areas stop adjusting it.
    for (engine::SafeArea* adapter : canvas->sceneObject()->GetComponentsInChildren<engine::SafeArea>(true)) adapter->SetEnabled(false);
}

std::optional<engine::Rect> ResolutionController::FittedViewport(engine::Vector2 screenSize, engine::Vector2 targetAspect,
                                                                 engine::Rect current) {
    // A window minimised to nothing (or a ratio of nothing) has no shape to fit.
    if (screenSize.x <= 0 || screenSize.y <= 0 || targetAspect.x <= 0 || targetAspect.y <= 0) return std::nullopt;
    const float screen = screenSize.x / screenSize.y;
    const float target = targetAspect.x / targetAspect.y;
    // The tolerance is relative to the larger ratio, so rounding in the divisions does not count
    // as a different shape.
    if (std::fabs(screen - target) <= 1e-5f * std::max(screen, target)) return std::nullopt;
    if (screen > target) {
        // A 1920x1080 screen with a 4:5 target has the ratios 1.778 and 0.8, so w is 0.45 and the
        // band is 864 pixels wide with 528 left free on each side.
        const float w = target / screen;
        return engine::Rect{(1 - w) / 2, 0, w, 1};
    }
    // A 1080x2400 screen (0.45) with a 4:5 target gives h 0.5625 and offset 0.21875: 1350 pixels
    // high, 525 free above and below. The current y and height are scaled into that band, so 0.1
    // and 0.8 become 0.275 and 0.45.
    const float h = screen / target;
    const float offset = (1 - h) / 2;
    return engine::Rect{0, offset + current.y * h, 1, h * current.height};
}

// Matching is exact, so "Standard" is not accepted.
std::optional<ResolutionType> ResolutionController::ParseResolutionType(const std::string& text) {
    if (text == "standard" || text == "0") return ResolutionType::standard;
    if (text == "fourFive" || text == "1") return ResolutionType::fourFive;
    return std::nullopt;
}

}  // namespace OstraModules::RecordingTools

using OstraModules::RecordingTools::ResolutionController;
ENGINE_COMPONENT(ResolutionController, engine::Component) {}
