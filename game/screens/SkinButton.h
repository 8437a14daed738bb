#pragma once
#include "game/progression/CharacterStub.h"
#include "game/screens/ShopButton.h"

namespace kitrace {

/// A character of the shop grid: its icon, dimmed while its coin price is out of reach.
class SkinButton : public ShopButton {
public:
    CharacterStub characterStub;

    void initialize(const std::string& placement, ShopView* shop, const CharacterStub& entry, bool selected);
    void Refresh() override;

    bool EntryAvailable() const override { return characterStub.isAvailable(); }
    UnlockType EntryUnlockType() const override { return characterStub.unlockType; }
    int EntryPrice() const override { return characterStub.price; }
    std::string EntryVideoId() const override { return characterStub.videoId(); }
    std::string EntryKey() const override { return characterStub.name(); }

protected:
    void AddToUnlocked() override;
    void WearEntry() override;
    const char* BoughtEventPrefix() const override { return "skinBought:"; }
    bool TagsHidden() const override { return characterStub.isAvailable() || characterStub.isOneTimeOffer(); }
};

}  // namespace kitrace
