/*
 * Picks the children a layout group arranges, measures what size an element asks for and places
 * children at given spots. Place only writes the child's anchors, sizeDelta and anchoredPosition;
 * the Transform follows when RectTransform::Apply next runs on that child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(LayoutGroup, Component) {
    b.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        SceneObject* o = c->sceneObject();
        if (!o->activeSelf() || o->IsDestroyed()) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement has no say, so its ignoreLayout does not take the child out.
        if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& self, RectTransform& child, float x, float y, float w, float h) {
    (void)self;
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    // The anchor is the parent's top-left and y grows up there, hence the minus. A 100 by 40 child
    // at x 10, y 20 with a centred pivot gets (60, -40).
    child.anchoredPosition = {x + child.pivot.x * w, -(y + (1 - child.pivot.y) * h)};
}

Vector2 LayoutUtility::PreferredSize(const RectTransform& rt) {
    const SceneObject* o = rt.sceneObject();
    Vector2 size = rt.SizeInParent();
    // An enabled group wins over a graphic on the same object, which is then not asked.
    if (auto* g = o->GetComponent<LayoutGroup>(); g && g->enabled()) size = g->PreferredSize(rt);
    else if (auto* gr = o->GetComponent<Graphic>(); gr && gr->enabled()) {
        const Vector2 p = gr->PreferredSize();
        // A negative axis means no preference there, so the size from the anchors stays.
        if (p.x >= 0) size.x = p.x;
        if (p.y >= 0) size.y = p.y;
    }
    if (auto* le = o->GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

Vector2 LayoutUtility::FlexibleSize(const RectTransform& rt) {
    if (auto* le = rt.sceneObject()->GetComponent<LayoutElement>(); le && le->enabled())
        return {std::max(0.0f, le->flexibleWidth), std::max(0.0f, le->flexibleHeight)};
    return {0, 0};
}

}  // namespace engine
