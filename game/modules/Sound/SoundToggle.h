#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace OstraModules::GameFeedback {

/// The settings panel's sound switch. The game plays no sound yet, so the choice is only kept
/// in the preferences store for the sound service to honour once it exists.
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
    static void SetSoundsEnabled(bool enabled);
    void SetImage();
    void Toggle();
};

}  // namespace OstraModules::GameFeedback
