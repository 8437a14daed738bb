/*
 * Lays out the active top-level canvases one after another and appends their graphics to the
 * caller's list. Each canvas is centred and scaled on its screen area, then its tree is walked
 * from parent to child, because a child's rectangle depends on its parent's finished one. Group
 * alpha, raycast blocking and clipping travel down in a State passed by value, so what one branch
 * changes does not reach its siblings.
 */
#include "engine/ui/UiLayoutPass.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace engine {

// One Engine exists at a time, so every existing canvas is the engine's.
std::vector<Canvas*> UiLayoutPass::CanvasesInDrawOrder(const Engine&) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Existing()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        // The search starts at the parent because starting at the canvas itself would find that
        // canvas and skip it.
        const Transform* parent = c->transform()->parent();
        // A canvas inside another one is laid out as part of it.
        if (parent && parent->sceneObject()->GetComponentInParent<Canvas>()) continue;
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // Lower sorting orders come first and are drawn underneath; equal ones fall back to the
        // instance ID, which keeps the order the same from pass to pass.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return canvases;
}

void UiLayoutPass::Run(const Engine& engine) {
    for (Canvas* c : CanvasesInDrawOrder(engine)) LayoutCanvas(*c);
}

void UiLayoutPass::LayoutCanvas(Canvas& canvas) {
    const UiRect area = canvas.AreaOn(screen_);
    const float scale = Canvas::ScaleFor(area.size(), canvas.referenceResolution, canvas.matchWidthOrHeight, canvas.screenMatchMode);
    canvas.SetScaleFactor(scale);
    Transform* t = canvas.transform();
    // World units of a screen are its pixels: the canvas sits at its area's centre, scaled.
    const Vector3 centre(area.center().x, area.center().y, 0);
    if (t->position() != centre) t->SetPosition(centre);
    if (t->localScale() != Vector3(scale, scale, 1)) t->SetLocalScale(Vector3(scale, scale, 1));
    if (t->localRotation() != Quaternion(1, 0, 0, 0)) t->SetLocalRotation(Quaternion(1, 0, 0, 0));
    RectTransform* rt = canvas.GetComponent<RectTransform>();
    if (!rt) return;
    rt->pivot = {0.5f, 0.5f};
    // The root's size is in canvas units: an area 1080 pixels wide at scale 0.5 becomes 2160 units
    // wide.
    rt->ApplyAsRoot(area.size() / scale);
    State st;
    // A canvas inside a camera's band neither draws nor takes touches outside it.
    if (area.size() != screen_) st.clipped = true, st.clip = area;
    Visit(canvas.sceneObject(), rt->rect(), st, true);
}

void UiLayoutPass::LayoutSelf(SceneObject* o, RectTransform& rt, const UiRect& parentRect) {
    if (auto* sa = o->GetComponent<SafeArea>(); sa && sa->enabled()) {
        // The safe area is in screen pixels; the parent is the canvas-sized rectangle.
        sa->Apply(rt, safeArea_, screen_);
    }
    rt.Apply(parentRect);
    if (auto* fit = o->GetComponent<ContentSizeFitter>(); fit && fit->enabled())
        if (fit->Fit(rt)) rt.Apply(parentRect);
    if (auto* group = o->GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange(rt);
}

void UiLayoutPass::Visit(SceneObject* o, const UiRect& parentRect, State st, bool isRoot) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o->activeSelf() || o->IsDestroyed()) return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (rt && !isRoot) LayoutSelf(o, *rt, parentRect);
    if (rt) rt->CacheCorners();
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts afresh from its own values.
        if (g->ignoreParentGroups) st.alpha = g->alpha, st.blocks = g->blocksRaycasts;
        else st.alpha *= g->alpha, st.blocks = st.blocks && g->blocksRaycasts;
    }
    const Mask* mask = o->GetComponent<Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (!g->enabled()) continue;
        UiSystem::DrawItem item;
        item.graphic = g;
        item.alpha = st.alpha;
        item.raycast = g->raycastTarget && st.blocks;
        item.visible = !(mask && !mask->showMaskGraphic);
        item.clipped = st.clipped;
        item.clip = st.clip;
        out_.push_back(std::move(item));
    }
    // The clip is narrowed after this object's own graphics are listed, so a mask cuts its
    // descendants but not itself. Nested masks leave only the area they share.
    if (mask && rt) {
        const UiRect r = rt->worldRect();
        st.clip = st.clipped ? st.clip.Intersect(r) : r;
        st.clipped = true;
    }
    // An object without a RectTransform hands its parent's rectangle on to its children.
    const UiRect childParent = rt ? rt->rect() : parentRect;
    for (Transform* child : o->transform()->children()) Visit(child->sceneObject(), childParent, st, false);
}

}  // namespace engine
