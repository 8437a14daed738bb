/*
 * Fits the camera beside it once, on waking, to the ratio the resolution controller holds at that
 * moment. Without a controller, or without a camera on the object, it changes nothing.
 */
#include "game/modules/RecordingTools/ResolutionCameraHelper.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "game/modules/RecordingTools/ResolutionController.h"

namespace OstraModules::RecordingTools {

void ResolutionCameraHelper::Awake() {
    ResolutionController* controller = ResolutionController::Instance.Get();
    if (!controller) return;  // no recording tools: the camera keeps its own viewport
    if (auto* camera = GetComponent<engine::Camera>()) controller->SetResolution(camera, controller->aspectRatio);
}

}  // namespace OstraModules::RecordingTools

using OstraModules::RecordingTools::ResolutionCameraHelper;
ENGINE_COMPONENT(ResolutionCameraHelper, engine::Component) {}
