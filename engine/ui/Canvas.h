#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

/// Root of a screen: covers the whole screen and scales its content from a reference
/// resolution, so a screen authored at 1080x1920 keeps its proportions on any phone.
/// Canvases draw in sortingOrder, then in creation order: a screen opened later is on top.
class Canvas : public Component {
public:
    bool WantsFrameHooks() const override { return false; }
    void Awake() override;

    Vector2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height, between blends the two (in log space).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    /// Canvas units → screen pixels, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }

    /// The scale for a screen size (the layout maths).
    static float ScaleFor(Vector2 screenSize, Vector2 reference, float match);
    void SetScaleFactor(float s) { scaleFactor_ = s; }

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
