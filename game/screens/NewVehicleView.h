#pragma once
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/RewardDatabase.h"
#include "game/screens/ImageWobble.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// After the coin burst of an unlock level: the new vehicle's picture, pulsing, and continue.
class NewVehicleView : public OstraModules::UI::UIView {
public:
    engine::Ref<engine::Image> previewImage;
    engine::Ref<engine::Text> titleText;  ///< may be absent; the unlockable's title
    float imageWobbleDuration = 1.0f;  ///< seconds per pulse
    float imageWobbleScale = 1.1f;     ///< scale factor at a pulse's peak
    engine::AnimationCurve imageWobbleCurve;
    engine::Ref<engine::Button> continueButton;

    void Awake() override;
    void loadNextUnlockable();
    void loadReward(const LevelUnlockable& unlockable);
    void continuePressed();
    bool Continued() const { return continued_; }
    const ImageWobble& wobble() const { return wobble_; }

private:
    ImageWobble wobble_;
    bool continued_ = false;
};

}  // namespace kitrace
