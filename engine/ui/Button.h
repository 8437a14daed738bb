#pragma once
#include <functional>

#include "engine/ui/Selectable.h"

namespace engine {

/// A control that raises onClick when the pointer is pressed and released on it.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    /// Runs after every button's onClick (the game's click sound), or nothing when unset.
    static inline std::function<void()> onAnyPress;
    void OnPointerClick(PointerEventData& e) override;
    /// Clicks the button from code (tests, keyboard), if it is interactable.
    void Press();
};

}  // namespace engine
