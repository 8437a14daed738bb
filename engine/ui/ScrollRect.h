#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging moves `content` inside `viewport` (its direct parent), with
/// inertia after release and an elastic pull back when dragged past the ends.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< defaults to this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;       ///< seconds to settle back inside
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< velocity kept after one second
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    bool dragging() const { return dragging_; }

    /// 0 at the bottom (left), 1 at the top (right) of the content.
    float verticalNormalizedPosition();
    float horizontalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);
    void SetHorizontalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    /// Unity-style critically damped approach, used for the elastic return.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    RectTransform* View() const;
    UiRect ContentBounds(Vector2 anchoredPosition) const;  ///< in the viewport's space
    Vector2 CalculateOffset(Vector2 anchoredPosition) const;
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(int axis, float value);
    void SetContentPosition(Vector2 p);
    float UnitsPerPixel() const;

    Vector2 velocity_{0, 0};
    Vector2 pointerStart_{0, 0};
    Vector2 contentStart_{0, 0};
    Vector2 prevPosition_{0, 0};
    bool dragging_ = false;
};

}  // namespace engine
