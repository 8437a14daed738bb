#pragma once
#include <optional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/core/Template.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/progression/CharacterStub.h"
#include "game/screens/CharacterPreviewCameraSetup.h"
#include "game/screens/ImageWobble.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// Over the win screen of an offer level: one character, turning live in a preview, free for a
/// rewarded video. "No thanks" shows after two seconds. Either way the offer counts as shown, so the next offer
/// level presents the next character.
class OneTimeOfferView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kPlacement = "ONE_TIME_OFFER";
    static constexpr float kNoThanksDelaySeconds = 2.0f;

    engine::Ref<engine::Text> titleText;
    engine::TemplateRef characterPreviewCameraSetupTemplate;
    engine::Ref<engine::RawImage> previewImage;  ///< shows the rig's render target
    float imageWobbleDuration = 1.0f;  ///< seconds per pulse
    float imageWobbleScale = 1.1f;     ///< scale factor at a pulse's peak
    engine::AnimationCurve imageWobbleCurve;
    engine::Ref<WatchVideoButton> claimVideoButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<CharacterPreviewCameraSetup> characterPreviewCameraSetup;
    std::optional<CharacterStub> characterStub;

    void Awake() override;
    void OnDisable() override;
    void loadNextOneTimeOffer();
    void loadOneTimeOffer(const CharacterStub& offered);
    void noThanksPressed();
    void claimOneTimeOffer();
    bool Closing() const { return closing_; }
    bool NoThanksShown() const { return noThanksButton && noThanksButton->sceneObject()->activeSelf(); }
    const ImageWobble& wobble() const { return wobble_; }

    /// The translation key of a title: upper case, every space an underscore.
    static std::string TitleKey(const std::string& title);

private:
    engine::Task ShowNoThanksAfter(float seconds);
    void DestroyRig();
    ImageWobble wobble_;
    bool closing_ = false;
};

}  // namespace kitrace
