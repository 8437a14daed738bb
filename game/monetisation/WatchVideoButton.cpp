/*
 * Runs the button as a cycle: ResetButton puts it in its waiting state, CheckVideoState lets a
 * frame pass, and MakeButtonActive enables it and starts the effects. ButtonClicked goes back
 * through ResetButton before it requests the video, and of the two outcomes only failure starts
 * CheckVideoState again. ResetButton and MakeButtonActive both stop the running tasks, so new ones
 * have to be started after those calls.
 */
#include "game/monetisation/WatchVideoButton.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/modules/AnimationHelper.h"
#include "game/monetisation/InterstitialController.h"
#include "game/monetisation/NBRewardAd.h"
#include "game/monetisation/EventVideoLogger.h"
#include "game/publisher/NimblyAnalyticsManager.h"

namespace kitrace {

using OstraModules::AnimationHelper;

void WatchVideoButton::Initialize(const std::string& initPlacementName, std::function<void()> initSuccessCallback,
                                  std::function<void()> initFailedCallback) {
    placementName = initPlacementName;
    successCallback = std::move(initSuccessCallback);
    failedCallback = std::move(initFailedCallback);
    // The pose has to be saved before ResetButton runs, because ResetButton writes both values
    // back; saved later, the zero defaults would be applied instead.
    if (highlight) highLightStartPos = highlight->transform()->localPosition();
    restingAngles_ = EffectTarget()->localEulerAngles();
    ResetButton();
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoLoad(placementName);
    if (placementName != kOneTimeOfferPlacement) SendImpression();
    // Added once however often Initialize runs. The listener reads the members at the time of the
    // press, so a later Initialize changes the placement and callbacks without a new listener.
    if (button && !listening_) {
        button->onClick.AddListener([this] { ButtonClicked(); });
        listening_ = true;
    }
    StartTask(CheckVideoState());
}

void WatchVideoButton::ReInit() {
    ResetButton();
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoLoad(placementName);
    SendImpression();
    StartTask(CheckVideoState());
}

void WatchVideoButton::SendImpression() {
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "impression", placementName, false, "");
}

void WatchVideoButton::ResetButton() {
    // Comes first so that no sweep, wobble or pulse still running can write over the pose restored
    // below.
    StopAllTasks();
    if (highlight) highlight->transform()->SetLocalPosition(highLightStartPos);
    // A wobble or pulse stopped half-way would otherwise leave the button tilted or shrunk.
    EffectTarget()->SetLocalEulerAngles(restingAngles_);
    EffectTarget()->SetLocalScale(engine::Vector3(1, 1, 1));
    if (overlay) overlay->sceneObject()->SetActive(true);
    isButtonActive = false;
    if (button) button->SetInteractable(false);  // a second tap in the same frame finds it off; it shows greyed
    if (spinner) spinner->sceneObject()->SetActive(true);
}

engine::Task WatchVideoButton::CheckVideoState() {
    // The button does not wait for the kit to have a video: one frame, then pressable.
    while (true) {
        co_await engine::NextFrame();
        if (!isButtonActive) {
            MakeButtonActive();
            co_return;
        }
    }
}

void WatchVideoButton::MakeButtonActive() {
    // Without a placement the button stays in its waiting state, and CheckVideoState, having made
    // its one attempt, does not try again.
    if (placementName.empty()) return;
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoReady(placementName);
    isButtonActive = true;
    if (button) button->SetInteractable(true);
    if (overlay) overlay->sceneObject()->SetActive(false);
    // Also stops the CheckVideoState task that led here, and has to come before the effects are
    // started or it would stop them too.
    StopAllTasks();
    StartTask(showButtonHighlights());
    if (buttonBreatheCurve.keys.size() > 1) StartTask(BreatheCr());
    if (spinner) spinner->sceneObject()->SetActive(false);
}

