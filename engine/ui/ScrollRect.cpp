/*
 * Moves a content rectangle with the pointer and keeps it moving after release. The drag handlers
 * place the content from positions recorded when the drag began; LateUpdate measures the resulting
 * speed and, once the drag ends, spends it on coasting or replaces it with the elastic return.
 * CalculateOffset, built on ContentBounds, is the shared test for content past an edge and gives
 * the shift that brings it back. These sums need finished layout sizes, so LateUpdate waits for
 * them and SetNormalizedPosition asks for a layout first.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

ENGINE_ENUM(engine::ScrollRect::MovementType, {{engine::ScrollRect::MovementType::Unrestricted, "Unrestricted"},
                                               {engine::ScrollRect::MovementType::Elastic, "Elastic"},
                                               {engine::ScrollRect::MovementType::Clamped, "Clamped"}})

namespace engine {

ENGINE_COMPONENT(ScrollRect, Component) {
    b.Field("content", &ScrollRect::content).Field("viewport", &ScrollRect::viewport);
    b.Field("horizontal", &ScrollRect::horizontal).Field("vertical", &ScrollRect::vertical);
    b.Field("movementType", &ScrollRect::movementType).Field("elasticity", &ScrollRect::elasticity);
    b.Field("inertia", &ScrollRect::inertia).Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {
// Turns a distance past the edge into a smaller one of the same sign that grows ever more slowly
// and stays below viewSize. For a view of 400 and a distance of 100, 1 - 1 / 1.1375 is about
// 0.121, which gives about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::Awake() {
    if (content) prevPosition_ = content->anchoredPosition;
}

// Ends the drag as well as the motion, so later OnDrag calls do nothing until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport.Get() : GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() const {
    const RectTransform* v = View();
    const float s = v ? std::fabs(v->transform()->lossyScale().x) : 1.0f;
    // At a scale of 2, a drag of 10 pixels moves the content 5 units; a zero scale falls back to 1
    // instead of dividing by zero.
    return s > 0 ? 1.0f / s : 1.0f;
}

UiRect ScrollRect::ContentBounds(Vector2 anchored) const {
    const RectTransform* v = View();
    const UiRect view = v->rect();
    const Vector2 origin = RectTransform::AnchorReference(view, content->anchorMin, content->anchorMax, content->pivot) + anchored;
    UiRect b{origin.x + content->rect().x, origin.y + content->rect().y, content->rect().width, content->rect().height};
    // Content smaller than the view counts as the view's size around its pivot, so it rests in place.
    for (int axis = 0; axis < 2; ++axis) {
        // With a view 300 high, content 100 high and pivot y 1, the excess of 200 is added below
        // and the top edge stays put.
        const float excess = view.size()[axis] - b.size()[axis];
        if (excess <= 0) continue;
        if (axis == 0) b.x -= excess * content->pivot.x, b.width += excess;
        else b.y -= excess * content->pivot.y, b.height += excess;
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 anchored) const {
    Vector2 offset{0, 0};
    if (!content || movementType == MovementType::Unrestricted) return offset;
    const UiRect view = View()->rect(), b = ContentBounds(anchored);
    if (horizontal) {
        // A view from 0 to 300 with content from 20 to 520 has a gap on the left, so minOffset is
        // -20 and pulls the content back. ContentBounds is at least as large as the view, so both
        // ends cannot show a gap at once.
        const float minOffset = view.xMin() - b.xMin(), maxOffset = view.xMax() - b.xMax();
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = view.yMin() - b.yMin(), maxOffset = view.yMax() - b.yMax();
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    if (p == content->anchoredPosition) return;
    content->anchoredPosition = p;
    // Sent after the assignment, because the normalized positions are computed from the content's
    // current position.
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    e.used = true;
    velocity_ = {0, 0};
    dragging_ = true;
    pointerStart_ = e.position;
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Computed from the start of the drag, not from the last position, so the rubber resistance
    // below is not applied again to its own result.
    Vector2 position = contentStart_ + (e.position - pointerStart_) * UnitsPerPixel();
    const Vector2 offset = CalculateOffset(position);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 view = View()->rect().size();
        // The offset has already put the content back at the edge; this lets it out again by the
        // reduced distance.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

float ScrollRect::SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime, x = omega * dt;
    const float ex = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * ex;
    float out = target + (change + temp) * ex;
    // True when the step has reached or passed the target from either side: snap to it and stop,
    // so the return does not swing past the edge.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = 0;
    }
    return out;
}

void ScrollRect::LateUpdate() {
    if (!content || !View()) return;
    // Sizes are only known after a layout: a scroll view made this frame waits for it.
    if (!content->laidOut() || !View()->laidOut()) return;
    const float dt = Time::unscaledDeltaTime;
    const Vector2 offset = CalculateOffset(content->anchoredPosition);
    if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float v = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], v, elasticity, dt);
                velocity_[axis] = std::fabs(v) < 1 ? 0 : v;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to about 367 after half a second and 135 after a full one.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0;
            }
        }
        // Tested again at the new position, since coasting may have carried the content over the
        // edge in this very step.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vector2 newVelocity = (content->anchoredPosition - prevPosition_) / dt;
        // Smooths the measured speed: a frame of 0.016 s takes 16% of the new value, and one of
        // 0.1 s or longer takes all of it. Holding the pointer still therefore lets the speed fade
        // before release.
        velocity_ = glm::mix(velocity_, newVelocity, std::min(1.0f, dt * 10));
    }
    // Also kept up to date outside drags, so the first speed measured in a drag does not include
    // earlier movement.
    prevPosition_ = content->anchoredPosition;
}

float ScrollRect::NormalizedPosition(int axis) {
    if (!content) return 0;
    const UiRect view = View()->rect(), b = ContentBounds(content->anchoredPosition);
    const float viewMin = view.min()[axis], contentMin = b.min()[axis];
    const float hidden = b.size()[axis] - view.size()[axis];
    if (hidden <= 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
    // With the view's minimum at 0, the content's at -100 and 200 units hidden, this gives 0.5.
    // Content pulled past an end gives values outside 0 to 1.
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (!content) return;
    if (UiSystem* ui = UiSystem::Current()) ui->Layout();  // sizes of content just built
    const UiRect view = View()->rect(), b = ContentBounds(content->anchoredPosition);
    const float hidden = b.size()[axis] - view.size()[axis];
    // The inverse of NormalizedPosition: with 200 units hidden and the view's minimum at 0, a
    // value of 1 wants the content's minimum at -200. The value is not clamped, and the event
    // below is sent even if nothing moved.
    const float wantedMin = view.min()[axis] - value * hidden;
    Vector2 p = content->anchoredPosition;
    p[axis] += wantedMin - b.min()[axis];
    velocity_[axis] = 0;
    content->anchoredPosition = p;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

float ScrollRect::verticalNormalizedPosition() { return NormalizedPosition(1); }
float ScrollRect::horizontalNormalizedPosition() { return NormalizedPosition(0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }

}  // namespace engine
