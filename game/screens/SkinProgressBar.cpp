#include "game/screens/SkinProgressBar.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modules/AnimationHelper.h"
#include "game/progression/CharacterDatabase.h"
#include "game/race/LevelBuilder.h"

namespace kitrace {

std::string SkinProgressBar::PercentText(float progress) {
    // Exact in double for every float, so a half is a true half; nearbyint rounds it to even.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double percent = std::nearbyint(static_cast<double>(progress) * 100.0);
    std::fesetround(saved);
    return std::to_string(static_cast<long long>(percent)) + "%";
}

void SkinProgressBar::initialize(float previousOfferProgress, float currentOfferProgress) {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const CharacterStub* offered = builder && builder->characterDatabase ? builder->characterDatabase->getOneTimeOfferToShow() : nullptr;
    if (!offered) {
        hide();
        return;
    }
    characterStub = *offered;
    for (engine::Image* picture : {progressBackground.Get(), progressInner.Get()})
        if (picture && offered->icon) picture->sprite = offered->icon;
    if (progressInner) {
        progressInner->color = offered->iconColor;
        progressInner->type = engine::Image::Type::Filled;
        progressInner->fillMethod = engine::Image::FillMethod::Vertical;
    }
    previousOneTimeOfferProgress = previousOfferProgress;
    currentOneTimeOfferProgress = currentOfferProgress;
    setProgress(previousOfferProgress);
    animateProgress();
}

void SkinProgressBar::setProgress(float progress) {
    if (progressInner) progressInner->fillAmount = std::clamp(fillCurve.keys.empty() ? progress : fillCurve.Evaluate(progress), 0.0f, 1.0f);
    if (percentageText) percentageText->text = PercentText(progress);
}

void SkinProgressBar::animateProgress() {
    StopAllTasks();
    StartTask(animateProgressCr(previousOneTimeOfferProgress, currentOneTimeOfferProgress));
}

engine::Task SkinProgressBar::animateProgressCr(float from, float to) {
    engine::Ref<SkinProgressBar> self(this);
    const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Task fill = OstraModules::AnimationHelper::Animate(
        kFillSeconds, [self, from, to](float t) { if (self) self->setProgress(from + (to - from) * t); }, &ease, 0.0f, 1.0f);
    co_await std::move(fill);
    // From a scale taken once, so a second run cannot start from a pulse's peak.
    if (!restingScale_) restingScale_ = transform()->localScale();
    const engine::Vector3 s = *restingScale_;
    engine::Task pulse = OstraModules::AnimationHelper::AnimateLocalScale(kPulseSeconds, transform(), s, s * kPulseScale, &wobbleCurve);
    co_await std::move(pulse);
}

void SkinProgressBar::hide() {
    StopAllTasks();
    if (canvasGroup) {
        canvasGroup->alpha = 0.0f;
        canvasGroup->interactable = false;
    }
}

}  // namespace kitrace

using kitrace::SkinProgressBar;
ENGINE_COMPONENT(SkinProgressBar, engine::Component) {
    b.Field("canvasGroup", &SkinProgressBar::canvasGroup)
        .Field("progressBackground", &SkinProgressBar::progressBackground)
        .Field("progressInner", &SkinProgressBar::progressInner)
        .Field("percentageText", &SkinProgressBar::percentageText)
        .Field("fillCurve", &SkinProgressBar::fillCurve)
        .Field("wobbleCurve", &SkinProgressBar::wobbleCurve);
}
