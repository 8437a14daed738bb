#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace kitrace {

/// Keeps a screen's content column readable in any window: on a screen at least as tall as the
/// design it stretches over its parent; on a wider one (a landscape window) it keeps the
/// design's proportions and shrinks to the parent's height; in a landscape window it stands at
/// `landscapeAnchorX`, so the scene stays visible beside it instead of under overlapping
/// controls, and in a portrait one it stands in the middle.
class ScreenFit : public engine::Component {
public:
    engine::Vector2 designSize{1080, 1920};  ///< canvas units of the portrait layout
    float landscapeAnchorX = 1.0f;            ///< 0 left edge, 0.5 centre, 1 right edge

    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
    /// Places the content for its parent's current rectangle.
    void Fit();
    /// The content's scale for a parent of `size` canvas units.
    float ScaleFor(engine::Vector2 size) const;
};

}  // namespace kitrace
