#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// Stands in for a store or web page the kit would open (assets/screens/Nimbly/WebPageView):
/// a popup that names the address. Nothing leaves the machine. One at a time.
class WebPageView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kScreen = "screens/Nimbly/WebPageView";

    engine::Ref<engine::Text> addressText;
    engine::Ref<engine::Button> okButton;

    static WebPageView* Show(const std::string& url);
    static WebPageView* Current() { return current_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void Close();
    const std::string& url() const { return url_; }

private:
    static inline engine::Ref<WebPageView> current_;
    std::string url_;
};

}  // namespace kitrace
