/*
 * Runs one shop entry from setup through unlocking to being worn. Setup draws the tags and
 * outline, and Update keeps trying to enable the button until its conditions hold. A click on a
 * locked entry spends coins or plays a rewarded video, and an available entry is selected
 * directly. Video views are counted in the persistent state until they reach the price. The parent
 * shop holds the one selected button and the rewarded video that its buttons depend on.
 */
#include "game/screens/ShopButton.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/monetisation/InterstitialController.h"
#include "game/monetisation/NBRewardAd.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/monetisation/EventLogger.h"
#include "game/monetisation/EventVideoLogger.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/screens/CoinBar.h"
#include "game/screens/ShopView.h"

namespace kitrace {

namespace {
void Save() {
    if (auto* controller = PersistableStateController::Instance()) controller->Save();
}
}  // namespace

void ShopButton::SetShown(engine::RectTransform* tag, bool shown) {
    if (tag) tag->sceneObject()->SetActive(shown);
}

// Adds a click listener on each call, so it is meant to run once per button. The button starts
// inactive with its spinner on, and the last call enables it at once if nothing has to be waited
// for.
void ShopButton::Setup(const std::string& placement, ShopView* shop, bool selected) {
    placementName = placement;
    parentShopView = shop;
    if (TagsHidden()) {
        SetShown(priceTag.Get(), false);
        SetShown(videoTag.Get(), false);
    } else if (IsVideoItem()) {
        setVideoWatchCount();
        SetShown(priceTag.Get(), false);
    } else {
        if (priceText) priceText->text = std::to_string(EntryPrice());
        SetShown(videoTag.Get(), false);
    }
    if (selected) SetSelected();
    else SetUnselected();
    isButtonActive = false;
    ShowSpinner();
    Refresh();
    if (button) button->onClick.AddListener([this] { ButtonOnClick(); });
    // Colour items that unlock by video ask for the shop's video as well, or they would wait for it for good.
    if (!EntryAvailable() && IsVideoItem()) {
        if (parentShopView) parentShopView->LoadRewardedVideo();
        NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "impression", placementName, false, "");
    }
    MakeButtonActive();
}

void ShopButton::Update() {
    // Polls because a video can become ready at any later frame. While a video is playing the flag
    // keeps the button inactive.
    if (!isButtonActive && !waitingForVideo_) MakeButtonActive();
}

void ShopButton::MakeButtonActive() {
    if (waitingForVideo_) return;
    // Only a locked video entry depends on a ready video. Without a parent shop it counts as not
    // ready and the button stays inactive.
    if (!EntryAvailable() && IsVideoItem() && !(parentShopView && parentShopView->RewardedVideoIsReady())) return;
    isButtonActive = true;
    if (overlay) overlay->sceneObject()->SetActive(false);
    HideSpinner();
}

void ShopButton::ShowSpinner() {
    if (spinner) spinner->sceneObject()->SetActive(true);
}

void ShopButton::HideSpinner() {
    if (spinner) spinner->sceneObject()->SetActive(false);
}

// A missing state or an entry with no record yet counts as zero views.
int ShopButton::VideoWatchCount() const {
    const PersistableState* state = PersistableState::Instance();
    if (!state) return 0;
    const std::string id = EntryVideoId();
    for (const VideoView& v : state->shopVideoViews)
        if (v.videoId == id) return v.watchCount;
    return 0;
}

void ShopButton::setVideoWatchCount() {
    const int n = VideoWatchCount();
    // For video entries the price is a number of views. With a price of 3, two views show "2/3"
    // and the third hides the tag.
    if (n >= EntryPrice()) {
        SetShown(videoTag.Get(), false);
        return;
    }
    if (videoText) videoText->text = std::to_string(n) + "/" + std::to_string(EntryPrice());
}

void ShopButton::ShowRewardedVideo(std::function<void()> successCallback, std::function<void()> failedCallback) {
    // The callbacks can run after the button is gone, so they hold a checked reference and their
    // own copy of the placement. Logging and ad pacing need neither the button nor the shop and
    // therefore come before that check.
    engine::Ref<ShopButton> self(this);
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoClicked(placementName);
    NBRewardAd::Instance()->ShowRV(
        placementName,
        [self, successCallback, placement = placementName] {
            if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoCompleted(placement);
            if (InterstitialController* pacing = InterstitialController::Instance.Get()) pacing->VideoWatched();
            if (!self) return;  // the shop closed while the video played
            // Cleared before the callback and the refresh. The button itself is enabled by a later
            // Update, once the shop reports a ready video.
            self->waitingForVideo_ = false;
            if (successCallback) successCallback();
            if (self->parentShopView) self->parentShopView->RefreshButtons();
        },
        [self, failedCallback, placement = placementName] {
            if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoSkipped(placement);
            // A skipped video is reported to the pacing too, just like a completed one.
            if (InterstitialController* pacing = InterstitialController::Instance.Get()) pacing->VideoWatched();
            if (!self) return;
            // Nothing changes, and the next frame finds the button pressable again.
            self->waitingForVideo_ = false;
            if (failedCallback) failedCallback();
        },
        true);
}

