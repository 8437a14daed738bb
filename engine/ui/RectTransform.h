#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/UiRect.h"

namespace engine {

class UiSystem;

/// Placement of a screen element inside its parent's rectangle, kept next to the object's
/// Transform. The anchors are fractions of the parent's rectangle; the pivot is the point of
/// this rectangle that sits at anchoredPosition from the anchors' reference point. Units are
/// canvas units (the 1080x1920 reference), world positions are screen pixels.
///
/// The layout writes the resulting local position into the Transform. Moving the Transform
/// directly (a tween of the world position) is picked up as a new anchoredPosition.
class RectTransform : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    /// This rectangle in its own space (origin at the pivot), as of the last layout.
    const UiRect& rect() const { Fresh(); return rect_; }
    /// The four corners in screen pixels (bottom-left, top-left, top-right, bottom-right).
    const std::array<Vector2, 4>& worldCorners() const { Fresh(); return corners_; }
    /// The size the anchors and sizeDelta give inside the parent's current rectangle (fresh,
    /// unlike rect(), which is as of the last layout).
    Vector2 SizeInParent() const;
    /// Whether a layout pass has placed this rectangle yet.
    bool laidOut() const { Fresh(); return laidOut_; }
    /// Bounding box of the corners in screen pixels.
    UiRect worldRect() const;
    /// True when the screen point lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    /// Screen point → this rectangle's local space (origin at the pivot).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // Helpers for code that builds or moves elements.
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    /// Stretches over the whole parent with no margins.
    void Stretch();
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    /// Computes rect and local position from the parent's rectangle (layout pass).
    void Apply(const UiRect& parentRect);
    /// Called after the Transform's world pose is final for this frame: caches the corners.
    void CacheCorners();
    /// Rect of a root element placed by its canvas: size in canvas units, no anchors.
    void ApplyAsRoot(Vector2 size);

    /// The point of a parent rectangle the anchors refer to, for a pivot (the layout maths).
    static Vector2 AnchorReference(const UiRect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot);
    static Vector2 SizeFor(const UiRect& parentRect, Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta);

    /// The screens system whose layout is behind the frame (it lays out only when read), or null.
    /// Every read of a laid-out value brings that layout up to date first.
    static void SetStaleLayout(UiSystem* ui) { staleLayout_ = ui; }
    static UiSystem* staleLayout() { return staleLayout_; }

private:
    void Fresh() const {
        if (staleLayout_) CatchUpLayout();
    }
    static void CatchUpLayout();
    static inline UiSystem* staleLayout_ = nullptr;

    UiRect rect_{-50, -50, 100, 100};
    std::array<Vector2, 4> corners_{};
    Vector2 lastWritten_{0, 0};  ///< the local x, y the layout last wrote into the Transform
    Vector2 lastAnchorRef_{0, 0};
    bool laidOut_ = false;
};

}  // namespace engine
