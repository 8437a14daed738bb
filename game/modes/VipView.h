#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/UIView.h"

namespace kitrace {

class VipCharacterPresenter;

/// The VIP offer over the start screen: a "new challenger" banner flies through, then the
/// challenger's live portrait and the challenge sentence with the user's city grow in, with a
/// video button that starts the one-against-one race and, two seconds later, "no thanks".
class VipView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kPlacement = "VIP";
    static constexpr const char* kChallengeKey = "VipChallenge";  ///< "{0} ... {1}": name, city
    static constexpr float kBannerSlideSeconds = 0.2f;
    static constexpr float kBannerHoldSeconds = 1.0f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kNoThanksDelaySeconds = 2.0f;  ///< after the entrance has ended
    static constexpr float kBannerTravel = 1400.0f;       ///< canvas units the banner flies in from and out to

    engine::Ref<WatchVideoButton> playVideoButton;
    engine::Ref<engine::Text> challengeLocalizedText;
    engine::Ref<engine::Button> noThanksButton;
    engine::TemplateRef vipCharacterPresenterTemplate;
    engine::Ref<engine::RawImage> characterImage;
    engine::Ref<engine::SceneObject> newChallengerContainer;
    engine::Ref<engine::SceneObject> challengerContainer;
    engine::Ref<engine::SceneObject> characterImageContainer;
    engine::Ref<engine::CanvasGroup> playButtonCanvasGroup;
    engine::Ref<VipCharacterPresenter> vipCharacterPresenter;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Initialize();
    void NoThanksButtonPressed();
    bool EntranceDone() const { return entranceDone_; }
    bool LocationDone() const { return locationDone_; }
    /// The sentence once the city is known: the language's challenge text with the name and the city in yellow.
    static std::string ChallengeSentence(const std::string& name, const std::string& city);

private:
    engine::Task GetUserLocationCr();
    engine::Task fadeInNewChallenger();
    engine::Task ShowNoThanksAfter(float seconds);
    void SpawnVipCharacterPresenter();
    engine::AnimationCurve easeInOut_ = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    bool entranceDone_ = false;
    bool locationDone_ = false;
    std::string challengeSentence_;  ///< set once the lookup has answered
};

}  // namespace kitrace
