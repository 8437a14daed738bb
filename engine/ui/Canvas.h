#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

/// Root of a screen: covers the whole screen and scales its content from a reference
/// resolution, so a screen authored at 1080x1920 keeps its proportions on any phone.
/// Canvases draw in sortingOrder, then in creation order: a screen opened later is on top.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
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

    /// Every canvas that exists (destroyed ones until they are freed), in creation order: the
    /// layout walks these instead of searching every component of the scene each frame.
    static const std::vector<Canvas*>& Existing();

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
