/*
 * Fills the race bar: stage marks are spread over one container, and a sliding marker per tracked
 * racer goes into another. Both are made from templates and kept in lists on the component. Where
 * a template or container is unset, those marks or markers are left out and the rest still works.
 * A running count of opponents picks each one's shape.
 */
#include "game/screens/ProgressBar.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"

namespace kitrace {

// Marks are appended to the list and earlier ones stay, so this is meant to run once per bar. Zero
// checkpoints gives no marks.
void ProgressBar::initialize(int currentLevelNumber, int numOfCheckpoints) {
    if (levelNumberText) levelNumberText->text = std::to_string(currentLevelNumber);
    if (!checkpointTemplate || !checkpointContainer) return;
    // Three checkpoints stand at 1/4, 2/4 and 3/4, so no mark falls on either end of the bar.
    for (int i = 1; i <= numOfCheckpoints; ++i) {
        engine::SceneObject* mark = engine::Instantiate(checkpointTemplate, checkpointContainer->transform());
        auto* rt = mark->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        // Anchored at its share of the bar, so the marks divide it equally in any window.
        const float at = static_cast<float>(i) / static_cast<float>(numOfCheckpoints + 1);
        rt->SetAnchors({at, 0.5f}, {at, 0.5f});
        rt->anchoredPosition = {0, 0};
        checkpoints.emplace_back(rt);
    }
}

PositionIndicator* ProgressBar::addPositionIndicator(engine::Transform* trackedTransform, const engine::Color& color, float startZ,
                                                     float endZ, bool isUser) {
    if (!positionIndicatorTemplate || !positionIndicatorContainer) return nullptr;
    auto* marker = engine::Instantiate<PositionIndicator>(positionIndicatorTemplate, positionIndicatorContainer->transform());
    if (!marker) return nullptr;
    marker->initialize(positionIndicatorContainer.Get(), trackedTransform, color, startZ, endZ);
    if (OstraModules::Accessibility::AccessibilitySettings::ShapeMarkers() && marker->innerImage) {
        // The remainder wraps the list: the sixth opponent has index 5, and 5 % 5 = 0 gives the
        // circle again.
        const char* shape = isUser ? kUserShape : kOpponentShapes[static_cast<std::size_t>(opponentMarkers_) % kOpponentShapes.size()];
        marker->innerImage->sprite = engine::Sprite{shape};
        marker->innerImage->cornerRadius = 0;
    }
    // Counted after the shape is taken, so the first opponent uses index 0.
    if (!isUser) ++opponentMarkers_;
    if (!isUser) {
        engine::Transform* t = marker->transform();
        t->SetLocalScale(t->localScale() * kOpponentScale);
        t->SetSiblingIndex(0);  // behind the others: the user's marker stays on top
    }
    positionIndicators.emplace_back(marker);
    return marker;
}

}  // namespace kitrace

using kitrace::ProgressBar;
ENGINE_COMPONENT(ProgressBar, engine::Component) {
    b.Field("levelNumberText", &ProgressBar::levelNumberText)
        .Field("checkpointContainer", &ProgressBar::checkpointContainer)
        .Field("checkpointTemplate", &ProgressBar::checkpointTemplate)
        .Field("positionIndicatorContainer", &ProgressBar::positionIndicatorContainer)
        .Field("positionIndicatorTemplate", &ProgressBar::positionIndicatorTemplate);
}
