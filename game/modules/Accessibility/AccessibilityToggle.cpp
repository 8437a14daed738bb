/*
 * Connects a button to one stored accessibility choice. Awake shows the current state and hooks up
 * the button; a press flips the stored value and redraws the picture from it. The component keeps
 * no copy of the state, so the store decides what is shown.
 */
#include "game/modules/Accessibility/AccessibilityToggle.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"

using OstraModules::Accessibility::AccessibilityOption;
ENGINE_ENUM(AccessibilityOption, {{AccessibilityOption::ReduceMotion, "ReduceMotion"},
                                  {AccessibilityOption::ShapeMarkers, "ShapeMarkers"}})

namespace OstraModules::Accessibility {

void AccessibilityToggle::Awake() {
    SetImage();
    if (toggleButton) toggleButton->onClick.AddListener([this] { Toggle(); });
}

bool AccessibilityToggle::IsOn() const {
    return option == AccessibilityOption::ReduceMotion ? AccessibilitySettings::ReduceMotion() : AccessibilitySettings::ShapeMarkers();
}

void AccessibilityToggle::SetImage() {
    // Does nothing without a button or without an image on the button's object.
    if (auto* image = toggleButton ? toggleButton->GetComponent<engine::Image>() : nullptr) image->sprite = IsOn() ? optionOn : optionOff;
}

void AccessibilityToggle::Toggle() {
    if (option == AccessibilityOption::ReduceMotion) AccessibilitySettings::SetReduceMotion(!IsOn());
    else AccessibilitySettings::SetShapeMarkers(!IsOn());
    // Redrawn after the write, because SetImage reads the choice back from the store.
    SetImage();
}

}  // namespace OstraModules::Accessibility

using OstraModules::Accessibility::AccessibilityToggle;
ENGINE_COMPONENT(AccessibilityToggle, engine::Component) {
    b.Field("option", &AccessibilityToggle::option)
        .Field("optionOn", &AccessibilityToggle::optionOn)
        .Field("optionOff", &AccessibilityToggle::optionOff)
        .Field("toggleButton", &AccessibilityToggle::toggleButton);
}