// An available entry skips the switch and is only selected. A coin purchase leaves the switch by
// break and is selected as well, while the video case returns and leaves selection to
// IncrementVideoWatchCount.
void ShopButton::ButtonOnClick() {
    if (!isButtonActive) return;
    PersistableState* state = PersistableState::Instance();
    if (!EntryAvailable()) {
        switch (EntryUnlockType()) {
            case UnlockType::VideoShop:
                // Inactive until the video resolves, so a second tap cannot ask for a second video.
                isButtonActive = false;
                waitingForVideo_ = true;
                ShowSpinner();
                if (parentShopView) parentShopView->InitializeRewardedVideo();
                // These lambdas use this directly. ShowRewardedVideo calls them only after
                // checking that the button still exists.
                ShowRewardedVideo([this] { IncrementVideoWatchCount(); }, [this] {
                    if (parentShopView) parentShopView->LoadRewardedVideo();
                });
                return;
            case UnlockType::OneTimeOffer:
                // A locked entry of this type cannot be unlocked by a click here.
                return;
            case UnlockType::CoinShop:
                // Coins equal to the price are enough: 300 coins buy an entry at 300 and leave 0.
                if (!state || state->coins < EntryPrice()) return;
                SetShown(priceTag.Get(), false);
                state->coins -= EntryPrice();
                AddToUnlocked();
                // Saved after both the payment and the unlock, so the two are written together.
                Save();
                EventLogger::logCustomEvent(std::string(BoughtEventPrefix()) + EntryKey());
                if (parentShopView && parentShopView->coinbar) parentShopView->coinbar->updateCoins();
                break;
        }
    }
    SetSelected();
    if (parentShopView) parentShopView->RefreshButtons();
}

// Adds one view to the entry's record, creating it on the first view. At a price of 3, a stored
// count of 2 becomes 3, which unlocks and selects the entry.
void ShopButton::IncrementVideoWatchCount() {
    PersistableState* state = PersistableState::Instance();
    if (!state) return;
    const std::string id = EntryVideoId();
    auto it = std::find_if(state->shopVideoViews.begin(), state->shopVideoViews.end(),
                           [&](const VideoView& v) { return v.videoId == id; });
    int count = 1;
    if (it != state->shopVideoViews.end()) count = ++it->watchCount;
    else state->shopVideoViews.push_back({id, 1});
    if (count >= EntryPrice()) {
        AddToUnlocked();
        SetSelected();
    }
    EventLogger::logCustomEvent(fmt::format("ShopVideoShown:{}_{}", id, count));
    // Needed even when SetSelected has already saved, since a view below the price would otherwise
    // not be written here.
    Save();
    setVideoWatchCount();
    if (parentShopView) {
        // The video just watched is used up, so the shop is asked for the next one.
        parentShopView->InitializeRewardedVideo();
        parentShopView->LoadRewardedVideo();
    }
}

void ShopButton::SetSelected() {
    // The previous button is released first. Its SetUnselected clears the shop's reference, which
    // is then set to this button at the end.
    if (parentShopView && parentShopView->selectedShopButton && parentShopView->selectedShopButton.Get() != this)
        parentShopView->selectedShopButton->SetUnselected();
    if (outlineImage) outlineImage->color = selectedOutlineColor;
    isSelected = true;
    WearEntry();
    Save();
    if (parentShopView) parentShopView->selectedShopButton = engine::Ref<ShopButton>(this);
}

void ShopButton::SetUnselected() {
    if (outlineImage) outlineImage->color = defaultOutlineColor;
    isSelected = false;
    // Clears the shop's reference only if it points here, so resetting another button does not
    // lose the current selection.
    if (parentShopView && parentShopView->selectedShopButton.Get() == this) parentShopView->selectedShopButton = {};
}

void ShopButton::Refresh() {
    if (!backgroundImage) return;
    // Availability is tested first, so an unlocked video entry gets the unlocked colour. Locked
    // entries that are not video items get the coin colour.
    if (EntryAvailable()) backgroundImage->color = unlockedColor;
    else if (IsVideoItem()) backgroundImage->color = videoColor;
    else backgroundImage->color = coinsColor;
}

}  // namespace kitrace

using kitrace::ShopButton;
// Lists the fields the engine knows by name. The placement, the parent shop and the active flag
// are not among them, because Setup assigns those at run time.
ENGINE_COMPONENT(ShopButton, engine::Component) {
    b.Field("button", &ShopButton::button)
        .Field("spinner", &ShopButton::spinner)
        .Field("backgroundImage", &ShopButton::backgroundImage)
        .Field("overlay", &ShopButton::overlay)
        .Field("outlineImage", &ShopButton::outlineImage)
        .Field("itemImage", &ShopButton::itemImage)
        .Field("titleText", &ShopButton::titleText)
        .Field("priceTag", &ShopButton::priceTag)
        .Field("videoTag", &ShopButton::videoTag)
        .Field("priceText", &ShopButton::priceText)
        .Field("videoText", &ShopButton::videoText)
        .Field("defaultOutlineColor", &ShopButton::defaultOutlineColor)
        .Field("selectedOutlineColor", &ShopButton::selectedOutlineColor)
        .Field("unlockedColor", &ShopButton::unlockedColor)
        .Field("coinsColor", &ShopButton::coinsColor)
        .Field("videoColor", &ShopButton::videoColor);
}
