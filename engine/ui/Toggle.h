#pragma once
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off switch: a click flips isOn; `graphic` (a check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    void Awake() override;

    bool isOn = true;
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& e) override;

private:
    void UpdateGraphic();
};

}  // namespace engine
