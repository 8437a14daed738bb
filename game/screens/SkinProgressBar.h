#pragma once
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/CharacterStub.h"

namespace kitrace {

/// On the win screen: the character the next one-time offer gives away, filled from the bottom
/// up to the progress towards that offer, with a percentage. Counts up from the progress before
/// this win to the progress after it, then pulses once.
class SkinProgressBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kFillSeconds = 0.8f;
    static constexpr float kPulseSeconds = 0.6f;
    static constexpr float kPulseScale = 1.1f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> progressBackground;  ///< the picture, unfilled look
    engine::Ref<engine::Image> progressInner;       ///< the same picture, filled below the split
    engine::Ref<engine::Text> percentageText;
    engine::AnimationCurve fillCurve;    ///< progress -> split height; none: the progress itself
    engine::AnimationCurve wobbleCurve;  ///< shape of the closing pulse (returns to 0)
    std::optional<CharacterStub> characterStub;
    float previousOneTimeOfferProgress = 0.0f;
    float currentOneTimeOfferProgress = 0.0f;

    /// Shows the next offer's character and animates previous -> current (each 0..1).
    void initialize(float previousOfferProgress, float currentOfferProgress);
    void setProgress(float progress);
    void animateProgress();
    void hide();

    /// "{0}%" of p x 100 rounded to the nearest integer, an exact half to the even neighbour.
    static std::string PercentText(float progress);

private:
    engine::Task animateProgressCr(float from, float to);
    std::optional<engine::Vector3> restingScale_;
};

}  // namespace kitrace
