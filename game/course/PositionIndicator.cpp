/*
 * Turns a racer's course z into a fraction and places the marker at that share of the bar's width.
 * initialize supplies the bar, racer and course range; until then Update returns early. Update
 * feeds setPosition, which gets the width from a cache in BarWidth.
 */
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
    // With startZ 10 and endZ 200, a racer at z 110 gives 0.5: endZ divides as a length and is not
    // a finishing coordinate.
    setPosition((trackedTransform->position().z - startZ) / endZ);
}

void PositionIndicator::setPosition(float pct) {
    currentProgress = std::clamp(pct, 0.0f, 1.0f);
    const float width = BarWidth();
    if (rectTransform) rectTransform->anchoredPosition = engine::Vector2(width * currentProgress, 0.0f);
}

float PositionIndicator::BarWidth() {
    engine::RectTransform* bar = parentRectTransform.Get();
    if (!bar) return 0.0f;
    const engine::UiSystem* ui = engine::UiSystem::Current();
    // The cached width holds only for the same bar and an unchanged screen shape; an empty
    // barWidthFor_ forces a fresh read.
    if (ui && bar == barWidthOf_.Get() && barWidthFor_ && *barWidthFor_ == ui->screenShape()) return barWidth_;
    barWidth_ = bar->rect().width;
    barWidthOf_ = bar;
    // A bar the layout skipped (inactive) has no width of its own yet: read it again next time.
    if (ui && bar->laidOut() && bar->sceneObject()->activeInHierarchy()) barWidthFor_ = ui->screenShape();
    else barWidthFor_.reset();
    return barWidth_;
}

}  // namespace kitrace

using kitrace::PositionIndicator;
ENGINE_COMPONENT(PositionIndicator, engine::Component) {
    b.Field("rectTransform", &PositionIndicator::rectTransform).Field("innerImage", &PositionIndicator::innerImage);
}
