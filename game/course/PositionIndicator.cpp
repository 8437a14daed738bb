#include "game/course/PositionIndicator.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace kitrace {

void PositionIndicator::initialize(engine::RectTransform* initParentRectTransform, engine::Transform* initTrackedTransform,
                                   const engine::Color& color, float initStartZ, float initEndZ) {
    parentRectTransform = initParentRectTransform;
    trackedTransform = initTrackedTransform;
    startZ = initStartZ;
    endZ = initEndZ;
    if (innerImage) innerImage->color = color;
}

void PositionIndicator::Update() {
    if (!trackedTransform || endZ <= 0.0f) return;
    setPosition((trackedTransform->position().z - startZ) / endZ);
}

void PositionIndicator::setPosition(float pct) {
    currentProgress = std::clamp(pct, 0.0f, 1.0f);
    const float width = parentRectTransform ? parentRectTransform->rect().width : 0.0f;
    if (rectTransform) rectTransform->anchoredPosition = engine::Vector2(width * currentProgress, 0.0f);
}

}  // namespace kitrace

using kitrace::PositionIndicator;
ENGINE_COMPONENT(PositionIndicator, engine::Component) {
    b.Field("rectTransform", &PositionIndicator::rectTransform).Field("innerImage", &PositionIndicator::innerImage);
}
