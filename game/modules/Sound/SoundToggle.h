#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace OstraModules::GameFeedback {

/// The settings panel's sound switch: flips the sound service's saved choice. Without a sound
/// service there is nothing to switch, and the toggle hides.
class SoundToggle : public engine::Component {
public:
    static constexpr const char* IS_SOUNDS_ENABLED = "IS_SOUNDS_ENABLED";

    engine::Sprite soundOn;
    engine::Sprite soundOff;
    engine::Ref<engine::Button> toggleButton;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    /// Absent means on; any stored value but 1 means off.
    static bool IsSoundsEnabled();
    void SetImage();
    void Toggle();
};

}  // namespace OstraModules::GameFeedback
