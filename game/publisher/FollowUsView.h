#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace kitrace {

/// The kit's follow-us popup (assets/screens/Nimbly/FollowUsView): a button to the studio's
/// page (opened as a WebPageView) and a close button. One at a time.
class FollowUsView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kScreen = "screens/Nimbly/FollowUsView";

    engine::Ref<engine::Button> followButton;
    engine::Ref<engine::Button> closeButton;

    static FollowUsView* Show();
    static FollowUsView* Current() { return current_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Close();

private:
    static inline engine::Ref<FollowUsView> current_;
};

}  // namespace kitrace
