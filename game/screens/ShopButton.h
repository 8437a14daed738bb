#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/UnlockType.h"
#include "game/screens/Spinner.h"

namespace kitrace {

class ShopView;

/// One item of the shop grid: owned, bought with coins, or unlocked by a number of rewarded
/// videos. The character and colour buttons say which entry they stand for; the rules of
/// buying, counting videos and wearing live here once for both.
class ShopButton : public engine::Component {
public:
    bool WantsFrameHooks() const override { return true; }
    static constexpr const char* kPlacement = "SHOP_REWARD";

    engine::Ref<engine::Button> button;
    engine::Ref<Spinner> spinner;              ///< may be absent
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> overlay;        ///< may be absent
    engine::Ref<engine::Image> outlineImage;
    engine::Ref<engine::Image> itemImage;      ///< the icon or the colour swatch
    engine::Ref<engine::Text> titleText;       ///< may be absent
    engine::Ref<engine::RectTransform> priceTag;
    engine::Ref<engine::RectTransform> videoTag;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> videoText;

    engine::Color defaultOutlineColor{1, 1, 1, 1};
    engine::Color selectedOutlineColor{1, 0, 0, 1};
    engine::Color unlockedColor{0, 0.7750714f, 1, 1};
    engine::Color coinsColor{0.5849056f, 0.4772322f, 0.3393556f, 1};
    engine::Color videoColor{0.9811321f, 0.7959067f, 0.2082592f, 1};
    engine::Color unaffordableTint{0.1f, 0.1f, 0.1f, 1};

    std::string placementName;
    ShopView* parentShopView = nullptr;
    bool isSelected = false;
    bool isButtonActive = false;

    void Update() override;
    /// Wires the button to the shop and shows the entry's tags, price or video count.
    void Setup(const std::string& placement, ShopView* shop, bool selected);
    void ButtonOnClick();
    /// Success of an item video: one more towards the price; owned and worn at the price.
    void IncrementVideoWatchCount();
    void setVideoWatchCount();
    /// Pressable again, unless a video item waits for the shop's video.
    void MakeButtonActive();
    void ShowSpinner();
    void HideSpinner();
    virtual void SetSelected();
    virtual void SetUnselected();
    virtual void Refresh();

    /// Completed videos saved for this item (0 when none).
    int VideoWatchCount() const;

    // What the entry is, answered by the character and colour buttons.
    virtual bool EntryAvailable() const = 0;
    virtual UnlockType EntryUnlockType() const = 0;
    virtual int EntryPrice() const = 0;
    virtual std::string EntryVideoId() const = 0;
    /// The character's name or the colour's id.
    virtual std::string EntryKey() const = 0;

protected:
    /// Adds the entry to the saved owned list (once).
    virtual void AddToUnlocked() = 0;
    /// Saves the entry as the worn one and dresses the user's racer.
    virtual void WearEntry() = 0;
    /// "skinBought:" or "colorBought:".
    virtual const char* BoughtEventPrefix() const = 0;
    virtual bool TagsHidden() const { return EntryAvailable(); }

    void ShowRewardedVideo(std::function<void()> successCallback, std::function<void()> failedCallback);
    bool IsVideoItem() const { return EntryUnlockType() == UnlockType::VideoShop; }
    static void SetShown(engine::RectTransform* tag, bool shown);

private:
    bool waitingForVideo_ = false;  ///< a video asked for by this button has not resolved yet
};

}  // namespace kitrace
