#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace kitrace {

/// Decides when an interstitial may show and asks the kit for it. A gap of
/// TimeBetweenInterstitials separates an interstitial from the last one, from the start of play
/// and from any rewarded video; an A/B value can keep the first four levels free of them; with
/// the remote switch on, play itself is interrupted every interval. Whatever happens, each
/// caller's continuation runs exactly once. Lives for the whole run (boot scene).
class InterstitialController : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static inline engine::Ref<InterstitialController> Instance;
    static constexpr const char* kPlacement = "TorvikIV";
    static constexpr int kDelayedAdsLastLevelIndex = 3;  ///< with delayed ads, no interstitial up to this levelIndex

    float TimeBetweenInterstitials = 25.0f;  ///< seconds: the minimum gap, and the in-play interval
    double LatestVideoWatch = 0.0;           ///< game seconds the gap is measured from

    void Awake() override;

    /// A race started (and again after every in-play interstitial): the gap starts now; with
    /// in-play ads on, one is requested after TimeBetweenInterstitials.
    void StartInterstitialTimer();
    /// Cancels the pending in-play request (goal line, scene reload).
    void StopInterstitialTimer();
    /// A rewarded video ended, watched or not: the gap starts now.
    void VideoWatched();
    /// Shows an interstitial when one is due, then runs successCallback; when none is due it
    /// runs at once. A request while an ad is up waits for that ad and runs after it.
    void ShowInterstitial(std::function<void()> successCallback);

    /// A request at game time `now` comes too soon after LatestVideoWatch (strictly less than
    /// the gap; one exactly a gap later goes ahead).
    bool HeldBackAt(double now) const;
    static constexpr double kTimeTolerance = 1e-6;  ///< seconds; far below a frame, far above the rounding of summed frames

    bool AllowInPlayAds() const;
    bool HasDelayedAds() const;
    /// An ad was asked for and has not ended yet.
    bool IsShowing() const { return pendingRequest_ != 0; }
    bool TimerRunning() const { return timer_.IsRunning(); }

private:
    engine::Task ShowInterstitialInSeconds();
    void OnStatus(std::uint64_t request, int status);

    engine::TaskHandle timer_;
    std::uint64_t pendingRequest_ = 0;  ///< 0: none
    std::uint64_t lastRequest_ = 0;
    std::vector<std::function<void()>> continuations_;  ///< of the ad that is up, in request order
};

}  // namespace kitrace
