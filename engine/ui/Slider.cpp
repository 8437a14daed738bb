/*
 * Turns a pointer position into a value and the value into anchors for the fill and the handle.
 * Presses and drags go through SetFromPointer to SetValue, which clamps, redraws and notifies
 * listeners; SetValueWithoutNotify does the same without the event. Writing the value field
 * directly skips both the clamping and the redraw.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM(engine::Slider::Direction, {{engine::Slider::Direction::LeftToRight, "LeftToRight"},
                                        {engine::Slider::Direction::RightToLeft, "RightToLeft"},
                                        {engine::Slider::Direction::BottomToTop, "BottomToTop"},
                                        {engine::Slider::Direction::TopToBottom, "TopToBottom"}})

namespace engine {

ENGINE_COMPONENT(Slider, Selectable) {
    b.Field("minValue", &Slider::minValue).Field("maxValue", &Slider::maxValue).Field("value", &Slider::value);
    b.Field("wholeNumbers", &Slider::wholeNumbers).Field("direction", &Slider::direction);
    b.Field("fillRect", &Slider::fillRect).Field("handleRect", &Slider::handleRect);
}

void Slider::Awake() {
    Selectable::Awake();
    value = Clamp(value);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The ends may be given in either order, but std::clamp requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::nearbyint(v) : v;
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero, so such a slider counts as being at its start.
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping and rounding, so dragging within one whole-number step sends no
    // events.
    if (v == value) return;
    SetValueWithoutNotify(v);
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (fillRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        // At n = 0.25 a reversed fill spans 0.75 to 1 and a normal one 0 to 0.25; across the axis
        // it keeps the full 0 to 1.
        if (reversed) mn[axis] = 1 - n;
        else mx[axis] = n;
        fillRect->SetAnchors(mn, mx);
    }
    if (handleRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reversed ? 1 - n : n;
        handleRect->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsInteractable()) return;
    const Vector2 local = rt->ScreenToLocal(screen);
    const UiRect r = rt->rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0) : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    // A press 50 units into a width of 200 gives t = 0.25, or 0.75 for RightToLeft; on a range of
    // 0 to 10 that is 7.5, which wholeNumbers rounds to 8.
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEventData& e) { e.used = true; }

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace engine
