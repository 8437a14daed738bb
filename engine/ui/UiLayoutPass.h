#pragma once
#include <vector>

#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class RectTransform;

/// One layout pass over the canvases: top-down rectangles from anchors, size fitters and
/// layout groups on the way, world corners cached, and the graphics listed in draw order
/// with their group alpha, raycast state and clip rectangle.
class UiLayoutPass {
public:
    UiLayoutPass(Vector2 screenSize, UiRect safeArea, std::vector<UiSystem::DrawItem>& out)
        : screen_(screenSize), safeArea_(safeArea), out_(out) {}

    /// Every active top-level canvas of the engine, in draw order.
    void Run(const Engine& engine);
    /// The canvases in draw order (sorting order, then creation order).
    static std::vector<Canvas*> CanvasesInDrawOrder(const Engine& engine);

private:
    struct State {
        float alpha = 1;
        bool blocks = true;
        bool clipped = false;
        UiRect clip;
    };
    void LayoutCanvas(Canvas& canvas);
    void Visit(SceneObject* o, const UiRect& parentRect, State st, bool isRoot);
    void LayoutSelf(SceneObject* o, RectTransform& rt, const UiRect& parentRect);

    Vector2 screen_;
    UiRect safeArea_;
    std::vector<UiSystem::DrawItem>& out_;
};

}  // namespace engine
