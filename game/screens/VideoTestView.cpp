/*
 * Runs a screen for trying the rewarded video button, counting paid and unpaid outcomes. Awake
 * hands the button one callback for each outcome; the paid one updates the count and starts a
 * timed re-arm so the video can be watched again.
 */
#include "game/screens/VideoTestView.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Localization/LocalizedText.h"

#include <fmt/format.h>

#include "engine/core/Reflect.h"

namespace kitrace {

void VideoTestView::Awake() {
    UIView::Awake();
    // The format is read before ShowRewards replaces the label's text with a finished line.
    if (rewardsText) rewardsFormat_ = OstraModules::Localization::LocalizedText::FormatOf(rewardsText.Get());
    ShowRewards();
    if (closeButton) closeButton->onClick.AddListener([this] {
        if (canvasGroup) canvasGroup->interactable = false;
        closeView(0.0f);
    });
    if (watchVideoButton) {
        watchVideoButton->Initialize(
            kPlacement,
            [this] {
                ++rewards;
                ShowRewards();
                if (statusText) statusText->text = OstraModules::Localization::LocalizationController::TextOr("Paid", "PAID");
                // One reward per press: the button stays busy a moment, then offers the next.
                StartTask(ReArmCr());
            },
            [this] {
                ++failures;
                if (statusText) statusText->text = OstraModules::Localization::LocalizationController::TextOr("NotPaid", "NOT PAID");
            });
    }
}

// The button is tested again after the wait, as it may be gone by then.
engine::Task VideoTestView::ReArmCr() {
    co_await engine::WaitForSeconds(kReArmSeconds);
    if (watchVideoButton) watchVideoButton->ReInit();
}

// A format of "Rewards: {0}" with 3 rewards shows "Rewards: 3"; a malformed one makes fmt throw,
// and the bare "3" is shown instead.
void VideoTestView::ShowRewards() {
    if (!rewardsText) return;
    try {
        rewardsText->text = fmt::format(fmt::runtime(rewardsFormat_), rewards);
    } catch (const fmt::format_error&) {
        rewardsText->text = std::to_string(rewards);
    }
}

}  // namespace kitrace

using kitrace::VideoTestView;
ENGINE_COMPONENT(VideoTestView, OstraModules::UI::UIView) {
    b.Field("watchVideoButton", &VideoTestView::watchVideoButton)
        .Field("rewardsText", &VideoTestView::rewardsText)
        .Field("statusText", &VideoTestView::statusText)
        .Field("closeButton", &VideoTestView::closeButton);
}
