#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace OstraModules::Accessibility {

enum class AccessibilityOption { ReduceMotion, ShapeMarkers };

/// One of the settings panel's accessibility switches: its button flips the stored choice and
/// shows the on or off picture.
class AccessibilityToggle : public engine::Component {
public:
    AccessibilityOption option = AccessibilityOption::ReduceMotion;
    engine::Sprite optionOn;
    engine::Sprite optionOff;
    engine::Ref<engine::Button> toggleButton;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    bool IsOn() const;
    void SetImage();
    void Toggle();
};

}  // namespace OstraModules::Accessibility
