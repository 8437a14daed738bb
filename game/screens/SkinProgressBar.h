#pragma once
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Template.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/progression/CharacterStub.h"
#include "game/screens/CharacterPreviewCameraSetup.h"

namespace kitrace {

/// On the win screen: the character the next one-time offer gives away, live from a preview rig,
/// filled from the bottom up to the progress towards that offer (a split-colour material), with
/// a percentage. Counts up from the progress before this win to the progress after it, then
/// pulses once. The rig goes when the bar is hidden or disabled.
class SkinProgressBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kFillSeconds = 0.8f;
    static constexpr float kPulseSeconds = 0.6f;
    static constexpr float kPulseScale = 1.1f;

    static constexpr const char* kSplitProperty = "_SplitColorY";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::TemplateRef characterPreviewCameraSetupTemplate;
    engine::Ref<engine::RawImage> progressBackground;  ///< the picture behind (its shadow)
    engine::Ref<engine::RawImage> progressInner;       ///< the picture, split-colour: filled below the split
    engine::Ref<engine::Text> percentageText;
    engine::AnimationCurve fillCurve;    ///< progress -> split height; none: the progress itself
    engine::AnimationCurve wobbleCurve;  ///< shape of the closing pulse (returns to 0)
    engine::Ref<CharacterPreviewCameraSetup> characterPreviewCameraSetup;
    std::optional<CharacterStub> characterStub;
    float previousOneTimeOfferProgress = 0.0f;
    float currentOneTimeOfferProgress = 0.0f;

    /// Shows the next offer's character and animates previous -> current (each 0..1).
    void initialize(float previousOfferProgress, float currentOfferProgress);
    void setProgress(float progress);
    void animateProgress();
    void hide();
    void OnDisable() override;

    /// "{0}%" of p x 100 rounded to the nearest integer, an exact half to the even neighbour.
    static std::string PercentText(float progress);

private:
    engine::Task animateProgressCr(float from, float to);
    void DestroyRig();
    std::optional<engine::Vector3> restingScale_;
};

}  // namespace kitrace
