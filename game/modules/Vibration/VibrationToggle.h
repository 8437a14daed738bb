#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace OstraModules::GameFeedback {

/// The settings panel's vibration switch; hidden when there is no vibration service or the
/// device has no vibrator.
class VibrationToggle : public engine::Component {
public:
    engine::Sprite vibrationsOn;
    engine::Sprite vibrationsOff;
    engine::Ref<engine::Button> toggleButton;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    void SetImage();
    void Toggle();
};

}  // namespace OstraModules::GameFeedback
