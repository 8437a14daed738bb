#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/AdState.h"
#include "game/screens/CharacterPreviewCameraSetup.h"
#include "game/screens/CoinBar.h"
#include "game/screens/ShopButton.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The shop over the waiting racer: a tab of characters and a tab of colours, each a scrolling
/// grid of item buttons; the choice is worn at once, and the racer as it now looks turns live
/// above the panel. A video grants extra coins. Closing gives the opponents fresh colours and
/// brings the start screen back.
class ShopView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kExtraCoinsPlacement = "SHOP_EXTRA_COINS";
    static constexpr int kExtraCoins = 500;

    engine::Ref<engine::RectTransform> buttonContainer;
    engine::Ref<engine::ScrollRect> buttonScrollRect;
    engine::TemplateRef skinButtonTemplate;
    engine::TemplateRef colorButtonTemplate;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> skinsTabButton;
    engine::Ref<engine::Button> colorTabButton;
    engine::Ref<engine::Button> comingSoonButton;  ///< no action; only its tint follows the tabs
    engine::Color selectedTabColor{1, 1, 1, 1};
    engine::Color unselectedTabColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<WatchVideoButton> extraCoinsVideoButton;
    engine::Ref<CoinBar> coinbar;
    engine::TemplateRef characterPreviewCameraSetupTemplate;  ///< may be absent: no live racer
    engine::Ref<engine::RawImage> racerImage;                 ///< shows the worn racer's rig
    engine::Ref<CharacterPreviewCameraSetup> characterPreviewCameraSetup;

    std::vector<engine::Ref<ShopButton>> shopButtons;
    AdState shopAdState = AdState::Initializing;
    engine::Ref<OstraModules::UI::UIView> startView;  ///< set by the opener
    engine::Ref<ShopButton> selectedShopButton;

    void Awake() override;
    void InitializeSkins();
    void InitializeColors();
    void ClearButtons();
    void RefreshButtons();
    void CloseShopView();
    void InitializeRewardedVideo() { shopAdState = AdState::Initializing; }
    void LoadRewardedVideo();
    bool RewardedVideoIsReady();
    void RewardExtraCoins();
    /// Brings the live racer up to the saved choice of character and colour.
    void ShowWornRacer();
    void OnDisable() override;

private:
    void TintTabs(engine::Button* selected);
    engine::Transform* Container();
    bool closing_ = false;
    std::string shownCharacter_, shownColor_;
};

}  // namespace kitrace
