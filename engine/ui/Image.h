#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A coloured rectangle (optionally rounded, with a gradient and a soft shadow) or a sprite,
/// optionally filled only in part: horizontal, vertical or radial, by fillAmount.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    enum class Gradient { None, Vertical, Horizontal };

    Sprite sprite;
    float cornerRadius = 0;    ///< canvas units; clamped to half the shorter side
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;   ///< 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;
    Gradient gradient = Gradient::None;
    Color gradientColor{1, 1, 1, 1};  ///< colour at the top (vertical) or right (horizontal) end
    Color shadowColor{0, 0, 0, 0};    ///< a soft shadow under the shape; alpha 0 for none
    Vector2 shadowOffset{0, -10};     ///< canvas units
    float shadowSoftness = 24;        ///< canvas units of the shadow's fading edge
    Color outlineColor{0, 0, 0, 0};   ///< alpha 0 for none
    float outlineWidth = 0;           ///< canvas units

    void Paint(UiPainter& painter, float alpha) override;
    Vector2 PreferredSize() const override;
};

}  // namespace engine
