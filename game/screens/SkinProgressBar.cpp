/*
 * Shows the character of the next one-time offer filling up, then pulses it. initialize builds the
 * preview rig, gives its one render texture to both pictures, sets the old progress and starts the
 * animation. The animation calls setProgress at each step, which moves the split height and the
 * percentage together. DestroyRig is the single place where the rig and the pictures' hold on its
 * texture end, reached from initialize, hide and OnDisable.
 */
#include "game/screens/SkinProgressBar.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/AnimationHelper.h"
#include "game/progression/CharacterDatabase.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

// Halves go to the even neighbour: 0.125 gives 12.5 and "12%", while 0.375 gives 37.5 and "38%".
std::string SkinProgressBar::PercentText(float progress) {
    // Exact in double for every float, so a half is a true half; nearbyint rounds it to even.
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is fixed for this one call and then
    // put back for the rest of the thread's arithmetic.
    std::fesetround(FE_TONEAREST);
    const double percent = std::nearbyint(static_cast<double>(progress) * 100.0);
    std::fesetround(saved);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

// With no offer to show, the bar hides itself. A previous rig is destroyed before the new one is
// made, so repeated calls do not pile up rigs.
void SkinProgressBar::initialize(float previousOfferProgress, float currentOfferProgress) {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const CharacterStub* offered = builder && builder->characterDatabase ? builder->characterDatabase->getOneTimeOfferToShow() : nullptr;
    if (!offered) {
        hide();
        return;
    }
    characterStub = *offered;
    DestroyRig();
    characterPreviewCameraSetup = CharacterPreviewCameraSetup::Create(characterPreviewCameraSetupTemplate, offered->character);
    if (characterPreviewCameraSetup) characterPreviewCameraSetup->DressInChosenColor();  // as the racer would wear it
    const auto target = characterPreviewCameraSetup ? characterPreviewCameraSetup->RenderTexture : nullptr;
    if (progressBackground) progressBackground->texture = target;
    if (progressInner) {
        progressInner->GetMaterial();  // its own split height, not the shared material's
        progressInner->texture = target;
    }
    previousOneTimeOfferProgress = previousOfferProgress;
    currentOneTimeOfferProgress = currentOfferProgress;
    // Sets the starting value at once, so the bar does not show a stale one before the first
    // animation step.
    setProgress(previousOfferProgress);
    animateProgress();
}

// The curve bends only the height of the split; the text uses the plain progress. If the curve
// gives 0.6 at 0.5, the split stands at 0.6 and the text reads "50%".
void SkinProgressBar::setProgress(float progress) {
    if (progressInner)
        progressInner->GetMaterial()->SetFloat(kSplitProperty, std::clamp(fillCurve.keys.empty() ? progress : fillCurve.Evaluate(progress), 0.0f, 1.0f));
    if (percentageText) percentageText->text = PercentText(progress);
}

// Stops a running fill first, since two of them would write different values to the same bar.
void SkinProgressBar::animateProgress() {
    StopAllTasks();
    StartTask(animateProgressCr(previousOneTimeOfferProgress, currentOneTimeOfferProgress));
}

engine::Task SkinProgressBar::animateProgressCr(float from, float to) {
    engine::Ref<SkinProgressBar> self(this);
    // The animation gets a pointer to this curve. As a local of the coroutine it lives in its
    // frame and stays valid across the co_await.
    const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Task fill = OstraModules::AnimationHelper::Animate(
        kFillSeconds, [self, from, to](float t) { if (self) self->setProgress(from + (to - from) * t); }, &ease, 0.0f, 1.0f);
    co_await std::move(fill);
    // From a scale taken once, so a second run cannot start from a pulse's peak.
    if (!restingScale_) restingScale_ = transform()->localScale();
    const engine::Vector3 s = *restingScale_;
    // From a resting scale of 1 the pulse reaches towards 1.1. The wobble curve has to end at 0
    // for the bar to come back to its resting size.
    engine::Task pulse = OstraModules::AnimationHelper::AnimateLocalScale(kPulseSeconds, transform(), s, s * kPulseScale, &wobbleCurve);
    co_await std::move(pulse);
}

// Can be called repeatedly: with no rig left it only clears the pictures' textures.
void SkinProgressBar::DestroyRig() {
    if (characterPreviewCameraSetup) engine::Destroy(characterPreviewCameraSetup->sceneObject());
    characterPreviewCameraSetup = {};
    for (engine::RawImage* picture : {progressBackground.Get(), progressInner.Get()})
        if (picture) picture->texture.reset();
}

void SkinProgressBar::OnDisable() { DestroyRig(); }

// The tasks stop first, so no later fill step writes to a bar whose rig is gone.
void SkinProgressBar::hide() {
    StopAllTasks();
    DestroyRig();
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->interactable = false;
    }
}

}  // namespace kitrace

using kitrace::SkinProgressBar;
ENGINE_COMPONENT(SkinProgressBar, engine::Component) {
    b.Field("canvasGroup", &SkinProgressBar::canvasGroup)
        .Field("characterPreviewCameraSetupTemplate", &SkinProgressBar::characterPreviewCameraSetupTemplate)
        .Field("progressBackground", &SkinProgressBar::progressBackground)
        .Field("progressInner", &SkinProgressBar::progressInner)
        .Field("percentageText", &SkinProgressBar::percentageText)
        .Field("fillCurve", &SkinProgressBar::fillCurve)
        .Field("wobbleCurve", &SkinProgressBar::wobbleCurve);
}
