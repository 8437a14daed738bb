#include "game/screens/StartTouchArea.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace kitrace {

void StartTouchArea::Awake() {
    openedAt_ = engine::Time::timeAsDouble;
    released_ = !engine::Input::GetMouseButton();
}

void StartTouchArea::Update() {
    if (!engine::Input::GetMouseButton()) {
        released_ = true;
        refused_ = false;
    }
    armed_ = released_ && engine::Time::timeAsDouble - openedAt_ >= kArmSeconds - 1e-6;
}

void StartTouchArea::OnPointerDown(engine::PointerEventData& e) {
    // Whatever happens, the touch goes on to the game: this area is the stick.
    e.used = false;
    refused_ = !armed_;
    if (refused_) return;
    if (onTouchDown) onTouchDown();
}

}  // namespace kitrace

using kitrace::StartTouchArea;
ENGINE_COMPONENT(StartTouchArea, engine::Component) {}
