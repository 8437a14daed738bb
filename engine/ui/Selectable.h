#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// Base of the controls that take the pointer (Button, Toggle, Slider, InputField): the
/// interactable flag, a colour tint on the target graphic while pressed or disabled, and
/// pointer down/up events for game code that reacts to the touch itself.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void OnEnable() override { UpdateTint(); }
    void OnDisable() override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;  ///< defaults to a graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    UiEvent<const PointerEventData&> onPointerDown;
    UiEvent<const PointerEventData&> onPointerUp;

    /// Interactable, enabled, and every canvas group above allows input.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    void SetInteractable(bool value);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void UpdateTint();
    bool pressed_ = false;
};

}  // namespace engine
