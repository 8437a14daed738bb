/*
 * Registers the fields shared by graphics, ensures on waking that a RectTransform exists, and
 * multiplies paint colours by the tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Graphic, Component) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Alpha takes all three factors: 0.8 with tint 0.5 and group alpha 0.5 gives 0.2.
Color Graphic::PaintColor(const Color& c, float alpha) const {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

}  // namespace engine
