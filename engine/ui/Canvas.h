#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Camera;

/// Where a canvas lays itself out: over the whole screen, or inside its camera's viewport (a
/// recording frame narrower than the window keeps every screen inside it).
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
/// How the canvas's scaler weighs the two sides of its area against the reference resolution.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  ///< blends the two by matchWidthOrHeight
    Expand,              ///< the smaller factor: the whole reference fits inside, the canvas grows the other way
    Shrink,              ///< the larger factor: the reference covers the area, the canvas shrinks the other way
};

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
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, between blends the two (in log space).
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// With ScreenSpaceCamera: the canvas covers this camera's viewport (the whole screen while
    /// the camera is missing or disabled).
    Ref<Camera> worldCamera;

    /// The pixels of a screen of `screenSize` the canvas covers (origin bottom-left).
    UiRect AreaOn(Vector2 screenSize) const;

    /// Canvas units → screen pixels, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }

    /// The scale for a screen size (the layout maths).
    static float ScaleFor(Vector2 screenSize, Vector2 reference, float match,
                          ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    void SetScaleFactor(float s) { scaleFactor_ = s; }

    /// Every canvas that exists (destroyed ones until they are freed), in creation order: the
    /// layout walks these instead of searching every component of the scene each frame.
    static const std::vector<Canvas*>& Existing();

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
