/*
 * Drives the shop inside the loaded game scene and checks what a press does to the saved state,
 * the buttons and the racer. The tests open the shop through the start screen, press buttons
 * directly and read the outcome from the persisted state, which holds coins, ownership, the chosen
 * look and the video counts. A video has no result until the test reports one on the captured
 * request, so a press comes first, then an answer, then some engine steps. State seeded by a test
 * goes in before the shop opens or before its list is rebuilt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/players/Player.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/ColorDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/ColorButton.h"
#include "game/screens/ShopView.h"
#include "game/screens/SkinButton.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

namespace {

/// The real game scene with the shop opened from its start screen; the ad kit answers through the test.
class Shop : public test::ScreenFixture<test::AdsFixture> {
protected:
    Shop() : ScreenFixture(test::ScreenSystems::Off) { MakePacing(); }
    // Returns null when the start screen is missing or gives no shop, so callers assert on the
    // result before using it. The balance is set before the scene loads so that the screens are
    // built with it.
    ShopView* Open(int coins) {
        State().coins = coins;
        engine().scenes().LoadSceneNow("Game");
        engine().Step();
        start = static_cast<StartView*>(GameController::Instance->startView.Get());
        ShopView* shop = start ? start->OpenShop() : nullptr;
        engine().Step(2);
        return shop;
    }
    static PersistableState& State() { return *PersistableState::Instance(); }
    // Searches only the buttons listed at the moment and gives null for a key that is not among
    // them. Look a button up again after InitializeSkins or InitializeColors has rebuilt the list.
    static ShopButton* Item(ShopView* shop, const std::string& key) {
        for (auto& b : shop->shopButtons)
            if (b && b->EntryKey() == key) return b.Get();
        return nullptr;
    }
    // A missing tag counts as hidden. Only the tag's own active flag is read, so a hidden parent
    // makes no difference.
    static bool Shown(const engine::Ref<engine::RectTransform>& tag) { return tag && tag->sceneObject()->activeSelf(); }
    // Asks for exactly one entry, so an item that was added twice fails just like one that was
    // never added.
    static bool Owns(const std::vector<std::string>& list, const std::string& key) {
        return std::count(list.begin(), list.end(), key) == 1;
    }
    // Reads the model standing in the scene rather than the saved choice, so a pick that is stored
    // but not put on the racer is noticed. Gives an empty string when there is no player or model.
    std::string WornModel() const {
        auto* user = LevelBuilder::Instance->UserPlayer->GetComponent<Player>();
        return user && user->playerModel ? user->playerModel->sceneObject()->name : std::string();
    }
    /// Answers the newest video request and lets the kit's notice (if any) run out.
    void Answer(NimblyVideoStatus status) {
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_FALSE(kit->videos.empty());
        kit->videos.back().report(status);
        engine().Step(status == NimblyVideoStatus::SUCCESS ? 2 : 150);
    }
    StartView* start = nullptr;
};

TEST_F(Shop, OpeningWithNoSavedChoiceMarksAndSavesTheFirstCharacterAndLaterTheFirstColour) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    const auto& characters = LevelBuilder::Instance->characterDatabase->characterStubs;
    EXPECT_EQ(State().currentCharacter, characters.front().name());
    ASSERT_TRUE(shop->selectedShopButton);
    EXPECT_EQ(shop->selectedShopButton->EntryKey(), characters.front().name());
    EXPECT_TRUE(State().currentColor.empty()) << "the colour tab was not opened yet";
    shop->InitializeColors();
    EXPECT_EQ(State().currentColor, LevelBuilder::Instance->colorDatabase->colorStubs.front().id);
    // Comparing the two booleans checks both directions: the selected button must be marked and
    // the others must not be.
    for (auto& b : shop->shopButtons) EXPECT_EQ(b->isSelected, b.Get() == shop->selectedShopButton.Get());
}

TEST_F(Shop, OfferCharactersAreListedOnlyOnceOwned) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Item(shop, "Wizard"), nullptr);
    // Ownership is written straight into the state here, with no purchase, so the list has to be
    // rebuilt before the button can be looked up.
    State().unlockedCharacters.push_back("Wizard");
    shop->InitializeSkins();
    ShopButton* wizard = Item(shop, "Wizard");
    ASSERT_NE(wizard, nullptr);
    EXPECT_FALSE(Shown(wizard->priceTag));
    EXPECT_FALSE(Shown(wizard->videoTag));
}

TEST_F(Shop, ACoinItemIsBoughtWithEnoughCoinsAndWornAtOnceAndIgnoredWithTooFew) {
    // Cat costs 250. Exactly 250 buys it and leaves 0, 1000 leaves 750, and 249 is one short, so
    // nothing is bought and 249 stay.
    struct Case { int coins; bool bought; int left; };
    for (const Case c : {Case{250, true, 0}, Case{1000, true, 750}, Case{249, false, 249}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.coins);
        // Each case needs a fresh record, or the Cat bought in the case before would already be
        // owned. State() fetches the instance on each call and so follows the replacement.
        PersistableState::CreateDefault();
        ShopView* shop = Open(c.coins);
        ASSERT_NE(shop, nullptr);
        ShopButton* cat = Item(shop, "Cat");
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->priceText->text, "250");
        EXPECT_EQ(cat->itemImage->color == cat->unaffordableTint, !c.bought) << "dimmed only while out of reach";
        cat->button->Press();
        EXPECT_EQ(State().coins, c.left);
        EXPECT_EQ(Owns(State().unlockedCharacters, "Cat"), c.bought);
        EXPECT_EQ(cat->isSelected, c.bought);
        EXPECT_EQ(State().currentCharacter == "Cat", c.bought);
        EXPECT_EQ(WornModel() == "Cat", c.bought);
        EXPECT_EQ(Shown(cat->priceTag), !c.bought);
        EXPECT_EQ(shop->coinbar->coinText->text, std::to_string(c.left));
        // Owned now: a second press only wears it and never charges again.
        cat->button->Press();
        // With 1000 coins a second charge would leave 500 instead of 750. In the cases with too
        // few coins this press is just one more refusal.
        EXPECT_EQ(State().coins, c.left);
    }
}

TEST_F(Shop, AVideoItemCountsCompletedVideosToItsPriceThenIsOwnedWornAndLosesItsCount) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    ShopButton* bunny = Item(shop, "Bunny");
    ASSERT_NE(bunny, nullptr);
    EXPECT_EQ(bunny->videoText->text, "0/3");
    // Bunny takes three videos: the label goes 0/3, 1/3, 2/3, and the third success grants it. The
    // label is not compared after that, because its tag is hidden by then.
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        ASSERT_TRUE(bunny->isButtonActive);
        bunny->button->Press();
        // Answered requests stay in the kit's list, so its size equals the number of presses so
        // far.
        ASSERT_EQ(kit->videos.size(), static_cast<std::size_t>(watched));
        EXPECT_EQ(kit->videos.back().placement, "SHOP_REWARD");
        Answer(NimblyVideoStatus::SUCCESS);
        if (watched < 3) {
            EXPECT_EQ(bunny->videoText->text, std::to_string(watched) + "/3");
            EXPECT_FALSE(bunny->isSelected);
        }
    }
    EXPECT_TRUE(Owns(State().unlockedCharacters, "Bunny"));
    EXPECT_TRUE(bunny->isSelected);
    EXPECT_EQ(State().currentCharacter, "Bunny");
    EXPECT_EQ(WornModel(), "Bunny");
    EXPECT_FALSE(Shown(bunny->videoTag));
}

TEST_F(Shop, AVideoButtonTakesNoSecondTapUntilItsVideoResolvesAndAFailureMakesItPressableAgain) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    ShopButton* ninja = Item(shop, "Ninja");
    ASSERT_NE(ninja, nullptr);
    ninja->button->Press();
    // No answer is given during these frames, so the first video is still pending when the second
    // press comes.
    engine().Step(5);
    ninja->button->Press();
    EXPECT_EQ(kit->videos.size(), 1u) << "one tap, one video";
    EXPECT_FALSE(ninja->isButtonActive);
    Answer(NimblyVideoStatus::CANCEL);
    EXPECT_TRUE(ninja->isButtonActive) << "a failed video leaves the button pressable";
    // A cancelled video adds nothing to the count, and the press below must be able to ask for a
    // second one.
    EXPECT_EQ(ninja->videoText->text, "0/5");
    ninja->button->Press();
    EXPECT_EQ(kit->videos.size(), 2u);
}

TEST_F(Shop, VideoCountsAreKeptApartForACharacterAndAColourAndColourVideosLoadWithNoVideoCharacterListed) {
    // Every video character owned: only the colour buttons ask for the shop's video.
    for (const char* name : {"Bunny", "Ninja", "Bear"}) State().unlockedCharacters.push_back(name);
    // The key joins the kind and the item, so a character and a colour can never share a count.
    // This entry must come through the purple video untouched.
    State().shopVideoViews.push_back({"character_Ninja", 1});
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    shop->InitializeColors();
    engine().Step(2);
    ShopButton* purple = Item(shop, "purple");
    ASSERT_NE(purple, nullptr);
    EXPECT_TRUE(purple->isButtonActive);
    EXPECT_EQ(purple->videoText->text, "0/2");
    purple->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    Answer(NimblyVideoStatus::SUCCESS);
    EXPECT_EQ(purple->videoText->text, "1/2");
    const auto& views = State().shopVideoViews;
    // The seeded Ninja entry keeps its place and its 1, and purple gets an entry of its own behind
    // it.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], (VideoView{"character_Ninja", 1}));
    EXPECT_EQ(views[1], (VideoView{"color_purple", 1}));
}

TEST_F(Shop, ExtraCoinsPayFiveHundredPerVideoAndLiftTheDimmingAtOnce) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    ShopButton* knight = Item(shop, "Knight");
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(knight->itemImage->color, knight->unaffordableTint);
    for (int paid = 1; paid <= 2; ++paid) {
        engine().Step(2);
        shop->extraCoinsVideoButton->button->Press();
        ASSERT_EQ(kit->videos.size(), static_cast<std::size_t>(paid));
        EXPECT_EQ(kit->videos.back().placement, "SHOP_EXTRA_COINS");
        Answer(NimblyVideoStatus::SUCCESS);
        EXPECT_EQ(State().coins, 500 * paid);
    }
    // The list was not rebuilt in between, so this same button must have been refreshed in place
    // once the balance reached 1000.
    EXPECT_NE(knight->itemImage->color, knight->unaffordableTint);
}

TEST_F(Shop, ClosingBringsTheStartScreenBackFullyAndNoOpponentWearsTheUsersColour) {
    ShopView* shop = Open(0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(start->canvasGroup->alpha, 0.0f);
    shop->InitializeColors();
    Item(shop, "orange")->button->Press();
    // This reference turns false when the shop is destroyed. The raw pointer cannot tell, and must
    // not be followed after the closing frames.
    engine::Ref<ShopView> alive(shop);
    shop->closeButton->Press();
    engine().Step(60);
    EXPECT_FALSE(alive) << "the shop is gone";
    EXPECT_EQ(start->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(start->canvasGroup->interactable);
    const LevelBuilder& builder = *LevelBuilder::Instance;
    const ColorStub worn = *builder.colorDatabase->getPersistedChosenColor();
    EXPECT_EQ(worn.id, "orange");
    // Players includes the user's own racer, so the loop asks for orange on that one and for
    // anything else on the others.
    for (const auto& racer : builder.Players) {
        const Player* p = racer->GetComponent<Player>();
        if (racer.Get() == builder.UserPlayer.Get()) EXPECT_EQ(p->PlayerColor.id, "orange");
        else EXPECT_NE(p->PlayerColor.id, "orange");
    }
}

// Above the panel the racer turns live as it now looks: another character or colour shows at
// once on the same picture, and closing the shop lets the picture's render target go.
TEST_F(Shop, TheWornRacerTurnsLiveAboveThePanelAndFollowsEveryPick) {
    // 250 coins are exactly the price of Cat, which is bought and worn further down.
    ShopView* shop = Open(250);
    ASSERT_NE(shop, nullptr);
    const engine::Ref<CharacterPreviewCameraSetup> rig = shop->characterPreviewCameraSetup;
    ASSERT_TRUE(rig);
    ASSERT_NE(rig->model(), nullptr);
    EXPECT_EQ(rig->model()->name, WornModel());
    EXPECT_EQ(shop->racerImage->texture, rig->RenderTexture);
    Item(shop, "Cat")->button->Press();
    // The model is fetched again after the pick, while the rig that shows it must stay the same
    // object.
    ASSERT_NE(rig->model(), nullptr);
    EXPECT_EQ(rig->model()->name, "Cat");
    EXPECT_EQ(shop->characterPreviewCameraSetup.Get(), rig.Get()) << "the same rig and picture";
    shop->InitializeColors();
    Item(shop, "orange")->button->Press();
    const ColorStub& orange = *LevelBuilder::Instance->colorDatabase->getPersistedChosenColor();
    ASSERT_EQ(orange.id, "orange");
    engine::Transform* body = rig->model()->transform()->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sceneObject()->GetComponent<engine::MeshRenderer>()->materials[0]->color(), orange.color);

    // A weak pointer keeps nothing alive, so it expires only when the last owner lets the texture
    // go. It is taken before closing because the rig is gone afterwards.
    const std::weak_ptr<engine::RenderTexture> target = rig->RenderTexture;
    shop->closeButton->Press();
    engine().Step(60);
    EXPECT_FALSE(rig);
    EXPECT_TRUE(target.expired());
}

}  // namespace
