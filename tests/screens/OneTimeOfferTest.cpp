/*
 * Wins races in the game scene and checks the character offer that follows: on which levels it
 * opens, whom it offers, what claiming or declining changes, and how its pulse and live preview
 * behave. Win plays a level to its end and returns the offer screen or null. The ad kit records
 * each video request, and the test reports the outcome itself. Offers shown and characters
 * unlocked are kept in PersistableState and carry over from one win to the next within a test,
 * which the rotation checks rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/screens/OneTimeOfferView.h"
#include "game/screens/UIViewController.h"
#include "game/screens/WinView.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

namespace {

/// The real game scene won at a chosen level; the ad kit answers through the test.
class Offer : public test::ScreenFixture<test::AdsFixture> {
protected:
    Offer() : ScreenFixture(test::ScreenSystems::Off) { MakePacing(); }
    /// Wins `level` (one-based) and steps a frame; the offer screen when one opened.
    OneTimeOfferView* Win(int level) {
        // The race is chosen by a zero-based index, so level 8 is passed on as 7.
        WinRace(level - 1);
        engine().Step();  // the offer follows the win screen by a frame
        return engine().FindObjectOfType<OneTimeOfferView>();
    }
    static PersistableState& State() { return *PersistableState::Instance(); }
    // Gives an empty string when the player has no Player component or no model, so the comparison
    // fails readably. The level builder and its user player must already exist.
    std::string WornModel() const {
        auto* user = LevelBuilder::Instance->UserPlayer->GetComponent<Player>();
        return user && user->playerModel ? user->playerModel->sceneObject()->name : std::string();
    }
};

// Every space is replaced, not just the first: "a b c" becomes "A_B_C".
TEST(OfferTitle, KeysAreUpperCaseWithUnderscoresForSpaces) {
    EXPECT_EQ(OneTimeOfferView::TitleKey("Space Cadet"), "SPACE_CADET");
    EXPECT_EQ(OneTimeOfferView::TitleKey("wizard"), "WIZARD");
    EXPECT_EQ(OneTimeOfferView::TitleKey("a b c"), "A_B_C");
}

// The cases share one saved state and must stay in this order, since each declined offer decides
// who comes next. Levels 2, 8 and 12 go through Astronaut, Wizard and Diver; with all three shown,
// level 15 begins again at Astronaut and level 19 goes on to Wizard.
TEST_F(Offer, OpensOnlyOnOfferLevelsAndRotatesThroughTheOfferCharactersWhenDeclined) {
    struct Case { int level; const char* offered; };  // nullptr: no offer on this level
    const std::vector<Case> cases = {{1, nullptr},     {2, "Astronaut"}, {3, nullptr},     {8, "Wizard"},
                                     {12, "Diver"},    {13, nullptr},    {15, "Astronaut"}, {19, "Wizard"}};
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        OneTimeOfferView* offer = Win(c.level);
        if (!c.offered) {
            EXPECT_EQ(offer, nullptr);
            continue;
        }
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->characterStub);
        EXPECT_EQ(offer->characterStub->name(), c.offered);
        EXPECT_EQ(offer->titleText->text, OneTimeOfferView::TitleKey(offer->characterStub->title));
        EXPECT_EQ(State().oneTimeOffersShown, ++shown) << "every offer counts, a repeated one too";
        EXPECT_FALSE(offer->NoThanksShown());
        // The two waits straddle the two-second mark: at about 1.9 seconds the button is still
        // hidden, at about 2.1 it has to be there.
        engine().StepSeconds(1.9);
        EXPECT_FALSE(offer->NoThanksShown()) << "hidden for the first two seconds";
        engine().StepSeconds(0.2);
        ASSERT_TRUE(offer->NoThanksShown());
        // The raw pointer must not be used once the screen is destroyed, whereas this reference
        // then reads as false, so it is taken before the press.
        engine::Ref<OneTimeOfferView> alive(offer);
        offer->noThanksButton->Press();
        // Leaves the screen time to finish closing before the next level is won.
        engine().StepSeconds(0.6);
        EXPECT_FALSE(alive);
    }
    // Five offers were made but only three names are listed: the repeats at levels 15 and 19 raise
    // the counter without adding to the list.
    EXPECT_EQ(State().oneTimeOfferCharactersShown, (std::vector<std::string>{"Astronaut", "Wizard", "Diver"}))
        << "each name listed once";
    EXPECT_TRUE(State().unlockedCharacters.empty());
}

TEST_F(Offer, AClaimedOfferIsOwnedAndWornAndLeavesTheRotation) {
    OneTimeOfferView* offer = Win(2);
    ASSERT_NE(offer, nullptr);
    engine().Step(2);
    offer->claimVideoButton->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    EXPECT_EQ(kit->videos[0].placement, "ONE_TIME_OFFER");
    // The press only requests the video. The character is granted in answer to this report, and
    // the next test shows that a failed video unlocks nothing.
    kit->videos[0].report(NimblyVideoStatus::SUCCESS);
    engine().Step(2);
    EXPECT_EQ(State().unlockedCharacters, (std::vector<std::string>{"Astronaut"}));
    EXPECT_EQ(State().currentCharacter, "Astronaut");
    EXPECT_EQ(WornModel(), "Astronaut");
    // Wizard and Diver are left; with both already shown the rotation picks by the counter.
    State().oneTimeOfferCharactersShown = {"Astronaut", "Wizard", "Diver"};
    // Astronaut is owned by now, which leaves two characters. A counter of 4 divided by two leaves
    // no remainder, which fits the first of them, Wizard.
    State().oneTimeOffersShown = 4;
    OneTimeOfferView* next = Win(8);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->characterStub->name(), "Wizard");
}

TEST_F(Offer, AClaimVideoThatDoesNotPayLeavesTheOfferOpenToRetry) {
    OneTimeOfferView* offer = Win(2);
    ASSERT_NE(offer, nullptr);
    engine().Step(2);
    offer->claimVideoButton->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    kit->videos[0].report(NimblyVideoStatus::FAIL);
    // A long wait, so that a close merely delayed after the failure would be noticed too. The
    // button has to be usable again by the end, or the player could not retry.
    engine().Step(150);
    EXPECT_FALSE(offer->Closing());
    EXPECT_TRUE(offer->claimVideoButton->button->IsInteractable());
    EXPECT_TRUE(State().unlockedCharacters.empty());
}

TEST_F(Offer, ThePulseStartsFromTheRestingScaleEveryPassAndNeverGrows) {
    OneTimeOfferView* offer = Win(2);
    ASSERT_NE(offer, nullptr);
    // A curve that does not come back to 0 would make each pass start from the last peak.
    offer->imageWobbleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Transform* picture = offer->previewImage->transform();
    const engine::Vector3 rest(1, 1, 1);  // as authored; the first pass already began
    float largest = 0;
    // The maximum is kept over many frames because a scale that builds up from pass to pass might
    // exceed the limit only later on.
    for (int i = 0; i < 600; ++i) {
        engine().Step();
        largest = std::max(largest, picture->localScale().x);
    }
    // The resting scale may be unset, so it is checked before the next line dereferences it.
    ASSERT_TRUE(offer->wobble().restingScale());
    EXPECT_EQ(offer->wobble().restingScale()->x, rest.x);
    // The test's curve peaks at 1, so the largest scale allowed is the resting scale times the
    // wobble scale; the small margin only absorbs float rounding.
    EXPECT_LE(largest, rest.x * offer->imageWobbleScale + 1e-4f);
}

}  // namespace

namespace {

// The offered character stands in a preview rig of its own; declining closes the screen, and the
// rig, its model and the render target go with it.
TEST_F(Offer, ShowsTheCharacterLiveAndLetsItsRenderTargetGoWhenClosed) {
    OneTimeOfferView* offer = Win(2);
    ASSERT_NE(offer, nullptr);
    CharacterPreviewCameraSetup* rig = offer->characterPreviewCameraSetup.Get();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->model(), nullptr);
    EXPECT_EQ(rig->model()->name, "Astronaut");
    EXPECT_EQ(rig->transform()->localPosition(), CharacterPreviewCameraSetup::kPlace) << "the only rig open";
    ASSERT_NE(rig->RenderTexture, nullptr);
    // The rig's camera draws into this texture and the screen's image shows it, so all three have
    // to share the same object for the character to appear.
    EXPECT_EQ(offer->previewImage->texture, rig->RenderTexture);
    EXPECT_EQ(rig->previewCamera->targetTexture, rig->RenderTexture);
    const int previewLayer = engine::LayerMask::NameToLayer("Preview");
    EXPECT_EQ(rig->model()->layer, previewLayer);
    // The mask holds one bit per layer, so a single shifted bit selects this layer alone; layer 5,
    // for example, would give 32.
    EXPECT_EQ(rig->previewCamera->cullingMask, 1 << previewLayer) << "the preview sees its model only";
    // Parts carry a layer of their own, and one left on another layer would be missing from the
    // preview.
    for (engine::Transform* part : rig->model()->transform()->children()) EXPECT_EQ(part->sceneObject()->layer, previewLayer);
    const float turned = rig->pivot->transform()->localEulerAngles().y;
    engine().Step(30);
    // Adding 360 before fmod keeps the difference positive across a full turn: from 340 to 30
    // degrees gives -310 + 360 = 50. Thirty frames at 100 degrees a second make 50 degrees when a
    // frame lasts a sixtieth of a second.
    EXPECT_NEAR(std::fmod(rig->pivot->transform()->localEulerAngles().y - turned + 360.0f, 360.0f), 50.0f, 0.5f)
        << "100 degrees a second";

    // Both handles only watch. A shared pointer held here would itself keep the render target
    // alive, and the expiry check at the end could not succeed.
    const std::weak_ptr<engine::RenderTexture> target = rig->RenderTexture;
    const engine::Ref<engine::SceneObject> model(rig->model());
    // Waits past the two seconds for which declining is hidden; the second after the press then
    // covers the closing and the destruction of the rig.
    engine().StepSeconds(2.5);
    offer->noThanksPressed();
    engine().StepSeconds(1.0);
    EXPECT_EQ(engine().FindObjectOfType<OneTimeOfferView>(), nullptr);
    EXPECT_EQ(engine().FindObjectOfType<CharacterPreviewCameraSetup>(true), nullptr);
    EXPECT_FALSE(model) << "the model went with its rig";
    EXPECT_TRUE(target.expired()) << "no one holds the render target any more";
}

}  // namespace
