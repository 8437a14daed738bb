#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// The kit's message popup (assets/screens/Nimbly/PopupView): a message, an OK button, and
/// optionally a close button and a second (cancel) button. At most one is open: showing
/// another closes the first. Closing runs the popup's callback once; cancelling runs none.
class PopupView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kScreen = "screens/Nimbly/PopupView";

    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Button> okButton;
    engine::Ref<engine::Button> cancelButton;  ///< shown unless singleButton
    engine::Ref<engine::Button> closeButton;   ///< shown when asked for

    /// Opens the popup with `text`; `callback` runs when it closes through OK, its close
    /// button or Close(). A popup already open is closed first (its callback runs).
    static PopupView* Show(std::function<void()> callback, bool showCloseButton, const std::string& text, bool singleButton);
    /// Closes the open popup, if any.
    static void Close();
    static PopupView* Current() { return current_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    /// Closes this popup (not whichever is current) and runs its callback, once.
    void Dismiss();
    /// Closes this popup without its callback.
    void Cancel();

private:
    void Remove();
    static inline engine::Ref<PopupView> current_;
    std::function<void()> callback_;
};

}  // namespace kitrace
