#pragma once
#include <functional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/Spinner.h"

namespace kitrace {

/// The rewarded-video button of the screens: shows a spinner and a dimming overlay while it
/// cannot be pressed, draws attention (a sweeping shine, a wobble, an optional pulse) while it
/// can, requests the video through NBRewardAd and tells its owner how it went. The first press
/// disables it, so a double tap makes one request; it is pressable again only after a failure
/// (or when its owner re-initialises it).
class WatchVideoButton : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kOneTimeOfferPlacement = "ONE_TIME_OFFER";

    engine::Ref<engine::Button> button;
    engine::Ref<Spinner> spinner;           ///< may be absent
    engine::Ref<engine::Image> overlay;     ///< may be absent
    engine::Ref<engine::Image> highlight;   ///< may be absent
    engine::AnimationCurve buttonWaveCurve;     ///< shape of the wobble
    engine::AnimationCurve buttonBreatheCurve;  ///< the pulse runs only with more than one key
    std::string placementName;
    std::function<void()> successCallback;
    std::function<void()> failedCallback;   ///< may be absent
    bool isButtonActive = false;
    engine::Vector3 highLightStartPos{0, 0, 0};

    static constexpr float kHighlightSeconds = 1.5f;  ///< one sweep of the shine
    static constexpr float kWobbleSeconds = 1.2f;     ///< one wobble
    static constexpr float kWobbleDegrees = 5.0f;
    static constexpr float kBreatheSeconds = 5.0f;    ///< one pulse

    void Initialize(const std::string& initPlacementName, std::function<void()> initSuccessCallback,
                    std::function<void()> initFailedCallback);
    void ReInit();
    void ResetButton();
    void MakeButtonActive();
    void ButtonClicked();
    void OnDisable() override;

private:
    engine::Task CheckVideoState();
    engine::Task showButtonHighlights();
    engine::Task RunHighlight();
    engine::Task WobbleCr();
    engine::Task BreatheCr();
    void SendImpression();
    engine::Transform* EffectTarget() const;
    engine::Vector3 restingAngles_{0, 0, 0};
    bool listening_ = false;
    engine::AnimationCurve highlightCurve_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace kitrace
