#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace kitrace {

/// The tournament block of the win screen: the round number, and the figure of players counting
/// down to the next round's.
class TournamentWinViewPivot : public engine::Component {
public:
    static constexpr float kCountdownDelaySeconds = 0.5f;
    static constexpr float kCountdownSeconds = 0.8f;

    engine::Ref<engine::Text> roundTitle;
    engine::Ref<engine::Text> playersRemaining;

    bool WantsFrameHooks() const override { return false; }
    /// Called by the win screen in a tournament, after it showed this block.
    void Initialize();
    bool CountingDown() const { return countingDown_; }

private:
    engine::Task CountdownCr(int from);
    engine::AnimationCurve easeInOut_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool countingDown_ = false;
};

}  // namespace kitrace
