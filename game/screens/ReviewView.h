#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace kitrace {

/// The kit's popup asking for a review in the store (assets/screens/Nimbly/ReviewView). Both
/// buttons close it and run the close callback once; the review button first opens the store's
/// page. One copy at a time: a second Show reuses it.
class ReviewView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr const char* kScreen = "screens/Nimbly/ReviewView";

    static inline engine::Ref<engine::RectTransform> s_popup;
    static inline std::function<void()> closeCallback;

    engine::Ref<engine::Button> reviewButton;
    engine::Ref<engine::Button> cancelButton;

    static ReviewView* Show(std::function<void()> closeCallback);

    void Awake() override;
    void OnGoReivew();
    void OnCancel();
};

}  // namespace kitrace
