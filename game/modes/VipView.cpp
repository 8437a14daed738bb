/*
 * Runs the VIP offer screen: a banner flies through, then the portrait, the sentence and the video
 * button appear. Awake leads to Initialize, which hides the parts and starts two independent
 * tasks, the location lookup and the entrance. Either may finish first, so the finished sentence
 * is kept in challengeSentence_ and written by both. The challenger comes from VipController, and
 * the portrait from a presenter stage that this view spawns and destroys. A paid-off video hands
 * over to VipController::startVipRace, while "no thanks" only closes the view.
 */
#include "game/modes/VipView.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modes/VipCharacterPresenter.h"
#include "game/modes/VipController.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Localization/LocalizationController.h"

namespace kitrace {

using OstraModules::AnimationHelper;

std::string VipView::ChallengeSentence(const std::string& name, const std::string& city) {
    const std::string pattern = OstraModules::Localization::LocalizationController::TextOr(
        kChallengeKey, "{0} from {1} challenges you to a race!");
    const std::string args[2] = {name, "<color=#ffff00>" + city + "</color>"};
    // One pass over the translation: what goes in is never read as a placeholder again.
    std::string sentence;
    // Anything other than {0} or {1} is copied character by character, so a stray brace or {2}
    // stays visible. A translation may swap the two placeholders or repeat one. A name that itself
    // contains {1} comes out unchanged.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && (pattern[i + 1] == '0' || pattern[i + 1] == '1') && pattern[i + 2] == '}') {
            sentence += args[pattern[i + 1] - '0'];
            // Two here and one from the loop step over the three characters of the placeholder.
            i += 2;
        } else {
            sentence += pattern[i];
        }
    }
    return sentence;
}

void VipView::Awake() {
    UIView::Awake();
    Initialize();
}

void VipView::Initialize() {
    if (noThanksButton) noThanksButton->onClick.AddListener([this] { NoThanksButtonPressed(); });
    // Alpha only hides the button; the two flags keep it from being pressed until the entrance has
    // ended.
    if (playButtonCanvasGroup) {
        playButtonCanvasGroup->alpha = 0.0f;
        playButtonCanvasGroup->interactable = false;
        playButtonCanvasGroup->blocksRaycasts = false;
    }
    if (noThanksButton) noThanksButton->sceneObject()->SetActive(false);
    if (challengerContainer) challengerContainer->SetActive(false);
    // Both tasks start after the hiding above, because the entrance is what switches these parts
    // on again.
    StartTask(GetUserLocationCr());
    StartTask(fadeInNewChallenger());
    if (playVideoButton)
        playVideoButton->Initialize(kPlacement, [] {
            // The controller is looked up when the video pays off, not captured here, so one that
            // has gone by then is simply skipped.
            if (VipController* vip = VipController::Instance.Get()) vip->startVipRace();
        }, nullptr);
    SpawnVipCharacterPresenter();
}

engine::Task VipView::GetUserLocationCr() {
    VipController* vip = VipController::Instance.Get();
    if (!vip) co_return;
    // A checked reference, since the controller may be destroyed while the lookup is awaited.
    engine::Ref<VipController> controller(vip);
    engine::Task lookUp = vip->GetUserLocation();
    co_await std::move(lookUp);
    // Set before the checks below, so it reports an answered lookup even when there is no text to
    // write to. Without a controller at the start it stays false.
    locationDone_ = true;
    if (!controller || !challengeLocalizedText) co_return;
    const std::string city = controller->userLocation && controller->userLocation->city ? *controller->userLocation->city : "";
    // Kept as well as shown, because the entrance has to write it again once the container is
    // active.
    challengeSentence_ = ChallengeSentence(controller->vipPlayerName(), city);
    challengeLocalizedText->text = challengeSentence_;
}

