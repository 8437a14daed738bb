#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/TutorialHandAnimationInfos.h"

namespace kitrace {

/// An on-screen hand that shows a gesture: it fades in, plays its script of steps (press,
/// release, wait, move, a named animation) over and over, and fades out, on request or at the
/// player's first touch, optionally coming back after a pause.
class TutorialHand : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.2f;

    engine::Ref<engine::Animator> animator;             ///< press, release and custom animations
    engine::Ref<engine::RectTransform> handContainer;   ///< the hand; moved by Move steps
    std::vector<TutorialHandAnimationInfo> animationInfos;
    engine::Ref<engine::CanvasGroup> canvasGroup;       ///< found on the same object
    engine::TaskHandle appearTask;
    engine::TaskHandle disappearTask;
    float whenToShowAgain = 0.0f;  ///< seconds after a fade-out before it comes back; 0 or less: never
    bool handIsActive = false;
    bool hideHandOnPress = false;

    void Awake() override;
    void Update() override;

    void StartShowingHand(bool shouldHideHandOnPress, float whenToShowHandAgain);
    void StopShowingHand();
    void Disappear();
    /// Times the script ran through to its end (tests, the debug inspector).
    int passCount() const { return passes_; }

private:
    engine::Task Appear();
    engine::Task DisappearCr();
    engine::Task Animate();
    engine::Task PlayState(std::string trigger, float playbackSpeed);

    engine::AnimationCurve easeInOut_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::TaskHandle scriptTask_;
    int passes_ = 0;
};

}  // namespace kitrace
