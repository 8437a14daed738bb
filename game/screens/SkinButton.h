#pragma once
#include "engine/core/Template.h"
#include "engine/ui/RawImage.h"
#include "game/progression/CharacterStub.h"
#include "game/screens/ShopButton.h"

namespace kitrace {

/// A character of the shop grid: a still picture of its model (drawn once from a small preview
/// rig; the icon where nothing draws), dimmed while its coin price is out of reach.
class SkinButton : public ShopButton {
public:
    CharacterStub characterStub;
    engine::TemplateRef portraitRigTemplate;      ///< may be absent: the icon only
    engine::Ref<engine::RawImage> portraitImage;  ///< may be absent

    void initialize(const std::string& placement, ShopView* shop, const CharacterStub& entry, bool selected);
    void Refresh() override;

    bool EntryAvailable() const override { return characterStub.isAvailable(); }
    UnlockType EntryUnlockType() const override { return characterStub.unlockType; }
    int EntryPrice() const override { return characterStub.price; }
    std::string EntryVideoId() const override { return characterStub.videoId(); }
    std::string EntryKey() const override { return characterStub.name(); }

    bool HasPortrait() const { return portraitImage && portraitImage->texture != nullptr; }

protected:
    void AddToUnlocked() override;
    void WearEntry() override;
    const char* BoughtEventPrefix() const override { return "skinBought:"; }
    bool TagsHidden() const override { return characterStub.isAvailable() || characterStub.isOneTimeOffer(); }

private:
    void DrawPortrait();
};

}  // namespace kitrace