engine::Task VipView::fadeInNewChallenger() {
    if (newChallengerContainer) {
        engine::Transform* banner = newChallengerContainer->transform();
        const engine::Vector3 r = banner->right() * kBannerTravel;
        // The banner starts one travel to the right, slides to the local origin, holds, and leaves
        // one travel to the left: from a resting x of 0 that is 1400, 0, -1400 along an unrotated
        // right axis.
        const engine::Vector3 start = banner->localPosition() + r;
        banner->SetLocalPosition(start);
        engine::Task in = AnimationHelper::AnimateLocalPosition(kBannerSlideSeconds, banner, start, engine::Vector3(0, 0, 0), &easeInOut_);
        co_await std::move(in);
        co_await engine::WaitForSeconds(kBannerHoldSeconds);
        engine::Task out = AnimationHelper::AnimateLocalPosition(kBannerSlideSeconds, banner, banner->localPosition(),
                                                                 engine::Vector3(0, 0, 0) - r, &easeInOut_);
        co_await std::move(out);
    }
    if (challengerContainer) challengerContainer->SetActive(true);
    // The sentence's own key wakes with the container and writes the waiting words: an answer
    // that came during the banner goes back on top.
    if (challengeLocalizedText && !challengeSentence_.empty()) challengeLocalizedText->text = challengeSentence_;
    // The growth tasks are all started before any is awaited, so they overlap and the whole step
    // takes about 0.5 s, not three times that.
    std::vector<engine::TaskHandle> growing;
    const engine::Vector3 zero(0, 0, 0), one(1, 1, 1);
    if (challengeLocalizedText)
        growing.push_back(StartTask(AnimationHelper::AnimateLocalScale(kGrowSeconds, challengeLocalizedText->transform(), zero, one, &easeInOut_)));
    if (characterImageContainer)
        growing.push_back(StartTask(AnimationHelper::AnimateLocalScale(kGrowSeconds, characterImageContainer->transform(), zero, one, &easeInOut_)));
    if (playButtonCanvasGroup) {
        engine::Ref<engine::CanvasGroup> group = playButtonCanvasGroup;
        // A plain pointer into this view, so the animation must not outlive it; OnDisable stops
        // the tasks. The group is held by a checked reference instead.
        const engine::AnimationCurve* curve = &easeInOut_;
        growing.push_back(StartTask(AnimationHelper::Animate(
            kGrowSeconds, [group, curve](float t) { if (group) group->alpha = curve->Evaluate(t); }, nullptr, 0.0f, 1.0f)));
    }
    for (engine::TaskHandle h : growing) co_await h;
    // The button becomes pressable only after the fade, so a tap during the entrance cannot start
    // the video.
    if (playButtonCanvasGroup) {
        playButtonCanvasGroup->interactable = true;
        playButtonCanvasGroup->blocksRaycasts = true;
    }
    entranceDone_ = true;
    // With a banner the entrance takes 0.2 + 1.0 + 0.2 + 0.5 = 1.9 s, so "no thanks" shows about
    // 3.9 s after the start.
    StartTask(ShowNoThanksAfter(kNoThanksDelaySeconds));
}

engine::Task VipView::ShowNoThanksAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (noThanksButton) noThanksButton->sceneObject()->SetActive(true);
}

void VipView::SpawnVipCharacterPresenter() {
    VipController* vip = VipController::Instance.Get();
    if (!vipCharacterPresenterTemplate || !vip) return;
    // Far from the course, so neither camera sees the other's stage.
    engine::SceneObject* stage = engine::Instantiate(vipCharacterPresenterTemplate);
    if (stage) stage->transform()->SetPosition(engine::Vector3(-500, -500, -500));
    vipCharacterPresenter = stage ? stage->GetComponent<VipCharacterPresenter>() : nullptr;
    if (!vipCharacterPresenter) return;
    // These are the same stored values that the race cut later puts on the racer, so portrait and
    // opponent match. Without a listed colour the model is shown in white; without a model the
    // image is still connected to the stage camera.
    const engine::TemplateRef* model = vip->vipCharacter();  // the first read draws model and colour
    const engine::Color color = vip->vipColor().value_or(engine::Color(1, 1, 1, 1));
    if (model) vipCharacterPresenter->SetCharacter(*model, color);
    if (characterImage) vipCharacterPresenter->SetCharacterImage(*characterImage);
}

// Leaves the field as built; only the video path cuts it.
void VipView::NoThanksButtonPressed() { closeView(0.5f); }

void VipView::OnDisable() { StopAllTasks(); }

void VipView::OnDestroy() {
    // The stage is spawned without being attached to this view, so it has to be destroyed
    // explicitly.
    if (vipCharacterPresenter) engine::Destroy(vipCharacterPresenter->sceneObject());
}

}  // namespace kitrace

using kitrace::VipView;
ENGINE_COMPONENT(VipView, OstraModules::UI::UIView) {
    b.Field("playVideoButton", &VipView::playVideoButton)
        .Field("challengeLocalizedText", &VipView::challengeLocalizedText)
        .Field("noThanksButton", &VipView::noThanksButton)
        .Field("vipCharacterPresenterTemplate", &VipView::vipCharacterPresenterTemplate)
        .Field("characterImage", &VipView::characterImage)
        .Field("newChallengerContainer", &VipView::newChallengerContainer)
        .Field("challengerContainer", &VipView::challengerContainer)
        .Field("characterImageContainer", &VipView::characterImageContainer)
        .Field("playButtonCanvasGroup", &VipView::playButtonCanvasGroup);
}
