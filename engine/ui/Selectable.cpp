/*
 * Tracks whether a control is held and colours its target graphic to match. Pointer, enable and
 * interactable changes go through pressed_ and then UpdateTint, so code that writes the
 * interactable field directly must use SetInteractable instead to refresh the colour.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_COMPONENT(Selectable, Component) {
    b.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
    b.Field("normalColor", &Selectable::normalColor).Field("pressedColor", &Selectable::pressedColor);
    b.Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    UpdateTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(sceneObject());
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    if (!targetGraphic) return;
    // Looks at this control's own flag only: a canvas group that blocks input does not bring up
    // the disabled colour.
    targetGraphic->tint = !interactable ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    e.used = true;  // a control keeps its touch off the game, switched off or not
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTint();
    onPointerDown.Invoke(e);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // A press that was refused, or cancelled by disabling the control, sends no up event.
    if (!pressed_) return;
    pressed_ = false;
    UpdateTint();
    onPointerUp.Invoke(e);
}

}  // namespace engine
