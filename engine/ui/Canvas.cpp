#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Canvas, Component) {
    b.Field("referenceResolution", &Canvas::referenceResolution).Range(1, 100000)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight).Range(0, 1)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::Existing() { return Registry(); }

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
