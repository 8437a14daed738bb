#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// The coin balance label shared by the start screens, the win screen and the shop; its coin
/// icon is where flying coins land.
class CoinBar : public engine::Component {
public:
    bool WantsFrameHooks() const override { return false; }
    static constexpr float kPulseSeconds = 0.15f;  ///< one pulse of the icon when a coin lands
    static constexpr float kPulseScale = 1.25f;

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Image> coinImage;

    void Awake() override;
    /// The label shows the saved balance.
    void updateCoins();
    /// World position of the coin icon.
    engine::Vector3 getPivot() const;
    /// A short swell of the icon: a coin arrived.
    void Pulse();

private:
    engine::Task PulseCr();
    engine::TaskHandle pulse_;
};

}  // namespace kitrace
