#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/UiSystem.h"

#include <optional>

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
    /// Fits again when the screen's shape changed since the last fit to a laid-out parent (a
    /// read of the parent's rectangle lays out every canvas, which a headless frame never needs).
    void LateUpdate() override;
    /// Places the content for its parent's current rectangle.
    void Fit();
    /// The content's scale for a parent of `size` canvas units.
    float ScaleFor(engine::Vector2 size) const;

private:
    std::optional<engine::UiSystem::ScreenShape> fittedFor_;  ///< the shape of the last fit to a laid-out parent
};

}  // namespace kitrace
