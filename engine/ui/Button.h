#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

/// A control that raises onClick when the pointer is pressed and released on it.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    /// Clicks the button from code (tests, keyboard), if it is interactable.
    void Press();
};

}  // namespace engine
