/*
 * Turns anchors, pivot and sizeDelta into a rectangle and a local position, and answers questions
 * about the result in screen space. Apply needs the parent's rectangle, and CacheCorners must
 * follow once world poses are final, because worldRect reads the cached corners. The last written
 * position and anchor reference carry over between passes, so that outside moves can be told from
 * the layout's own.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(RectTransform, Component) {
    b.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() {
    const Vector3 p = transform()->localPosition();
    // Counts the starting position as already written, so the first Apply does not take it for an
    // outside move and overwrite anchoredPosition.
    lastWritten_ = {p.x, p.y};
}

Vector2 RectTransform::AnchorReference(const UiRect& parentRect, Vector2 aMin, Vector2 aMax, Vector2 pv) {
    const Vector2 lo = parentRect.min() + aMin * parentRect.size();
    const Vector2 hi = parentRect.min() + aMax * parentRect.size();
    // For a parent from 0 to 200, anchors 0.25 and 0.75 and pivot 0.5, this is 50 + 100 * 0.5 =
    // 100. With equal anchors the pivot drops out.
    return lo + (hi - lo) * pv;
}

Vector2 RectTransform::SizeFor(const UiRect& parentRect, Vector2 aMin, Vector2 aMax, Vector2 delta) {
    // The same anchors with a delta of -20 give 80; with equal anchors the delta is the size
    // itself.
    return (aMax - aMin) * parentRect.size() + delta;
}

void RectTransform::Apply(const UiRect& parentRect) {
    const Vector2 ref = AnchorReference(parentRect, anchorMin, anchorMax, pivot);
    Transform* t = transform();
    // Compared exactly with the last write below. A moved position was set against the previous
    // pass's anchor reference, so that one is subtracted; a parent resized since then still shifts
    // the element.
    const Vector3 local = t->localPosition();
    // Someone moved the Transform since our last write (a tween, SetPosition): adopt it.
    if (local.x != lastWritten_.x || local.y != lastWritten_.y)
        anchoredPosition = Vector2(local.x, local.y) - (laidOut_ ? lastAnchorRef_ : ref);
    const Vector2 size = SizeFor(parentRect, anchorMin, anchorMax, sizeDelta);
    // Offset so that the pivot is the origin: width 100 and pivot 0.25 span -25 to 75.
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector2 pos = ref + anchoredPosition;
    if (pos.x != local.x || pos.y != local.y) t->SetLocalPosition(Vector3(pos.x, pos.y, local.z));
    lastWritten_ = pos;
    lastAnchorRef_ = ref;
    laidOut_ = true;
}

Vector2 RectTransform::SizeInParent() const {
    const Transform* parent = transform()->parent();
    const RectTransform* prt = parent ? parent->sceneObject()->GetComponent<RectTransform>() : nullptr;
    // With no parent rectangle to measure against, the last known size stands in.
    if (!prt) return rect_.size();
    return SizeFor(prt->rect(), anchorMin, anchorMax, sizeDelta);
}

void RectTransform::ApplyAsRoot(Vector2 size) {
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    sizeDelta = size;
    const Vector3 p = transform()->localPosition();
    lastWritten_ = {p.x, p.y};
    laidOut_ = true;
}

void RectTransform::CacheCorners() {
    const Transform* t = transform();
    const Vector3 c[4] = {{rect_.xMin(), rect_.yMin(), 0}, {rect_.xMin(), rect_.yMax(), 0},
                          {rect_.xMax(), rect_.yMax(), 0}, {rect_.xMax(), rect_.yMin(), 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 w = t->TransformPoint(c[i]);
        corners_[i] = {w.x, w.y};
    }
}

// Defined here because the header only forward-declares UiSystem.
void RectTransform::CatchUpLayout() { staleLayout_->Layout(); }

UiRect RectTransform::worldRect() const {
    Fresh();
    Vector2 mn = corners_[0], mx = corners_[0];
    for (const auto& c : corners_) {
        mn = glm::min(mn, c);
        mx = glm::max(mx, c);
    }
    return UiRect::FromMinMax(mn, mx);
}

Vector2 RectTransform::ScreenToLocal(Vector2 p) const {
    const Vector3 l = transform()->InverseTransformPoint(Vector3(p.x, p.y, transform()->position().z));
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    Fresh();    // Exact for rotated elements: test in local space.
    const Vector2 l = ScreenToLocal(p);
    return rect_.Contains(l);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    // Keep the anchors, change sizeDelta so the rect gets the wanted size in the current parent.
    const int axis = horizontal ? 0 : 1;
    // The anchored part of the size is the same before and after, so adding the difference to
    // sizeDelta works for any anchors: width 300 with delta -20 becomes 200 with delta -120. The
    // rect is updated too, so a second call before the next layout starts from the new size.
    const float current = axis == 0 ? rect_.width : rect_.height;
    sizeDelta[axis] += size - current;
    if (axis == 0) rect_.width = size, rect_.x = -pivot.x * size;
    else rect_.height = size, rect_.y = -pivot.y * size;
}

}  // namespace engine
