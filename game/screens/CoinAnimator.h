#pragma once
#include <functional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"

namespace kitrace {

/// Flies a burst of coins from one screen point to another along random sideways arcs.
class CoinAnimator : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr int kSubGroups = 3;              ///< coins per group of a burst
    static constexpr float kWaveSeconds = 0.1f;       ///< between the starts of two waves
    static constexpr float kFlightSeconds = 1.0f;     ///< one coin's flight
    static constexpr float kMaxSideways = 100.0f;     ///< pixels of the widest arc
    static constexpr float kEndScale = 1.5f;

    engine::TemplateRef coinTemplate;  ///< one flying coin, a screen element
    engine::AnimationCurve moveCurve;
    engine::AnimationCurve moveUpCurve;  ///< share of the sideways arc along the flight
    engine::AnimationCurve scaleCurve;
    std::function<void()> onCoinLanded;  ///< after each coin, with its haptic pulse
    int coinsInFlight = 0;

    /// coinsGroups x 3 coins; callback once every coin has landed.
    void AnimateCoins(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback, int coinsGroups);
    void AnimateCoin(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback);

private:
    engine::Task AnimateCoinsCr(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback,
                                int coinsGroups, int coinSubGroups);
    engine::Task AnimateCoinCr(float waitTime, float duration, engine::Vector3 startPos, engine::Vector3 endPos);
};

}  // namespace kitrace
