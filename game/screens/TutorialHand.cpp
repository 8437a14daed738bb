/*
 * Loops a scripted hand gesture while separate fades show and hide it. StartShowingHand starts the
 * script task and the fade-in side by side; a press or StopShowingHand starts the fade-out, which
 * may pause and fade in again. The fades change the canvas group's alpha and leave the script task
 * alone, so the steps run on while the hand is transparent. handIsActive decides whether a
 * fade-out may be followed by a return.
 */
#include "game/screens/TutorialHand.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/modules/AnimationHelper.h"

namespace kitrace {

using OstraModules::AnimationHelper;

void TutorialHand::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    // Hidden until asked for; a screen may ask before this wakes (its own Awake runs first).
    if (canvasGroup && !handIsActive) canvasGroup->alpha = 0;
}

// handIsActive stays true after a press, so another press during the pause restarts the fade-out
// task and with it the whole wait.
void TutorialHand::Update() {
    if (handIsActive && hideHandOnPress && engine::Input::GetMouseButtonDown(0)) Disappear();
}

// May run before Awake, so it looks up the canvas group itself; with handIsActive set, a later
// Awake leaves the alpha alone.
void TutorialHand::StartShowingHand(bool shouldHideHandOnPress, float whenToShowHandAgain) {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    hideHandOnPress = shouldHideHandOnPress;
    whenToShowAgain = whenToShowHandAgain;
    handIsActive = true;
    // Two script tasks at once would both move the same hand.
    if (scriptTask_.IsRunning()) StopTask(scriptTask_);
    scriptTask_ = StartTask(Animate());
    appearTask = StartTask(Appear());
}

void TutorialHand::StopShowingHand() {
    // Cleared before the fade-out starts: DisappearCr reads it after fading and could otherwise
    // bring the hand back.
    handIsActive = false;
    Disappear();
}

void TutorialHand::Disappear() {
    if (disappearTask.IsRunning()) StopTask(disappearTask);
    disappearTask = StartTask(DisappearCr());
}

engine::Task TutorialHand::Appear() {
    if (!canvasGroup) co_return;
    // Starting from the current alpha avoids a jump: from 0.4, e = 0.5 gives 0.7 and e = 1 gives
    // 1.
    const float from = canvasGroup->alpha;
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    // Built before the wait: g++ 12 destroys temporaries of a co_await operand twice.
    engine::Task fade = AnimationHelper::Animate(
        kFadeSeconds, [group, from](float e) { if (group) group->alpha = from + (1 - from) * e; }, &easeInOut_, 0.0f, 1.0f);
    co_await std::move(fade);
}

engine::Task TutorialHand::DisappearCr() {
    // A fade-in still running would write the same alpha against this fade.
    if (appearTask.IsRunning()) StopTask(appearTask);
    appearTask = {};
    const engine::Ref<engine::CanvasGroup> group = canvasGroup;
    const float from = group ? group->alpha : 0.0f;
    if (group) {
        // Built before the wait: g++ 12 destroys temporaries of a co_await operand twice.
        engine::Task fade = AnimationHelper::Animate(
            kFadeSeconds, [group, from](float e) { if (group) group->alpha = from * (1 - e); }, &easeInOut_, 0.0f, 1.0f);
        co_await std::move(fade);
    }
    // With whenToShowAgain at 3 the fade-in starts about 3.2 seconds after the press: 0.2 of
    // fading, then the pause.
    if (handIsActive && whenToShowAgain > 0) {
        co_await engine::WaitForSeconds(whenToShowAgain);
        appearTask = StartTask(Appear());
    }
}

// The trigger is a copy because Animate stores the task before awaiting it, when a referenced
// temporary would be gone. Without an animator the step lasts one frame.
engine::Task TutorialHand::PlayState(std::string trigger, float playbackSpeed) {
    // A frame first, so the animator has switched to the state whose length is waited.
    if (animator) {
        animator->SetTrigger(trigger);
        animator->speed = playbackSpeed;
    }
    co_await engine::NextFrame();
    if (animator) co_await engine::WaitForSeconds(animator->GetCurrentStateLength(0));
}

engine::Task TutorialHand::Animate() {
    if (!handContainer) co_return;
    engine::Transform* hand = handContainer->transform();
    const engine::Vector3 restPosition = hand->localPosition();
    const engine::Quaternion restRotation = hand->localRotation();
    TutorialHandAnimationInfo info;  // the running step, a copy: the list may change meanwhile
    engine::Vector3 target;
    engine::Task step;
    while (!animationInfos.empty()) {
        for (std::size_t i = 0; i < animationInfos.size(); ++i) {
            info = animationInfos[i];
            switch (info.type) {
                case TutorialHandActionType::Press:
                    step = PlayState("Press", animator ? animator->speed : 1.0f);
                    co_await std::move(step);
                    break;
                case TutorialHandActionType::Release:
                    step = PlayState("Release", animator ? animator->speed : 1.0f);
                    co_await std::move(step);
                    break;
                case TutorialHandActionType::Wait: co_await engine::WaitForSeconds(info.duration); break;
                case TutorialHandActionType::CustomAnimation:
                    step = PlayState(info.triggerName, info.duration);
                    co_await std::move(step);
                    break;
                case TutorialHandActionType::Move:
                    // Offsets count from the resting place, not from the last step's end: at rest
                    // (10, 20), moves of (100, 0) and (0, 50) lead to (110, 20), then (10, 70).
                    target = restPosition + engine::Vector3(info.localPosition.x, info.localPosition.y, 0);
                    co_await AnimationHelper::AnimateLocalPosition(info.duration, hand, hand->localPosition(), target, &info.curve);
                    break;
                default: break;  // a step this build does not know
            }
            // hand is a plain pointer, so the container is checked before it is used again.
            if (!handContainer) co_return;
        }
        // Undoes the pass's moves, so the next pass begins in the resting pose.
        if (animator) animator->Rebind();
        hand->SetLocalPosition(restPosition);
        hand->SetLocalRotation(restRotation);
        ++passes_;
        // One frame per pass at least: a script of instant steps must not spin within a frame.
        co_await engine::NextFrame();
    }
}

}  // namespace kitrace

using kitrace::TutorialHand;
ENGINE_COMPONENT(TutorialHand, engine::Component) {
    b.Field("animator", &TutorialHand::animator)
        .Field("handContainer", &TutorialHand::handContainer)
        .Field("animationInfos", &TutorialHand::animationInfos)
        .Field("canvasGroup", &TutorialHand::canvasGroup);
}
