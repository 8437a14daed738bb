#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <optional>

namespace kitrace {

/// One racer's marker on the race screen's progress bar: slides from the bar's left end at the
/// start to its right end at the goal, tinted in the racer's colour.
class PositionIndicator : public engine::Component {
public:
    // Editor-set parts of the marker.
    engine::Ref<engine::RectTransform> rectTransform;  ///< the marker's own rectangle
    engine::Ref<engine::Image> innerImage;             ///< tinted with the racer's colour

    // Set by initialize.
    engine::Ref<engine::RectTransform> parentRectTransform;  ///< the bar the marker slides along
    engine::Ref<engine::Transform> trackedTransform;         ///< the racer
    float startZ = 0.0f;  ///< course z of the start, units
    float endZ = 0.0f;    ///< course length used as the divisor, units; 0 keeps the marker still
    float currentProgress = 0.0f;  ///< last shown progress, 0..1

    void initialize(engine::RectTransform* initParentRectTransform, engine::Transform* initTrackedTransform,
                    const engine::Color& color, float initStartZ, float initEndZ);
    void Update() override;
    /// Clamps to [0, 1] and places the marker that far along the bar.
    void setPosition(float pct);

private:
    /// The bar's width as last read, and the screen's shape it was read for: reading the bar's
    /// rectangle lays out every canvas, so it is read again only when the screen changed.
    float barWidth_ = 0.0f;
    std::optional<engine::UiSystem::ScreenShape> barWidthFor_;
    engine::Ref<engine::RectTransform> barWidthOf_;
    float BarWidth();
};

}  // namespace kitrace
