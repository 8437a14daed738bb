#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/screens/ProgressBar.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The race screen: the level's progress bar with a marker per racer, and Retry (an exit that
/// leaves the tournament in a tournament round).
class LevelView : public OstraModules::UI::UIView {
public:
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::Button> exitButton;
    engine::Ref<ProgressBar> progressBar;

    void Awake() override;
    /// Through the interstitial gate; the first press switches the buttons off.
    void RetryButtonClicked();
    void ExitButtonClicked();

private:
    bool pressed_ = false;
};

}  // namespace kitrace
