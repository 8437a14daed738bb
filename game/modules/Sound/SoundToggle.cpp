/*
 * Shows the sound switch as an on or off sprite and hands presses to SoundController. The state is
 * read from the stored choice each time the image is set, with no copy kept here.
 */
#include "game/modules/Sound/SoundToggle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/modules/Sound/SoundController.h"

namespace OstraModules::GameFeedback {

void SoundToggle::Awake() {
    // The controller has to exist before this wakes; otherwise the method ends here and no click
    // listener is added.
    if (!SoundController::Instance) {
        sceneObject()->SetActive(false);
        return;
    }
    SetImage();
    if (toggleButton) toggleButton->onClick.AddListener([this] { Toggle(); });
}

bool SoundToggle::IsSoundsEnabled() { return SoundController::IsSoundsEnabled(); }

void SoundToggle::SetImage() {
    if (auto* image = toggleButton ? toggleButton->GetComponent<engine::Image>() : nullptr)
        image->sprite = IsSoundsEnabled() ? soundOn : soundOff;
}

void SoundToggle::Toggle() {
    if (SoundController* controller = SoundController::Instance.Get()) controller->ToggleSound();
    // Comes after the controller has saved the new choice, or the old sprite would be shown.
    SetImage();
}

}  // namespace OstraModules::GameFeedback

using OstraModules::GameFeedback::SoundToggle;
ENGINE_COMPONENT(SoundToggle, engine::Component) {
    b.Field("soundOn", &SoundToggle::soundOn).Field("soundOff", &SoundToggle::soundOff).Field("toggleButton", &SoundToggle::toggleButton);
}
