#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// The primary pointer as screen elements see it, in screen pixels (origin bottom-left).
struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};          ///< since the previous logic frame
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerPress;   ///< the object that took the press
    Ref<SceneObject> pointerDrag;    ///< the object that takes the drag
    Ref<SceneObject> hit;            ///< the topmost raycast target under the pointer
    /// Set by a handler that used the event, so it does not also count as a touch on the game.
    bool used = false;
};

// Screen elements that react to the pointer implement these; the event goes to the first
// enabled component that implements it on the hit object or its parents.
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

}  // namespace engine
