#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class RectTransform;
class UiPainter;

/// Base of everything drawn on a canvas (Image, Text). A graphic that is a raycast target
/// catches the pointer over its rectangle, whether or not it is opaque.
class Graphic : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    /// Multiplied into color when painting; buttons use it for their press tint. Not authored.
    Color tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    /// Paints the graphic; `alpha` is the product of the canvas groups above it.
    virtual void Paint(UiPainter& painter, float alpha) = 0;
    /// Preferred size in canvas units for layout groups and size fitters (-1: none).
    virtual Vector2 PreferredSize() const { return {-1, -1}; }
    /// Colour with the tint and the group alpha applied.
    Color PaintColor(const Color& c, float alpha) const;
};

}  // namespace engine
