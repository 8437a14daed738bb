/*
 * Fades a screen in or out through its canvas group. Opening and closing both start showCanvasCr
 * as a task, which switches input first, then tweens the alpha and, when closing, destroys the
 * object.
 */
#include "game/screens/UIView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/modules/AnimationHelper.h"

namespace OstraModules::UI {

ENGINE_COMPONENT(UIView, engine::Component) {}

void UIView::Awake() {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) engine::Log::Error("UIView on \"{}\" has no CanvasGroup on its object", name());
}

void UIView::showView(float animationTime) { StartTask(showCanvasCr(true, animationTime)); }

void UIView::closeView(float animationTime) { StartTask(showCanvasCr(false, animationTime)); }

engine::Task UIView::showCanvasCr(bool show, float animationTime) {
    if (canvasGroup) {
        // Input goes off before the fade-out, so a screen on its way out takes no more clicks.
        canvasGroup->interactable = show;
        canvasGroup->blocksRaycasts = show;
    }
    // The tween takes a start and a change: 0 and 1 to show, 1 and -1 to hide, which ends at 0.
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    // A named local, not a temporary inside co_await: g++ 12 destroys such temporaries twice.
    engine::Task fade = AnimationHelper::Animate(
        animationTime, [group](float value) { if (group) group->alpha = value; }, nullptr, show ? 0.0f : 1.0f,
        show ? 1.0f : -1.0f);
    co_await std::move(fade);
    if (!show) engine::Destroy(sceneObject());
}

}  // namespace OstraModules::UI
