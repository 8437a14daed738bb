#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// The full-screen stand-in for an ad (assets/screens/Nimbly/InterstitialAd, VideoAd): a title,
/// the placement, a countdown and a close button. It ends once: when the countdown runs out,
/// when the viewer closes it, or when it is destroyed some other way (counted as closed).
class AdPlaceholder : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    engine::Ref<engine::Text> countdownText;  ///< authored with one "{0}" for the whole seconds left
    engine::Ref<engine::Text> placementText;  ///< authored with one "{0}" for the placement; may be absent
    engine::Ref<engine::Button> closeButton;
    float seconds = 3.0f;  ///< seconds the ad runs before it ends by itself

    void Awake() override;
    void OnDestroy() override;

    /// Starts the countdown. `finished(ranOut)` runs once: true when the countdown ran out,
    /// false when it was closed first. With leaveAfter >= 0 the viewer closes it after that
    /// many seconds (a configured cancel).
    void Run(const std::string& placement, std::function<void(bool ranOut)> finished, float leaveAfter = -1.0f);
    /// The close button: ends the ad early.
    void Close();
    /// Whole seconds left, as the countdown shows them.
    int SecondsLeft() const;

private:
    engine::Task CountdownCr(float leaveAfter);
    void ShowCountdown();
    void Finish(bool ranOut);

    std::function<void(bool)> finished_;
    float elapsed_ = 0.0f;
    std::string countdownFormat_;
};

}  // namespace kitrace
