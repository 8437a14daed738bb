#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/course/PositionIndicator.h"

namespace kitrace {

/// The race screen's bar: the level number, a mark at every boundary between two stages and a
/// sliding marker per racer in its colour, the user's drawn on top.
class ProgressBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kOpponentScale = 0.8f;

    engine::Ref<engine::Text> levelNumberText;
    engine::Ref<engine::RectTransform> checkpointContainer;
    engine::TemplateRef checkpointTemplate;
    engine::Ref<engine::RectTransform> positionIndicatorContainer;
    engine::TemplateRef positionIndicatorTemplate;  ///< a PositionIndicator
    std::vector<engine::Ref<engine::RectTransform>> checkpoints;
    std::vector<engine::Ref<PositionIndicator>> positionIndicators;

    void initialize(int currentLevelNumber, int numOfCheckpoints);
    /// With shape markers on (an accessibility choice) the user's marker is a star and each
    /// opponent's takes the next of kOpponentShapes, so racers differ by more than colour.
    PositionIndicator* addPositionIndicator(engine::Transform* trackedTransform, const engine::Color& color, float startZ,
                                            float endZ, bool isUser);
    static constexpr const char* kUserShape = "shape:star";
    static constexpr std::array<const char*, 5> kOpponentShapes = {"shape:circle", "shape:triangle", "shape:square",
                                                                   "shape:diamond", "shape:hexagon"};

private:
    int opponentMarkers_ = 0;
};

}  // namespace kitrace
