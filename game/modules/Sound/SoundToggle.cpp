#include "game/modules/Sound/SoundToggle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"

namespace OstraModules::GameFeedback {

void SoundToggle::Awake() {
    SetImage();
    if (toggleButton) toggleButton->onClick.AddListener([this] { Toggle(); });
}

bool SoundToggle::IsSoundsEnabled() { return engine::Prefs::GetInt(IS_SOUNDS_ENABLED, 1) == 1; }

void SoundToggle::SetSoundsEnabled(bool enabled) { engine::Prefs::SetInt(IS_SOUNDS_ENABLED, enabled ? 1 : 0); }

void SoundToggle::SetImage() {
    if (auto* image = toggleButton ? toggleButton->GetComponent<engine::Image>() : nullptr)
        image->sprite = IsSoundsEnabled() ? soundOn : soundOff;
}

void SoundToggle::Toggle() {
    SetSoundsEnabled(!IsSoundsEnabled());
    SetImage();
}

}  // namespace OstraModules::GameFeedback

using OstraModules::GameFeedback::SoundToggle;
ENGINE_COMPONENT(SoundToggle, engine::Component) {
    b.Field("soundOn", &SoundToggle::soundOn).Field("soundOff", &SoundToggle::soundOff).Field("toggleButton", &SoundToggle::toggleButton);
}
