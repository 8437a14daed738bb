#pragma once
#include "game/progression/ColorStub.h"
#include "game/screens/ShopButton.h"

namespace kitrace {

/// A colour of the shop grid: a swatch of the main colour with the clothes colour beside it.
class ColorButton : public ShopButton {
public:
    engine::Ref<engine::Image> secondaryImage;  ///< may be absent
    ColorStub colorStub;

    void Initialize(const std::string& placement, ShopView* shop, const ColorStub& entry, bool selected);

    bool EntryAvailable() const override { return colorStub.isAvailable(); }
    /// Every colour that is neither owned nor a coin item unlocks by video.
    UnlockType EntryUnlockType() const override {
        return colorStub.unlockType == UnlockType::CoinShop ? UnlockType::CoinShop : UnlockType::VideoShop;
    }
    int EntryPrice() const override { return colorStub.price; }
    std::string EntryVideoId() const override { return colorStub.videoId(); }
    std::string EntryKey() const override { return colorStub.id; }

protected:
    void AddToUnlocked() override;
    void WearEntry() override;
    const char* BoughtEventPrefix() const override { return "colorBought:"; }
};

}  // namespace kitrace
