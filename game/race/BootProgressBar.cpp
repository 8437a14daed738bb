/*
 * Hides the bar on Awake and runs one task that waits, then fades it in through SetAlpha.
 */
#include "game/race/BootProgressBar.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "game/modules/AnimationHelper.h"

namespace kitrace {

void BootProgressBar::Awake() {
    SetAlpha(0.0f);
    StartTask(Appear());
}

// Stopping in mid-fade leaves the alpha reached so far; only Awake starts the fade.
void BootProgressBar::OnDisable() { StopAllTasks(); }

engine::Task BootProgressBar::Appear() {
    co_await engine::WaitForSeconds(0.2);
    // Halfway through the fade, 0.3 s after Awake, alpha is about 0.5.
    std::function<void(float)> fade = [this](float v) { SetAlpha(engine::math::Lerp(0.0f, 1.0f, v)); };
    engine::Task appear = OstraModules::AnimationHelper::Animate(0.2f, std::move(fade), nullptr, 0.0f, 1.0f);
    co_await std::move(appear);  // a named task: g++ 12 may destroy co_await temporaries twice
}

void BootProgressBar::SetAlpha(float a) {
    alpha_ = a;
    if (progressBar) progressBar->alpha = a;
}

ENGINE_COMPONENT(BootProgressBar, engine::Component) { b.Field("progressBar", &BootProgressBar::progressBar); }

}  // namespace kitrace
