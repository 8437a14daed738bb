/*
 * Keeps a registry of live canvases and supplies the two figures a layout needs: the pixel area a
 * canvas covers and the scale from its reference resolution to that area. Both calculations only
 * read their inputs; the resulting scale is stored separately through SetScaleFactor.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

ENGINE_ENUM(engine::CanvasRenderMode, {{engine::CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                       {engine::CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}})
ENGINE_ENUM(engine::ScreenMatchMode, {{engine::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                      {engine::ScreenMatchMode::Expand, "Expand"},
                                      {engine::ScreenMatchMode::Shrink, "Shrink"}})

namespace engine {

ENGINE_COMPONENT(Canvas, Component) {
    b.Field("referenceResolution", &Canvas::referenceResolution).Range(1, 100000)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera);
}

namespace {
// The function-local static is built on first use, so the list exists before the first canvas
// registers, whatever the order of static initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

// Erasing keeps the others in creation order, and no dangling pointer stays behind for code that
// walks Existing.
Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::Existing() { return Registry(); }

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
}

UiRect Canvas::AreaOn(Vector2 screen) const {
    const UiRect whole{0, 0, screen.x, screen.y};
    const Camera* camera = worldCamera.Get();
    // Without a usable camera the canvas falls back to the whole screen, so it still has an area
    // to lay out in.
    if (renderMode != CanvasRenderMode::ScreenSpaceCamera || !camera || !camera->isActiveAndEnabled()) return whole;
    const Rect& v = camera->rect;
    // The camera's rect holds fractions of the screen: x 0.25 and width 0.5 on 1000 pixels cover
    // 250 to 750. Intersecting cuts off parts outside the screen.
    return UiRect{v.x * screen.x, v.y * screen.y, v.width * screen.x, v.height * screen.y}.Intersect(whole);
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match, ScreenMatchMode mode) {
    // Guards the divisions and the logarithms below, which have no finite result for a zero side.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float w = screen.x / reference.x, h = screen.y / reference.y;
    switch (mode) {
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms treats doubling and halving as equal and opposite: factors 2 and 0.5 at
    // match 0.5 give 1, where a plain average would give 1.25.
    const float logW = std::log2(w), logH = std::log2(h);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
