#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace kitrace {

/// The kit's rare-item popup (assets/screens/Nimbly/RarePopupView): OK runs the callback given
/// to Show, close does not. At most one copy exists: a second Show reuses it and replaces the
/// callback.
class RarePopupView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kScreen = "screens/Nimbly/RarePopupView";

    static inline engine::Ref<RarePopupView> instance;
    static inline engine::Ref<engine::RectTransform> s_popup;
    static inline std::function<void()> s_callback;

    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> closeButton;

    static RarePopupView* Show(std::function<void()> callback);

    void Awake() override;
    virtual void OnClose();
    virtual void OnOK();
    void OnDestroy() override;
};

}  // namespace kitrace
