#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/progression/RewardDatabase.h"
#include "game/screens/CharacterPreviewCameraSetup.h"
#include "game/screens/ImageWobble.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// After the coin burst of an unlock level: the new vehicle turning live with all its parts
/// (its icon where the unlockable names no model), pulsing, and continue.
class NewVehicleView : public OstraModules::UI::UIView {
public:
    engine::Ref<engine::Image> previewImage;          ///< the icon
    engine::TemplateRef characterPreviewCameraSetupTemplate;  ///< may be absent: the icon only
    engine::Ref<engine::RawImage> vehicleImage;       ///< may be absent; shows the rig's target
    engine::Ref<CharacterPreviewCameraSetup> characterPreviewCameraSetup;
    engine::Ref<engine::Text> titleText;  ///< may be absent; the unlockable's title
    float imageWobbleDuration = 1.0f;  ///< seconds per pulse
    float imageWobbleScale = 1.1f;     ///< scale factor at a pulse's peak
    engine::AnimationCurve imageWobbleCurve;
    engine::Ref<engine::Button> continueButton;

    void Awake() override;
    void loadNextUnlockable();
    void loadReward(const LevelUnlockable& unlockable);
    void continuePressed();
    void OnDisable() override;
    bool Continued() const { return continued_; }
    const ImageWobble& wobble() const { return wobble_; }

private:
    /// The live vehicle with a part in every slot; false when there is none to show.
    bool ShowVehicle(const LevelUnlockable& unlockable);
    void DestroyRig();
    ImageWobble wobble_;
    bool continued_ = false;
};

}  // namespace kitrace
