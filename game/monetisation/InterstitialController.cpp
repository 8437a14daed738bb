#include "game/monetisation/InterstitialController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/progression/AbTestController.h"
#include "game/progression/PersistableState.h"
#include "game/publisher/NimblyAdManager.h"
#include "game/publisher/NimblyOnlineParam.h"
#include "game/publisher/NimblyUtils.h"
#include "game/race/GameController.h"

namespace kitrace {

namespace {
double Now() { return engine::Time::timeAsDouble; }

void PauseRacers(bool paused) {
    // The ad may end after the scene it paused was reloaded: then there is nobody to resume.
    if (GameController* game = GameController::Instance.Get()) game->PauseAllAI(paused);
}
}  // namespace

void InterstitialController::Awake() { Instance = this; }

bool InterstitialController::AllowInPlayAds() const { return NimblyUtils::On(kAllowInPlayAds); }

bool InterstitialController::HasDelayedAds() const {
    const AbTestController* abTests = AbTestController::Instance();
    return NimblyUtils::On(abTests ? abTests->GetAbTestValue(kHasDelayedAds) : std::string("off"));
}

void InterstitialController::StartInterstitialTimer() {
    StopTask(timer_);  // one in-play timer at a time: a second start must not leave two running
    timer_ = {};
    LatestVideoWatch = Now();
    if (AllowInPlayAds()) timer_ = StartTask(ShowInterstitialInSeconds());
    else LatestVideoWatch = Now() - TimeBetweenInterstitials;
}

void InterstitialController::StopInterstitialTimer() {
    StopTask(timer_);
    timer_ = {};
}

void InterstitialController::VideoWatched() { LatestVideoWatch = Now(); }

bool InterstitialController::HeldBackAt(double now) const {
    // Game time is a sum of frame steps, a hair off the exact seconds: the in-play timer's
    // request lands exactly one gap after its start and must not be held back by that hair.
    return now + kTimeTolerance < LatestVideoWatch + TimeBetweenInterstitials;
}

engine::Task InterstitialController::ShowInterstitialInSeconds() {
    co_await engine::WaitForSeconds(TimeBetweenInterstitials);
    timer_ = {};  // this task is over; the request below must not stop it from inside
    engine::Ref<InterstitialController> self(this);
    ShowInterstitial([self] {
        if (self) self->StartInterstitialTimer();
    });
}

void InterstitialController::ShowInterstitial(std::function<void()> successCallback) {
    StopInterstitialTimer();
    if (pendingRequest_ != 0) {
        // One request at a time: this one ends with the ad that is up.
        continuations_.push_back(std::move(successCallback));
        return;
    }
    const PersistableState* state = PersistableState::Instance();
    const int levelIndex = state ? state->levelIndex : 0;
    if (HeldBackAt(Now()) || (HasDelayedAds() && levelIndex <= kDelayedAdsLastLevelIndex)) {
        if (successCallback) successCallback();
        return;
    }
    PauseRacers(true);
    const std::uint64_t request = ++lastRequest_;
    pendingRequest_ = request;
    continuations_.push_back(std::move(successCallback));
    engine::Ref<InterstitialController> self(this);
    NimblyAdManager::Instance()->ShowInterstitial(
        [self, request](NimblyIntersitialStatus status) {
            if (InterstitialController* c = self.Get()) c->OnStatus(request, static_cast<int>(status));
        },
        kPlacement);
}

void InterstitialController::OnStatus(std::uint64_t request, int status) {
    const auto s = static_cast<NimblyIntersitialStatus>(status);
    if (!IsFinal(s)) return;
    // The first FAIL or CLOSE of the request that is up ends it; repeats and late reports of
    // earlier requests are dropped.
    if (request != pendingRequest_) return;
    pendingRequest_ = 0;
    auto continuations = std::move(continuations_);
    continuations_.clear();
    for (auto& run : continuations)
        if (run) run();
    LatestVideoWatch = Now();
    PauseRacers(false);
}

ENGINE_COMPONENT(InterstitialController, engine::Component) {
    b.Field("TimeBetweenInterstitials", &InterstitialController::TimeBetweenInterstitials);
}

}  // namespace kitrace
