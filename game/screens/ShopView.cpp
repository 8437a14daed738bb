/*
 * Fills the shop panel with one tab of item buttons at a time and keeps the coin display and the
 * live racer in step with the saved state. Opening a tab destroys the old buttons and builds new
 * ones from the database, and each button gets a pointer back to this view. RefreshButtons redraws
 * the buttons first and the racer after them. The video state is shared by the whole shop: it
 * moves from Initializing through Loading to Ready, and only InitializeRewardedVideo takes it
 * back. Closing shows the start screen again, which had only been hidden.
 */
#include "game/screens/ShopView.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/ColorDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/monetisation/EventVideoLogger.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/ColorButton.h"
#include "game/screens/SkinButton.h"

namespace kitrace {

// The characters tab is built before any listener is attached, so the shop opens on it without a
// press. Each widget is checked on its own; a missing one costs only its own function.
void ShopView::Awake() {
    UIView::Awake();
    InitializeSkins();
    if (skinsTabButton) skinsTabButton->onClick.AddListener([this] { InitializeSkins(); });
    if (colorTabButton) colorTabButton->onClick.AddListener([this] { InitializeColors(); });
    if (closeButton) closeButton->onClick.AddListener([this] { CloseShopView(); });
    if (extraCoinsVideoButton) extraCoinsVideoButton->Initialize(kExtraCoinsPlacement, [this] { RewardExtraCoins(); }, nullptr);
    if (coinbar) coinbar->updateCoins();
    ShowWornRacer();
}

// The rig is made on first need and then kept. A new character loads a new model into it, while a
// change of colour alone skips that and only dresses the model already there.
void ShopView::ShowWornRacer() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder || !builder->characterDatabase || !builder->colorDatabase || !characterPreviewCameraSetupTemplate) return;
    const CharacterStub* character = builder->characterDatabase->getPersistedChosenCharacter();
    const ColorStub* color = builder->colorDatabase->getPersistedChosenColor();
    if (!character || !color) return;
    // The rig has to be tested along with the names: OnDisable destroys it but leaves both names
    // as they were, so comparing names alone would leave a reopened shop without its racer.
    if (characterPreviewCameraSetup && character->name() == shownCharacter_ && color->id == shownColor_) return;
    if (!characterPreviewCameraSetup)
        characterPreviewCameraSetup = CharacterPreviewCameraSetup::Create(characterPreviewCameraSetupTemplate, character->character);
    else if (character->name() != shownCharacter_)
        characterPreviewCameraSetup->Initialize(character->character);
    if (!characterPreviewCameraSetup) return;
    // Runs after every branch above, so a newly loaded model gets the chosen colour too.
    characterPreviewCameraSetup->Dress(*color);
    shownCharacter_ = character->name();
    shownColor_ = color->id;
    if (racerImage) racerImage->texture = characterPreviewCameraSetup->RenderTexture;
}

// The rig is a scene object of its own and is destroyed here explicitly. Emptying the reference
// makes the next ShowWornRacer build a fresh one, and the image lets go of the rig's texture.
void ShopView::OnDisable() {
    if (characterPreviewCameraSetup) engine::Destroy(characterPreviewCameraSetup->sceneObject());
    characterPreviewCameraSetup = {};
    if (racerImage) racerImage->texture.reset();
}

engine::Transform* ShopView::Container() {
    return buttonContainer ? buttonContainer->transform() : transform();
}

// Null tabs are skipped, so passing nullptr matches none and gives every tab the unselected
// colour. ClearButtons relies on this.
void ShopView::TintTabs(engine::Button* selected) {
    for (engine::Button* tab : {skinsTabButton.Get(), colorTabButton.Get(), comingSoonButton.Get()})
        if (tab)
            if (auto* image = tab->sceneObject()->GetComponent<engine::Image>())
                image->color = tab == selected ? selectedTabColor : unselectedTabColor;
}

// The selected reference is dropped before the buttons are destroyed, so it does not outlive its
// button. The scroll position is reset so that a new tab does not inherit how far the old one was
// scrolled.
void ShopView::ClearButtons() {
    TintTabs(nullptr);
    selectedShopButton = {};
    for (auto& b : shopButtons)
        if (b) engine::Destroy(b->sceneObject());
    shopButtons.clear();
    if (buttonScrollRect) buttonScrollRect->SetVerticalNormalizedPosition(1.0f);
}

// The old buttons go before the checks, so a missing database or template leaves an empty tab and
// not the other tab's items.
void ShopView::InitializeSkins() {
    ClearButtons();
    TintTabs(skinsTabButton.Get());
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder || !builder->characterDatabase || !skinButtonTemplate) return;
    const PersistableState* state = PersistableState::Instance();
    const std::string current = state ? state->currentCharacter : std::string();
    const auto& stubs = builder->characterDatabase->characterStubs;
    for (std::size_t i = 0; i < stubs.size(); ++i) {
        const CharacterStub& entry = stubs[i];
        if (!entry.isVisible()) continue;
        auto* button = engine::Instantiate<SkinButton>(skinButtonTemplate, Container());
        // Every entry uses the same template, so the rest would fail in the same way and the loop
        // ends here.
        if (!button) {
            engine::Log::Error("ShopView: the character button template has no SkinButton on its root");
            return;
        }
        // With nothing saved, the first entry counts as worn. With "B" saved and entries A, B, C,
        // only index 1 is selected.
        const bool selected = (current.empty() && i == 0) || entry.name() == current;
        // Listed before it is set up: selecting it unselects the worn one of this tab.
        shopButtons.emplace_back(button);
        button->initialize(ShopButton::kPlacement, this, entry, selected);
    }
}

