/*
 * Checks that text labels in the world stay readable when racers crowd together. The first test
 * feeds plain boxes to the stacking step; the others run the real race, gather labels around the
 * user's vehicle and lay them out through the race camera. They compare the placed boxes with
 * their anchors, follow the name label as a part is picked up and dropped, and count the labels
 * left while a screen is up.
 */
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/LabelLayout.h"
#include "engine/render/WorldLabel.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/race/CameraFollower.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::LabelLayout;
using engine::Vector2;
using engine::Vector3;

namespace {
// Tests each pair once. The gap goes on to Overlaps, so a positive one also catches boxes that are
// merely too close; an empty or single-box list gives false.
bool AnyOverlap(const std::vector<LabelLayout::Box>& boxes, float gap) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].Overlaps(boxes[j], gap)) return true;
    return false;
}
}  // namespace

TEST(LabelStacking, OverlappingLabelsStackUpwardsAndApartOnesStayPut) {
    using Box = LabelLayout::Box;
    struct Case { std::vector<Box> boxes; std::vector<Vector2> centres; const char* what; };
    // Centres are worked out from half heights plus the gap of 2. In the second case the lower box
    // ends at 100 + 15 = 115, so the other goes to 115 + 2 + 10 = 127. Three equal boxes climb by
    // 10 + 2 + 10 = 22 each. In the last case the centres are 50 apart but the half widths add up
    // to 80, so one must rise.
    const Case cases[] = {
        {{{{100, 100}, {80, 20}}, {{300, 100}, {80, 20}}}, {{100, 100}, {300, 100}}, "apart side by side"},
        {{{{100, 110}, {80, 20}}, {{110, 100}, {60, 30}}}, {{100, 127}, {110, 100}}, "the higher one goes above the lower"},
        {{{{100, 100}, {80, 20}}, {{100, 100}, {80, 20}}, {{100, 100}, {80, 20}}},
         {{100, 100}, {100, 122}, {100, 144}}, "three on one spot stack three high"},
        {{{{100, 100}, {80, 20}}, {{150, 100}, {80, 20}}}, {{100, 100}, {150, 122}}, "names side by side that touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vector2> got = LabelLayout::Stack(c.boxes, 2.0f);
        ASSERT_EQ(got.size(), c.centres.size());
        std::vector<Box> placed = c.boxes;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.centres[i].x, 1e-4f) << i;
            EXPECT_NEAR(got[i].y, c.centres[i].y, 1e-4f) << i;
            placed[i].center = got[i];
        }
        // Stacked boxes stand exactly 2 apart, so the check asks for slightly less and rounding
        // can't fail it.
        EXPECT_FALSE(AnyOverlap(placed, 1.9f));
    }
}

namespace {
/// The user with a part on its head by its vehicle (name over counter), and three opponents side
/// by side as on the podium.
class RaceLabels : public RaceOnFoot {
protected:
    void Crowd() {
        Vehicle* own = user->Vehicle.Get();
        ASSERT_NE(own, nullptr);
        VehicleItem* part = LoosePart();
        ASSERT_NE(part, nullptr);
        PutPartAt(part, user);
        // Level 1 may lay its parts by the user's lane, where the crowd stands: the other loose
        // parts go to the far side, so no racer is pushed off its spot by one.
        for (VehicleItem* other : builder->AssembleAreas[0]->LiveVehicleItems())
            if (other != part && other->transform()->parent() != user->transform()) {
                const Vector3 p = other->transform()->position();
                other->transform()->SetPosition(Vector3(-8.0f, p.y, p.z));
            }
        // The pick-up happens in this step, so it must come before the user is moved away from the
        // part.
        engine->Step();
        Move(user, own->transform()->position() + Vector3(0.0f, 0.0f, 2.2f));
        // The opponents stand at x offsets -1, 0 and 1 from the vehicle, close enough for their
        // names to collide.
        for (int i = 0; i < 3; ++i) Move(Opponent(i), own->transform()->position() + Vector3(-1.0f + 1.0f * i, 0.0f, 9.0f));
        engine->Step(2);
    }
    // The controller is off while the position is written, which keeps it out of the jump, and is
    // switched on again for the steps that follow.
    static void Move(Player* racer, Vector3 at) {
        racer->characterController->SetEnabled(false);
        racer->transform()->SetPosition(at);
        racer->characterController->SetEnabled(true);
    }
};
}  // namespace

