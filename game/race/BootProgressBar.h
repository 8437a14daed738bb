#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace kitrace {

/// Fades the boot screen's progress bar in: invisible for 0.2 s, then a 0.2 s linear fade.
class BootProgressBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    engine::Ref<engine::CanvasGroup> progressBar;

    void Awake() override;
    void OnDisable() override;
    /// The alpha last given to the bar's canvas group.
    float alpha() const { return alpha_; }

private:
    engine::Task Appear();
    void SetAlpha(float a);
    float alpha_ = 0.0f;
};

}  // namespace kitrace