// Works like InitializeSkins, but colours have no visibility test and are matched by id, not by
// name.
void ShopView::InitializeColors() {
    ClearButtons();
    TintTabs(colorTabButton.Get());
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    if (!builder || !builder->colorDatabase || !colorButtonTemplate) return;
    const PersistableState* state = PersistableState::Instance();
    const std::string current = state ? state->currentColor : std::string();
    const auto& stubs = builder->colorDatabase->colorStubs;
    for (std::size_t i = 0; i < stubs.size(); ++i) {
        const ColorStub& entry = stubs[i];
        auto* button = engine::Instantiate<ColorButton>(colorButtonTemplate, Container());
        if (!button) {
            engine::Log::Error("ShopView: the colour button template has no ColorButton on its root");
            return;
        }
        const bool selected = (current.empty() && i == 0) || entry.id == current;
        shopButtons.emplace_back(button);
        button->Initialize(ShopButton::kPlacement, this, entry, selected);
    }
}

void ShopView::RefreshButtons() {
    for (auto& b : shopButtons)
        if (b) b->Refresh();
    ShowWornRacer();  // a click or a video may have changed what is worn
}

// Only the first call after a reset gets through, so a grid full of video items still logs a
// single load.
void ShopView::LoadRewardedVideo() {
    if (shopAdState != AdState::Initializing) return;
    shopAdState = AdState::Loading;
    if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoLoad("SHOP_REWARD");
}

// Asking changes the state: the first call after a load turns Loading into Ready and logs it, and
// later calls just answer true. The ready event is therefore logged once per load.
bool ShopView::RewardedVideoIsReady() {
    switch (shopAdState) {
        case AdState::Loading:
            shopAdState = AdState::Ready;
            if (EventVideoLogger* videos = EventVideoLogger::Instance.Get()) videos->LogRewardedVideoReady("SHOP_REWARD");
            return true;
        case AdState::Ready: return true;
        case AdState::Initializing: return false;
    }
    // Covers any state the switch does not list.
    return false;
}

// The coins are changed and saved before anything is redrawn, so the coin bar and the buttons read
// the new amount. With 120 coins the reward makes 620, and a character priced at 600 loses its
// dark tint in SkinButton::Refresh.
void ShopView::RewardExtraCoins() {
    if (PersistableState* state = PersistableState::Instance()) {
        state->coins = PersistableState::AddSaturating(state->coins, kExtraCoins);
        if (auto* controller = PersistableStateController::Instance()) controller->Save();
    }
    if (coinbar) coinbar->updateCoins();
    if (extraCoinsVideoButton) extraCoinsVideoButton->ReInit();
    RefreshButtons();  // coin items may have become affordable
}

void ShopView::CloseShopView() {
    // The flag is not set back, so a second press while the view is going away neither logs again
    // nor recolours the opponents again.
    if (closing_) return;
    closing_ = true;
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "impression", "START_SCREEN_BOOST", false, "");
    if (LevelBuilder* builder = LevelBuilder::Instance.Get()) builder->resetAiPlayerColors();
    if (startView) startView->showView(0.0f);
    closeView(0.5f);
}

}  // namespace kitrace

using kitrace::ShopView;
// Fields filled at run time, such as startView, shopButtons and the preview rig itself, are
// deliberately absent from this list.
ENGINE_COMPONENT(ShopView, OstraModules::UI::UIView) {
    b.Field("buttonContainer", &ShopView::buttonContainer)
        .Field("buttonScrollRect", &ShopView::buttonScrollRect)
        .Field("skinButtonTemplate", &ShopView::skinButtonTemplate)
        .Field("colorButtonTemplate", &ShopView::colorButtonTemplate)
        .Field("closeButton", &ShopView::closeButton)
        .Field("skinsTabButton", &ShopView::skinsTabButton)
        .Field("colorTabButton", &ShopView::colorTabButton)
        .Field("comingSoonButton", &ShopView::comingSoonButton)
        .Field("selectedTabColor", &ShopView::selectedTabColor)
        .Field("unselectedTabColor", &ShopView::unselectedTabColor)
        .Field("extraCoinsVideoButton", &ShopView::extraCoinsVideoButton)
        .Field("coinbar", &ShopView::coinbar)
        .Field("characterPreviewCameraSetupTemplate", &ShopView::characterPreviewCameraSetupTemplate)
        .Field("racerImage", &ShopView::racerImage);
}
