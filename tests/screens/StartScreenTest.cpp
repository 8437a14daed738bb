/*
 * Exercises the start screen of the loaded game: how the player's name is cleaned and stored,
 * which touches start the race, how the level strip is drawn and what the start bonus mounts.
 * Touches are queued and take effect on the next engine step. The start area accepts a press only
 * once it is armed, so tests that want a start wait for that first. The screen reads the shared
 * persisted state as it opens, so a test changes that state before loading or showing it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/assembly/AssembleArea.h"
#include "game/assembly/GoldItemController.h"
#include "game/players/Player.h"
#include "game/vehicles/Vehicle.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/ShopView.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"

using namespace kitrace;
using engine::Vector2;

namespace {

/// The real game scene with input and screens on a 540 x 960 window.
class StartScreen : public test::ScreenFixture<> {
protected:
    StartView* Load(int levelIndex) {
        LoadGame(levelIndex);
        return static_cast<StartView*>(GameController::Instance->startView.Get());
    }
    // Press, Move and Release only queue an event; the next engine().Step() delivers it. Step
    // between a press and its release when the screen has to see the press by itself.
    void Press(Vector2 p) { engine::Input::Queue({engine::PointerEvent::Kind::Down, 0, p}); }
    void Move(Vector2 p) { engine::Input::Queue({engine::PointerEvent::Kind::Move, 0, p}); }
    void Release(Vector2 p) { engine::Input::Queue({engine::PointerEvent::Kind::Up, 0, p}); }
    bool Started() const { return GameController::Instance && GameController::Instance->levelIsStarted; }
    engine::Vector3 UserAt() const { return LevelBuilder::Instance->UserPlayer->transform()->position(); }

    /// A point of the open screen: over the "touch to start" hint, which is no control.
    static constexpr Vector2 kOpen{270, 300};
};

// Builds a small reward schedule in which only the unlock levels vary. The strip test depends on
// the fixed values: reward levels 3 and 7 and VIP level 5 show up there as bars 2, 6 and 4,
// counted from 0.
std::shared_ptr<RewardDatabase> Schedule(std::vector<int> unlocks) {
    auto db = std::make_shared<RewardDatabase>();
    for (int u : unlocks) db->unlockables.push_back({u, "", engine::Sprite{"shape:star"}});
    db->firstRewardLevel = 2;
    db->rewardLevels = {3, 7};
    db->vipLevels = {5};
    return db;
}

}  // namespace

// The limit counts characters, not bytes: 24 two-byte letters keep 48 bytes. Trimming must also
// follow the cut, since 23 letters, two spaces and a z are cut to 23 letters and a space, and that
// space has to go too. Markup is kept as typed.
TEST(StartScreenName, IsTrimmedCutToTwentyFourCharactersAndPlayerWhenEmpty) {
    struct Case { std::string typed, stored; };
    const std::string thirty(30, 'x');
    std::string umlauts;
    for (int i = 0; i < 30; ++i) umlauts += "\xC3\xA4";  // a with diaeresis, two bytes each
    for (const Case& c : {Case{"Mara", "Mara"}, Case{"  Mara  ", "Mara"}, Case{"", "Player"}, Case{"   \t", "Player"},
                          Case{thirty, std::string(24, 'x')}, Case{umlauts, umlauts.substr(0, 48)},
                          Case{std::string(23, 'y') + "  z", std::string(23, 'y')}, Case{"<b>Mara</b>", "<b>Mara</b>"}}) {
        EXPECT_EQ(StartView::CleanName(c.typed), c.stored) << "typed \"" << c.typed << "\"";
    }
}

TEST_F(StartScreen, TheNameFieldShowsPlainTextAndAnEditIsStoredByTheRules) {
    // The leading spaces go first, then the cut to 24 applies: the tag takes 11 characters, which
    // leaves room for 13 of the 40 letters.
    PersistableState::Instance()->playerName = "  <color=red>" + std::string(40, 'N');
    StartView* start = Load(3);
    ASSERT_NE(start, nullptr);
    // A record from before the rules is brought into them when the screen opens.
    EXPECT_EQ(PersistableState::Instance()->playerName, "<color=red>" + std::string(13, 'N'));
    // With rich text off, a tag in the name is shown as letters and does not colour the field.
    EXPECT_FALSE(start->inputName->textComponent->richText);
    EXPECT_EQ(start->inputName->text, PersistableState::Instance()->playerName);
    start->inputName->onEndEdit.Invoke("   ");
    EXPECT_EQ(PersistableState::Instance()->playerName, "Player");
    // Reads the stored preferences instead of the live object, which proves the edit was written
    // out and not just held in memory.
    const std::string saved = engine::Prefs::GetString(PersistableStateController::PERSISTABLE_STATE_KEY);
    EXPECT_NE(saved.find("\"playerName\":\"Player\""), std::string::npos) << saved;
}

TEST_F(StartScreen, OneTouchStartsTheRaceOnItsWayDownAndTheSameTouchSteers) {
    StartView* start = Load(3);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(StepUntil([&] { return start->startTouchArea->armed(); }, 60));
    const engine::Vector3 before = UserAt();
    Press(kOpen);
    engine().Step();
    EXPECT_TRUE(Started()) << "on the touch-down, not on the release";
    // Forty moves of 4 units add up to the 160 at which the touch is finally released. There is no
    // release in between, so the touch that started the race is the one that steers.
    for (int i = 1; i <= 40; ++i) {
        Move(kOpen + Vector2(0, 4.0f * static_cast<float>(i)));
        engine().Step();
    }
    EXPECT_GT(UserAt().z - before.z, 1.0f) << "the racer ran forward with the drag, never lifted";
    Release(kOpen + Vector2(0, 160));
    engine().Step();
}

TEST_F(StartScreen, TheScreensOwnButtonTakesItsTouchAndStartsNothing) {
    StartView* start = Load(3);
    ASSERT_TRUE(StepUntil([&] { return start->startTouchArea->armed(); }, 60));
    const auto* bonus = start->startBonusVideoButton->GetComponent<engine::RectTransform>();
    const engine::UiRect r = bonus->worldRect();
    // The press goes to the centre of the laid-out rectangle, so the test follows the button if
    // the layout moves it.
    Press({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    engine().Step();
    EXPECT_FALSE(Started());
    // Without this check the test would also pass if the touch had hit nothing at all.
    EXPECT_TRUE(ui.PointerUsedThisFrame());
}

TEST_F(StartScreen, TheShopButtonOpensTheShopOverTheRacerAndStartsNothing) {
    StartView* start = Load(3);
    ASSERT_TRUE(StepUntil([&] { return start->startTouchArea->armed(); }, 60));
    ASSERT_TRUE(start->shopButton->sceneObject()->activeSelf());
    const engine::UiRect r = start->shopButton->GetComponent<engine::RectTransform>()->worldRect();
    const Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Press(at);
    engine().Step();
    Release(at);
    engine().Step(20);
    EXPECT_FALSE(Started());
    auto* shop = engine().FindObjectOfType<ShopView>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->startView.Get(), start);
    EXPECT_FALSE(start->canvasGroup->blocksRaycasts) << "the start screen takes no touch under the shop";
    // A touch on the shop's own panel neither starts the race nor reaches the start screen.
    Press(kOpen);
    engine().Step();
    Release(kOpen);
    engine().Step();
    EXPECT_FALSE(Started());
}

TEST_F(StartScreen, ATouchFromBeforeTheLoadOrInTheFirstMomentsStartsNoRace) {
    StartView* first = Load(3);
    ASSERT_TRUE(StepUntil([&] { return first->startTouchArea->armed(); }, 60));
    Press(kOpen);  // held while the next scene loads, as the last tap on the win screen would be
    engine().Step();
    // The first touch has to start a race here, or the reload below would not be tested with a
    // finger that is really down.
    ASSERT_TRUE(Started());
    StartView* start = Load(3);
    ASSERT_FALSE(Started());
    // The old touch stays down for these 40 frames, and neither holding it nor letting it go may
    // count as a start.
    engine().Step(40);
    Release(kOpen);
    engine().Step();
    EXPECT_FALSE(Started());
    StartView* again = Load(3);  // a quick tap right after the screen opened
    Press(kOpen);
    engine().Step();
    Release(kOpen);
    engine().Step();
    EXPECT_FALSE(Started());
    (void)start;
    // Shows that the ignored tap did not leave the screen deaf: once armed, a new press starts the
    // race.
    ASSERT_TRUE(StepUntil([&] { return again->startTouchArea->armed(); }, 60));
    Press(kOpen);
    engine().Step();
    EXPECT_TRUE(Started());
}

TEST_F(StartScreen, TheStripShowsTheStretchToTheNextUnlockWithItsMarks) {
    Load(3);
    // Replaces the loaded schedule before a strip is drawn from it, so the expected bars do not
    // depend on the game's own data.
    LevelController::Instance->rewardDatabase = Schedule({5, 15, 30});
    // The current, offers and vip values are bar positions counted from 0, and a vip of -1 means
    // no such mark. The icon is expected only while an unlock still lies ahead.
    struct Case { int level; int bars; int current; std::vector<int> offers; int vip; bool icon; };
    // Level 13 lies between the unlocks at 5 and 15, so the strip covers levels 6 to 15: ten bars,
    // with 13 at position 7. Level 15 still belongs to that stretch and 16 opens the next, of
    // fifteen bars up to 30. Past the last unlock the strip goes on in tens, so 45 is position 4
    // of 41 to 50.
    for (const Case& c : {Case{13, 10, 7, {2, 6}, 4, true}, Case{3, 5, 2, {1}, -1, true}, Case{15, 10, 9, {2, 6}, 4, true},
                          Case{16, 15, 0, {2, 6}, 4, true}, Case{31, 10, 0, {2, 6}, 4, false}, Case{45, 10, 4, {2, 6}, 4, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The saved index counts from 0, so level 13 is stored as 12.
        PersistableState::Instance()->levelIndex = c.level - 1;
        auto* start = OstraModules::UI::UIViewController::Instance->ShowView<StartView>(false, 0.5f);
        ASSERT_NE(start, nullptr);
        const auto& bars = start->levelProgressBar->bars;
        ASSERT_EQ(static_cast<int>(bars.size()), c.bars);
        for (int i = 0; i < c.bars; ++i) {
            const LevelBar& bar = *bars[static_cast<std::size_t>(i)];
            if (i < c.current) EXPECT_EQ(bar.barImage->color, bar.completeColor) << "bar " << i;
            else if (i == c.current) EXPECT_EQ(bar.barImage->color, bar.currentColor) << "bar " << i;
            else EXPECT_NE(bar.barImage->color, bar.completeColor) << "bar " << i;
            const bool offer = std::find(c.offers.begin(), c.offers.end(), i) != c.offers.end();
            EXPECT_EQ(bar.rewardImage->sceneObject()->activeSelf(), offer || i == c.vip) << "bar " << i;
            EXPECT_EQ(bar.rewardLocalizedText->text, i == c.vip ? "VIP" : "") << "bar " << i;
        }
        const auto* icon = start->levelProgressBar->worldRewardParent.Get();
        EXPECT_EQ(icon->sceneObject()->activeSelf(), c.icon);
        if (c.icon) EXPECT_EQ(icon->transform()->parent(), start->levelProgressBar->levelBarContainer->transform());
        // Each case shows a new view, so the old one is removed and given a frame to go before the
        // next opens.
        engine::Destroy(start->sceneObject());
        engine().Step();
    }
}

TEST_F(StartScreen, AStripWithNoLevelsLogsAndDrawsNoBars) {
    StartView* start = Load(3);
    LevelProgressBar* strip = start->levelProgressBar.Get();
    const std::size_t before = strip->bars.size();
    // Equal ends leave no level to draw, so the call must only log and leave the number of bars as
    // it was.
    strip->initialize(7, 7, 7, {3}, {5}, engine::Sprite{"shape:star"});
    EXPECT_EQ(strip->bars.size(), before);
    EXPECT_NE(log.IndexOf("LevelProgressBar: no levels between 7 and 7"), -1);
}

TEST_F(StartScreen, TheStartBonusMountsAPartWhenThereIsASlotAndTheRaceStartsEitherWay) {
    Load(3);
    EXPECT_TRUE(StartView::MountStartBonus());
    AssembleArea* area = LevelBuilder::Instance->AssembleAreas.front().Get();
    Vehicle* vehicle = area->GetPlayerVehicle(LevelBuilder::Instance->UserPlayer.Get())->GetComponent<Vehicle>();
    EXPECT_EQ(vehicle->CountNumberOfVehicleItems(), 1);
    // The bonus is a gold part: it counts as gold, dresses in the gold material and speeds up.
    EXPECT_EQ(vehicle->CountNumberOfGoldItems(), 1);
    const float boost = GoldItemController::instance->GetGoldItemSpeedBoostMultiplier();
    // One gold part adds one boost to the base of 1.
    EXPECT_FLOAT_EQ(vehicle->speedMultiplier, 1.0f + boost);
    const auto goldLook = GoldItemController::instance->GetGoldMaterial(area->VehicleType);
    ASSERT_NE(goldLook, nullptr);
    // Empty slots are passed over. Renderers on inactive objects are compared too, but those at or
    // below a particle system are left out, as they need not wear the gold material.
    for (const auto& slot : vehicle->vehicleItemPositions)
        if (slot && slot->HasItem())
            for (engine::MeshRenderer* r : slot->Item->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (!r->sceneObject()->GetComponentInParent<engine::ParticleSystem>(true))
                    EXPECT_EQ(r->sharedMaterial()->color(), goldLook->color()) << r->sceneObject()->name;
    // Ends because MountStartBonus returns false once no slot is free; until then each call fills
    // another one.
    while (StartView::MountStartBonus()) {}
    EXPECT_TRUE(vehicle->HasAllVehicleItems());
    // With every slot taken the bonus is skipped and the race still starts.
    static_cast<StartView*>(GameController::Instance->startView.Get())->addStartBonus();
    EXPECT_TRUE(Started());
}
