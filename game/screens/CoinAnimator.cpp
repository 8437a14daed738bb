/*
 * Runs coin bursts as coroutines. Both public calls start AnimateCoinsCr, which builds one
 * AnimateCoinCr task per coin and awaits them together before it runs the caller's callback. A
 * coin waits its turn, is instantiated under this object's parent, then moves and scales in two
 * parallel animations until it is destroyed. The coins share coinsInFlight, raised at take-off and
 * lowered on landing, when a vibration, a sound and onCoinLanded follow.
 */
#include "game/screens/CoinAnimator.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Vibration/VibrationController.h"

namespace kitrace {

using OstraModules::AnimationHelper;

void CoinAnimator::AnimateCoins(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback,
                                int coinsGroups) {
    StartTask(AnimateCoinsCr(startPos, endPos, std::move(callback), coinsGroups, kSubGroups));
}

void CoinAnimator::AnimateCoin(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback) {
    StartTask(AnimateCoinsCr(startPos, endPos, std::move(callback), 1, 1));
}

engine::Task CoinAnimator::AnimateCoinsCr(engine::Vector3 startPos, engine::Vector3 endPos, std::function<void()> callback,
                                          int coinsGroups, int coinSubGroups) {
    std::vector<engine::Task> coins;
    // Coins with the same i + j leave together. Two groups of three wait 0, 0.1, 0.2 and 0.1, 0.2,
    // 0.3 s, so the last one lands about 1.3 s after the start.
    for (int i = 0; i < coinsGroups; ++i)
        for (int j = 0; j < coinSubGroups; ++j)
            coins.push_back(AnimateCoinCr(kWaveSeconds * static_cast<float>(i + j), kFlightSeconds, startPos, endPos));
    engine::Task all = AnimationHelper::AnimateParallel(this, std::move(coins));
    co_await std::move(all);
    if (callback) callback();
}

engine::Task CoinAnimator::AnimateCoinCr(float waitTime, float duration, engine::Vector3 startPos, engine::Vector3 endPos) {
    co_await engine::WaitForSeconds(waitTime);
    // With no template the coin ends here, uncounted and silent, and the burst still goes on to
    // its callback.
    if (!coinTemplate) co_return;
    engine::SceneObject* coin = engine::Instantiate(coinTemplate, transform()->parent());
    engine::Transform* t = coin->transform();
    t->SetPosition(startPos);
    t->SetLocalScale(engine::Vector3(1, 1, 1));
    // Counted after the wait, so coins still waiting for their wave are not included.
    ++coinsInFlight;
    const engine::Vector3 move = endPos - startPos;
    // Perpendicular to the flight in the xy plane. A move of (300, 400) gives (-400, 300) with
    // length 500, so (-0.8, 0.6) as a unit; a random factor of 0.5 then makes it (-40, 30).
    engine::Vector3 side(-move.y, move.x, 0);
    const float length = std::sqrt(side.x * side.x + side.y * side.y);
    // Equal start and end points give length 0; side then stays zero instead of being divided by
    // it.
    if (length > 0) side = side * (1.0f / length);
    side = side * (engine::RandomStreams::Get("coins").Range(-1.0f, 1.0f) * kMaxSideways);
    engine::Ref<engine::SceneObject> held(coin);
    // An empty curve means no sideways share at all: up stays 0 and the coin flies straight.
    const engine::AnimationCurve* moveUp = moveUpCurve.keys.empty() ? nullptr : &moveUpCurve;
    std::vector<engine::Task> parts;
    parts.push_back(AnimationHelper::Animate(
        duration,
        [held, startPos, move, side, moveUp](float e) {
            if (!held) return;
            const float up = moveUp ? moveUp->Evaluate(e) : 0.0f;
            held->transform()->SetPosition(startPos + move * e + side * up);
        },
        moveCurve.keys.empty() ? nullptr : &moveCurve, 0.0f, 1.0f));
    parts.push_back(AnimationHelper::AnimateLocalScale(duration, t, engine::Vector3(1, 1, 1),
                                                       engine::Vector3(kEndScale, kEndScale, kEndScale),
                                                       scaleCurve.keys.empty() ? nullptr : &scaleCurve));
    engine::Task flight = AnimationHelper::AnimateParallel(this, std::move(parts));
    co_await std::move(flight);
    if (held) engine::Destroy(held.Get());
    --coinsInFlight;
    if (auto* haptics = OstraModules::GameFeedback::VibrationController::Instance.Get()) haptics->PlayVibration(engine::HapticTypes::LightImpact);
    OstraModules::GameFeedback::SoundController::Play(&OstraModules::GameFeedback::SoundDatabase::coin);
    // Comes last, so a listener reads coinsInFlight without this coin.
    if (onCoinLanded) onCoinLanded();
}

}  // namespace kitrace

using kitrace::CoinAnimator;
ENGINE_COMPONENT(CoinAnimator, engine::Component) {
    b.Field("coinTemplate", &CoinAnimator::coinTemplate)
        .Field("moveCurve", &CoinAnimator::moveCurve)
        .Field("moveUpCurve", &CoinAnimator::moveUpCurve)
        .Field("scaleCurve", &CoinAnimator::scaleCurve);
}
