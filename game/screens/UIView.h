#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"

namespace OstraModules::UI {

/// A full-screen panel: the component on the root of a screen template. Opened by class
/// through UIViewController::ShowView, faded in and out through its canvas group, destroyed
/// when its fade-out ends.
class UIView : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }

    /// The screen's opacity and input state; the canvas group of the same object.
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Awake() override;
    /// Fades the screen in over animationTime seconds.
    virtual void showView(float animationTime);
    /// Fades the screen out over animationTime seconds, then destroys it.
    virtual void closeView(float animationTime);
    /// Input follows `show` at once; the alpha tweens from 0 to 1 (or 1 to 0); hiding ends
    /// by destroying the screen's object.
    virtual engine::Task showCanvasCr(bool show, float animationTime);

protected:
    UIView() = default;  // screens are subclasses (DummyView for those without code)
};

}  // namespace OstraModules::UI
