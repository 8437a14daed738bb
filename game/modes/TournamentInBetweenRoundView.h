#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The screen between rounds: announces the tournament (counting the field up) or the next
/// round, covers the game scene's reload with its band and starts the round in the new scene.
/// It outlives the reload and destroys itself once the round has started.
class TournamentInBetweenRoundView : public OstraModules::UI::UIView {
public:
    static constexpr float kBandFoldSeconds = 0.3f;  ///< band opening and closing
    static constexpr float kCountUpSeconds = 2.5f;   ///< first appearance only
    static constexpr float kReadyPauseSeconds = 0.3f;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kUnfoldSeconds = 1.0f;     ///< band growing to the full height
    static constexpr float kSceneSettleSeconds = 0.5f;
    static constexpr float kStartPauseSeconds = 0.3f;

    engine::Ref<engine::Image> readyBackgroundImage;  ///< the band behind the texts
    engine::Color backgroundColor{0, 0, 0, 1};         ///< the band's colour once it covers the screen
    engine::AnimationCurve fadeInCurve;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> playersRemainingText;
    engine::AnimationCurve countUpCurve;
    bool isFirstTime = false;

    void Awake() override;
    /// Sets isFirstTime and starts the sequence.
    void Initialize(bool initIsFirstTime);
    /// Where the sequence stands, for its watchers.
    bool ReloadAsked() const { return reloadAsked_; }
    bool RoundStarted() const { return roundStarted_; }

    /// "{0} players" / "{0} remaining players" with n.
    static std::string FigureText(int n, bool firstTime);

private:
    engine::Task AppearCr();
    engine::AnimationCurve easeInOut_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool reloadAsked_ = false;
    bool roundStarted_ = false;
};

}  // namespace kitrace
