/*
 * Shows the saved coin count and gives flying coins a target and a landing effect. The label is
 * filled at Awake and after that changes when updateCoins is called, while Pulse runs separately
 * and touches the icon's scale alone.
 */
#include "game/screens/CoinBar.h"

#include "engine/core/Reflect.h"
#include "game/modules/AnimationHelper.h"
#include "game/progression/PersistableState.h"

namespace kitrace {

void CoinBar::Awake() { updateCoins(); }

void CoinBar::updateCoins() {
    const PersistableState* state = PersistableState::Instance();
    // Without a saved state the label reads 0.
    if (coinText) coinText->text = std::to_string(state ? state->coins : 0);
}

engine::Vector3 CoinBar::getPivot() const {
    return coinImage ? coinImage->transform()->position() : transform()->position();
}

void CoinBar::Pulse() {
    if (!coinImage) return;
    // A coin may land before the last pulse ends. Stopping that pulse keeps two tasks from writing
    // the same scale.
    StopTask(pulse_);
    pulse_ = StartTask(PulseCr());
}

engine::Task CoinBar::PulseCr() {
    engine::Transform* icon = coinImage->transform();
    const engine::Vector3 one(1, 1, 1), big(kPulseScale, kPulseScale, 1);
    // Half of 0.15 s up to 1.25, then half back to 1.
    engine::Task up = OstraModules::AnimationHelper::AnimateLocalScale(kPulseSeconds * 0.5f, icon, one, big);
    co_await std::move(up);
    engine::Task down = OstraModules::AnimationHelper::AnimateLocalScale(kPulseSeconds * 0.5f, icon, big, one);
    co_await std::move(down);
}

}  // namespace kitrace

using kitrace::CoinBar;
ENGINE_COMPONENT(CoinBar, engine::Component) {
    b.Field("coinText", &CoinBar::coinText).Field("coinImage", &CoinBar::coinImage);
}
