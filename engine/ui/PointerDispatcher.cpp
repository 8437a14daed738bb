#include "engine/ui/PointerDispatcher.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

/// The first enabled component implementing I on the object or its parents.
template <class I> Component* FindHandler(SceneObject* from, I** out) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->sceneObject()->components()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                *out = h;
                return c.get();
            }
        }
    }
    return nullptr;
}

/// The handler on exactly this object (events that follow the press go back to it).
template <class I> I* HandlerOn(SceneObject* o) {
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (!c->IsDestroyed() && c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c.get())) return h;
    return nullptr;
}

}  // namespace

float PointerDispatcher::DragThreshold(Vector2 screen) { return std::max(8.0f, std::min(screen.x, screen.y) * 0.012f); }

void PointerDispatcher::Reset() {
    e_ = PointerEventData{};
    pressed_ = false;
}

void PointerDispatcher::Process(UiSystem& ui) {
    usedFrame_ = false;
    const Vector2 pos = Input::mousePosition();
    e_.delta = pos - e_.position;
    e_.position = pos;
    if (Input::GetMouseButtonDown()) Down(ui, pos);
    else if (pressed_ && Input::GetMouseButton()) Held(ui, pos);
    if (Input::GetMouseButtonUp() && pressed_) Up(ui, pos);
}

void PointerDispatcher::Down(UiSystem& ui, Vector2 pos) {
    if (pressed_) Up(ui, pos);  // a lost release: close the old press first
    ui.Layout();  // screens opened since the last frame's layout can be hit
    SceneObject* hit = ui.Raycast(pos);
    e_ = PointerEventData{};
    e_.position = e_.pressPosition = pos;
    e_.hit = hit;
    e_.eligibleForClick = true;
    pressed_ = true;
    // A tap outside the focused text field ends its edit.
    if (InputField* f = ui.focusedField(); f && !(hit && hit->transform()->IsChildOf(f->transform()))) f->DeactivateInputField();
    IPointerDownHandler* down = nullptr;
    IPointerClickHandler* click = nullptr;
    IDragHandler* drag = nullptr;
    Component* downC = FindHandler(hit, &down);
    Component* clickC = FindHandler(hit, &click);
    Component* dragC = FindHandler(hit, &drag);
    e_.pointerPress = downC ? downC->sceneObject() : (clickC ? clickC->sceneObject() : nullptr);
    e_.pointerDrag = dragC ? dragC->sceneObject() : nullptr;
    // A decoration under the pointer keeps the touch off the game; a pointer-down handler
    // decides for itself (a control keeps it, a touch-to-start area passes it on).
    e_.used = hit != nullptr && !down;
    if (down) down->OnPointerDown(e_);
    usedFrame_ = e_.used;
}

void PointerDispatcher::Held(UiSystem& ui, Vector2 pos) {
    SceneObject* dragObj = e_.pointerDrag.Get();
    if (!dragObj) return;
    if (!e_.dragging) {
        const Vector2 moved = pos - e_.pressPosition;
        const float threshold = ui.DragThreshold();
        if (moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        e_.dragging = true;
        if (auto* begin = HandlerOn<IBeginDragHandler>(dragObj)) begin->OnBeginDrag(e_);
        // The drag belongs to another element (a scroll view under a button): cancel the press.
        if (e_.pointerPress.Get() != dragObj) {
            if (auto* up = HandlerOn<IPointerUpHandler>(e_.pointerPress.Get())) up->OnPointerUp(e_);
            e_.eligibleForClick = false;
            e_.pointerPress = nullptr;
        }
    }
    if (e_.delta != Vector2(0, 0))
        if (auto* drag = HandlerOn<IDragHandler>(e_.pointerDrag.Get())) drag->OnDrag(e_);
}

void PointerDispatcher::Up(UiSystem& ui, Vector2 pos) {
    ui.Layout();
    SceneObject* hit = ui.Raycast(pos);
    e_.hit = hit;
    SceneObject* press = e_.pointerPress.Get();
    if (auto* up = HandlerOn<IPointerUpHandler>(press)) up->OnPointerUp(e_);
    IPointerClickHandler* click = nullptr;
    Component* clickC = FindHandler(hit, &click);
    if (click && e_.eligibleForClick && press && clickC->sceneObject() == press) click->OnPointerClick(e_);
    if (e_.dragging)
        if (auto* end = HandlerOn<IEndDragHandler>(e_.pointerDrag.Get())) end->OnEndDrag(e_);
    e_.dragging = false;
    e_.pointerPress = nullptr;
    e_.pointerDrag = nullptr;
    e_.eligibleForClick = false;
    pressed_ = false;
}

}  // namespace engine
