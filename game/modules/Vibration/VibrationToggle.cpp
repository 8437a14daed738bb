/*
 * Binds a button to the vibration setting. At creation it either switches its own object off or
 * draws the current state and starts listening for clicks. A click changes the setting in the
 * controller first and redraws afterwards, so the picture is read back from the controller and no
 * copy of the state is kept here.
 */
#include "game/modules/Vibration/VibrationToggle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/modules/Vibration/VibrationController.h"

namespace OstraModules::GameFeedback {

void VibrationToggle::Awake() {
    // The controller's Instance must be set before this runs; otherwise the object is hidden just
    // as on a device without support.
    VibrationController* controller = VibrationController::Instance.Get();
    if (!controller || !controller->IsVibrationsSupported()) {
        sceneObject()->SetActive(false);
        return;
    }
    SetImage();
    if (toggleButton) toggleButton->onClick.AddListener([this] { Toggle(); });
}

void VibrationToggle::SetImage() {
    VibrationController* controller = VibrationController::Instance.Get();
    if (auto* image = toggleButton && controller ? toggleButton->GetComponent<engine::Image>() : nullptr)
        image->sprite = controller->IsVibrationsEnabled() ? vibrationsOn : vibrationsOff;
}

void VibrationToggle::Toggle() {
    if (VibrationController* controller = VibrationController::Instance.Get()) controller->ToggleVibrations();
    SetImage();
}

}  // namespace OstraModules::GameFeedback

using OstraModules::GameFeedback::VibrationToggle;
ENGINE_COMPONENT(VibrationToggle, engine::Component) {
    b.Field("vibrationsOn", &VibrationToggle::vibrationsOn)
        .Field("vibrationsOff", &VibrationToggle::vibrationsOff)
        .Field("toggleButton", &VibrationToggle::toggleButton);
}
