#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// A tester's screen, opened from the debug console: one rewarded-video button that counts
/// the rewards it paid and names the last outcome, the publisher's small buttons, and close.
class VideoTestView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kPlacement = "VIDEO_TEST";
    static constexpr float kReArmSeconds = 1.5f;  ///< after a reward, before the button offers another

    engine::Ref<WatchVideoButton> watchVideoButton;
    engine::Ref<engine::Text> rewardsText;  ///< authored with one "{0}" for the rewards paid
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Button> closeButton;
    int rewards = 0;
    int failures = 0;

    void Awake() override;

private:
    void ShowRewards();
    engine::Task ReArmCr();
    std::string rewardsFormat_;
};

}  // namespace kitrace