TEST_F(RaceLabels, NamesAndTheCounterNeverOverlapAndReadAtTwoWindowSizes) {
    Crowd();
    const engine::Camera& camera = *game->cameraFollower->actualCamera;
    const engine::Font& font = engine::Font::Default();
    for (const Vector2 size : {Vector2(540, 960), Vector2(1080, 1920)}) {
        SCOPED_TRACE(size.x);
        engine::Input::SetScreenSize(size);
        const std::vector<LabelLayout::Placed> placed = LabelLayout::Layout(camera, font);
        std::vector<LabelLayout::Box> boxes, anchored;
        bool counter = false, name = false;
        for (const auto& p : placed) {
            // Two lists with the same sizes: the boxes as placed, and the same boxes at their
            // unmoved anchors. Comparing them shows that the layout did the separating.
            boxes.push_back(p.box);
            anchored.push_back({p.anchor, p.box.size});
            EXPECT_GE(p.box.size.y, LabelLayout::kMinPixelHeight) << p.label->text;
            EXPECT_GE(p.box.center.y, p.anchor.y) << "labels only move up";
            counter = counter || p.label == user->Vehicle->AssembleProgress->carText.Get();
            name = name || p.label == user->playerNameText.Get();
        }
        // These guards keep the final check from passing emptily: the user's counter and name must
        // both be laid out, and the anchored boxes must really collide.
        ASSERT_TRUE(counter && name);
        ASSERT_GE(placed.size(), 5u);
        EXPECT_TRUE(AnyOverlap(anchored, 0.0f)) << "the crowd overlaps where the labels are anchored";
        EXPECT_FALSE(AnyOverlap(boxes, 0.0f));
    }
}

TEST_F(RaceOnFoot, TheNameLabelRisesOverACarriedPartAndComesBackWhenItIsHandedOver) {
    const float rest = user->playerNameTextStartPos.y;
    VehicleItem* part = LoosePart();
    ASSERT_NE(part, nullptr);
    // Read before the pick-up, because the pop changes the scale and the part must return to
    // exactly this value.
    const Vector3 own = part->transform()->localScale();
    PutPartAt(part, user);
    engine->Step();
    ASSERT_EQ(user->ItemsCarrying.size(), 1u);
    const float label = user->playerNameText->transform()->position().y;
    // Over the top of the part, which sits on the head.
    EXPECT_GT(label, part->transform()->position().y + part->boxCollider->size.y * 0.5f)
        << "part at " << part->transform()->position().y;
    EXPECT_NEAR(user->playerNameText->transform()->localPosition().y, rest + user->settings.carryLabelLift, 1e-4f);
    // The pick-up pops: the part grows past its size and settles back.
    float largest = part->transform()->localScale().x;
    // Samples the scale after every frame, since the peak lies somewhere inside the animation; 20
    // frames leave it time to settle.
    for (int i = 0; i < 20; ++i) {
        engine->Step();
        largest = std::max(largest, part->transform()->localScale().x);
    }
    EXPECT_GT(largest, own.x * 1.2f);
    EXPECT_EQ(part->transform()->localScale(), own);
    user->DropAllItemsCarrying();
    EXPECT_NEAR(user->playerNameText->transform()->localPosition().y, rest, 1e-4f);
}

// Names and counters show through a screen over the race as if they were part of it: every
// such screen hides them while it is up (hidden or gone, they come back); the race's own bar and
// the start screen leave them.
TEST_F(RaceLabels, ScreensOverTheRaceHideTheLabelsWhileTheyAreUp) {
    Crowd();
    const engine::Camera& camera = *game->cameraFollower->actualCamera;
    const engine::Font& font = engine::Font::Default();
    // Lays the labels out afresh on each call, so every count reflects the screens up at that
    // moment.
    const auto shown = [&] { return LabelLayout::Layout(camera, font).size(); };
    const std::size_t all = shown();
    ASSERT_GE(all, 5u);
    struct Case { const char* screen; bool hides; };
    const Case cases[] = {
        {"templates/screens/WinView", true},
        {"templates/screens/OneTimeOfferView", true},
        {"templates/screens/NewVehicleView", true},
        {"templates/screens/ShopView", true},
        {"templates/screens/VipView", true},
        {"templates/screens/TournamentFailRoundView", true},
        {"templates/screens/TournamentInBetweenRoundView", true},
        {"screens/Nimbly/PopupView", true},
        {"screens/Nimbly/InterstitialAd", true},
        {"templates/screens/LevelView", false},
        {"templates/screens/StartView", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        engine::SceneObject* root = engine::Instantiate(engine::TemplateRef{engine::Template::Load(c.screen)});
        engine->Step();
        EXPECT_EQ(shown(), c.hides ? 0u : all);
        // Hiding must bring the labels back at once, without a step in between. The screen is then
        // shown again, so that the destroy below closes one that is up.
        root->SetActive(false);
        EXPECT_EQ(shown(), all) << "a hidden screen";
        root->SetActive(true);
        engine::Destroy(root);
        engine->Step();
        EXPECT_EQ(shown(), all) << "a closed screen";
    }
}