void WatchVideoButton::ButtonClicked() {
    if (!isButtonActive) return;
    ResetButton();
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoClicked(placementName);
    NBRewardAd* ads = NBRewardAd::Instance();
    engine::Ref<WatchVideoButton> self(this);
    // The button may be gone (its screen closed) by the time the video ends: then nobody is told,
    // but the video still counts.
    ads->ShowRV(
        placementName,
        [self, placement = placementName] {
            // Uses the copied placement, not the member, so the entry can be written after the
            // button is gone.
            if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoCompleted(placement);
            if (!self) return;
            if (InterstitialController* pacing = InterstitialController::Instance.Get()) pacing->VideoWatched();
            if (self->successCallback) self->successCallback();
        },
        [self, placement = placementName] {
            if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoSkipped(placement);
            if (!self) return;
            if (InterstitialController* pacing = InterstitialController::Instance.Get()) pacing->VideoWatched();
            if (self->failedCallback) self->failedCallback();
            // Tested again because the owner's callback may itself have destroyed the button.
            if (self) self->StartTask(self->CheckVideoState());
        },
        true);
}

void WatchVideoButton::OnDisable() { StopAllTasks(); }

// Plays the effects in turn, so a round lasts about 2.7 s (1.5 sweep, 1.2 wobble), or 1.2 s with
// no highlight.
engine::Task WatchVideoButton::showButtonHighlights() {
    while (true) {
        if (highlight) {
            engine::Task sweep = RunHighlight();
            co_await std::move(sweep);
        }
        engine::Task wobble = WobbleCr();
        co_await std::move(wobble);
    }
}

// Mirrors the resting x: a highlight at x = -120 slides to 120, then jumps back to -120 for the
// next sweep. It is tested again after the wait because the image may have gone meanwhile.
engine::Task WatchVideoButton::RunHighlight() {
    engine::Transform* shine = highlight->transform();
    const engine::Vector3 p = shine->localPosition();
    engine::Task sweep = AnimationHelper::AnimateLocalPosition(kHighlightSeconds, shine, p, engine::Vector3(-p.x, p.y, p.z),
                                                               &highlightCurve_);
    co_await std::move(sweep);
    if (highlight) highlight->transform()->SetLocalPosition(p);
}

engine::Transform* WatchVideoButton::EffectTarget() const { return button ? button->transform() : transform(); }

engine::Task WatchVideoButton::WobbleCr() {
    engine::Transform* t = EffectTarget();
    const engine::Vector3 a = t->localEulerAngles();
    engine::Task wobble = AnimationHelper::AnimateLocalEulerAngles(
        kWobbleSeconds, t, a, a + engine::Vector3(0, 0, kWobbleDegrees),
        buttonWaveCurve.keys.empty() ? nullptr : &buttonWaveCurve);
    co_await std::move(wobble);
}

// With ends of 0 and 1 the curve's value is itself the scale: 0.95 draws the button at 95% of full
// size. It can run beside the wobble because that changes only the angles.
engine::Task WatchVideoButton::BreatheCr() {
    engine::Transform* t = EffectTarget();
    while (true) {
        engine::Task pulse = AnimationHelper::AnimateLocalScale(kBreatheSeconds, t, engine::Vector3(0, 0, 0),
                                                                engine::Vector3(1, 1, 1), &buttonBreatheCurve);
        co_await std::move(pulse);
    }
}

// The callbacks are not registered here; they come from Initialize, which also replaces the
// registered placementName.
ENGINE_COMPONENT(WatchVideoButton, engine::Component) {
    b.Field("button", &WatchVideoButton::button)
        .Field("spinner", &WatchVideoButton::spinner)
        .Field("overlay", &WatchVideoButton::overlay)
        .Field("highlight", &WatchVideoButton::highlight)
        .Field("buttonWaveCurve", &WatchVideoButton::buttonWaveCurve)
        .Field("buttonBreatheCurve", &WatchVideoButton::buttonBreatheCurve)
        .Field("placementName", &WatchVideoButton::placementName);
}

}  // namespace kitrace
