/*
 * Holds an on/off state and enables or disables a linked graphic to match. Clicks and SetIsOn
 * notify listeners, while Awake only brings the graphic into line.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_COMPONENT(Toggle, Selectable) { b.Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic); }

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    // Setting the current value again stops here, so listeners hear only real changes.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (!IsInteractable()) return;
    e.used = true;
    SetIsOn(!isOn);
}

}  // namespace engine
