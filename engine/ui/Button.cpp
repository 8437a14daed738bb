/*
 * Turns pointer clicks and calls from code into the same press, which notifies the button's own
 * listeners before the shared hook.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"

namespace engine {

ENGINE_COMPONENT(Button, Selectable) {}

void Button::OnPointerClick(PointerEventData& e) {
    // Marked before the interactable check, so a disabled button uses up the click too.
    e.used = true;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    if (onAnyPress) onAnyPress();
}

}  // namespace engine
