/*
 * Plays the VIP challenge in the real game scene, from the offer on a VIP level to the race of two
 * that follows when it is accepted. Tests load a plain level first, because the reward schedule
 * that names the VIP levels is read from the loaded scene, and then open the VIP level. From there
 * they decline, report a video result through the ad kit or call the controller directly, and
 * check the racers, parts and parked vehicles held by the level builder. The sentence on the offer
 * depends on a location lookup that runs beside the buttons and must not block them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiSystem.h"
#include "game/assembly/AssembleArea.h"
#include "game/modes/LocationSettings.h"
#include "game/modes/VipCharacter.h"
#include "game/modes/VipCharacterPresenter.h"
#include "game/modes/VipController.h"
#include "game/modes/VipView.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/players/Player.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/monetisation/AdsFixture.h"
#include "tests/net/LocalHttpServer.h"

using namespace kitrace;
using engine::Ref;
using engine::SceneObject;

namespace {

/// The real game scene on a 540 x 960 screen with input; the ad kit answers through the test.
class Vip : public test::ScreenFixture<test::AdsFixture> {
protected:
    /// Loads the game scene at a one-based level, with `racers` racers when given.
    VipView* Open(int level, std::optional<int> racers = std::nullopt) {
        // Levels are counted from one here and from zero in the saved state, so level 1 loads
        // index 0. The result is null when the level makes no offer.
        LoadGame(level - 1, racers);
        return engine().FindObjectOfType<VipView>();
    }
    /// The first VIP level of the reward schedule.
    static int FirstVipLevel() {
        // Needs a loaded scene, since the schedule hangs on the level controller. Gives -1 when
        // none of the levels 1 to 99 is a VIP level.
        const auto& db = *LevelController::Instance->rewardDatabase;
        for (int level = 1; level < 100; ++level)
            if (db.IsVipLevel(level)) return level;
        return -1;
    }
    static LevelBuilder& Builder() { return *LevelBuilder::Instance; }
    // Returns the builder's own list, not a copy, so assigning to it rearranges the field.
    static std::vector<Ref<SceneObject>>& Racers() { return Builder().Players; }
    static std::string Name(const Ref<SceneObject>& racer) { return racer->GetComponent<Player>()->playerNameText->text; }
    // A racer without a model gives an empty name instead of a null access.
    static std::string Model(const Ref<SceneObject>& racer) {
        const Player* p = racer->GetComponent<Player>();
        return p->playerModel ? p->playerModel->sceneObject()->name : "";
    }
    // Waits up to 600 frames, 10 seconds, for the entrance to end. A failure returns from this
    // helper only, not from the test.
    void StepUntilAnswerable(VipView* view) { ASSERT_TRUE(StepUntil([&] { return view->EntranceDone(); }, 600)); }
};

TEST_F(Vip, TheOfferShowsOncePerLevelIndexAndDecliningRacesTheWholeField) {
    Open(1);
    const int vipLevel = FirstVipLevel();
    // The level before the VIP level is opened next, so the VIP level cannot be the first one.
    ASSERT_GT(vipLevel, 1);
    EXPECT_EQ(Open(vipLevel - 1), nullptr);
    EXPECT_EQ(Open(vipLevel + 1), nullptr);
    VipView* view = Open(vipLevel);
    ASSERT_NE(view, nullptr);
    // The zero-based index is saved when the offer is shown, not when it is answered. That is why
    // the reload at the end of this test shows no second offer.
    EXPECT_EQ(PersistableState::Instance()->latestLevelIndexVipWasShown, vipLevel - 1) << "saved as shown at once";

    StepUntilAnswerable(view);
    EXPECT_FALSE(view->noThanksButton->sceneObject()->activeSelf());
    // 1.9 seconds after the entrance the button is still hidden, and 0.2 later, at 2.1, it must be
    // there.
    engine().StepSeconds(1.9);
    EXPECT_FALSE(view->noThanksButton->sceneObject()->activeSelf()) << "never sooner than 2 s after the entrance";
    engine().StepSeconds(0.2);
    ASSERT_TRUE(view->noThanksButton->sceneObject()->activeSelf());
    // Turns false once the view is destroyed, so it can be tested after the closing time, when the
    // plain pointer must no longer be used.
    Ref<VipView> alive(view);
    view->noThanksButton->Press();
    engine().StepSeconds(0.6);
    EXPECT_FALSE(alive);
    // Declining only closes the offer: the race still waits for its start and all four racers
    // stay.
    EXPECT_FALSE(GameController::Instance->levelIsStarted);
    EXPECT_EQ(Racers().size(), 4u);

    EXPECT_EQ(Open(vipLevel), nullptr) << "restarting the declined level shows no offer";
}

TEST_F(Vip, AcceptingByTheVideoRacesTheChallengerAloneInItsOwnLook) {
    // This first load is there for FirstVipLevel; the view it returns is replaced on the next
    // line.
    VipView* view = Open(1);
    view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    VipController& vip = *VipController::Instance;
    // The portrait: the challenger's model on its own stage, drawn into the screen's picture.
    ASSERT_TRUE(view->vipCharacterPresenter);
    VipCharacterPresenter& stage = *view->vipCharacterPresenter;
    ASSERT_TRUE(stage.vipSkinModel);
    EXPECT_NE(stage.vipSkinModel->GetComponent<VipCharacter>(), nullptr);
    ASSERT_TRUE(stage.characterRenderTexture);
    EXPECT_EQ(stage.characterRenderTexture->width(), 512);
    // Camera and image have to share one texture: the camera draws the model into it and the
    // screen shows it.
    EXPECT_EQ(stage.vipCamera->targetTexture, stage.characterRenderTexture);
    EXPECT_EQ(view->characterImage->texture, stage.characterRenderTexture);
    auto* body = stage.vipSkinModel->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_TRUE(body && !body->materials.empty());
    EXPECT_EQ(body->materials[0]->color(), *vip.vipColor()) << "the portrait wears the challenger's colour";

    StepUntilAnswerable(view);
    // The refused connection is answered on the request thread, which a loaded machine may run late.
    for (int i = 0; i < 5000 && !view->LocationDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine().Step();
    }
    ASSERT_TRUE(view->LocationDone()) << "the lookup meets a closed port and ends";
    const std::string sentence = view->challengeLocalizedText->text;
    EXPECT_NE(sentence.find(vip.vipPlayerName()), std::string::npos) << sentence;
    // The lookup has failed at this point, yet there must be a city to name, set in yellow inside
    // the sentence.
    EXPECT_NE(sentence.find("<color=#ffff00>" + *vip.userLocation->city + "</color>"), std::string::npos) << sentence;

    ASSERT_TRUE(view->playVideoButton->isButtonActive);
    view->playVideoButton->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    EXPECT_EQ(kit->videos[0].placement, "VIP");
    // The success report alone starts the race; no close report is sent.
    kit->videos[0].report(NimblyVideoStatus::SUCCESS);
    engine().Step();
    EXPECT_TRUE(GameController::Instance->levelIsStarted);
    ASSERT_EQ(Racers().size(), 2u);
    // Picks the racer that is not the user, without relying on the order of the two.
    const Ref<SceneObject> challenger = Racers()[0] == Builder().UserPlayer ? Racers()[1] : Racers()[0];
    EXPECT_EQ(Name(challenger), vip.vipPlayerName());
    EXPECT_EQ(Model(challenger), vip.vipCharacter()->name());
    // The model that races must be the one shown in the portrait, and the colour check below does
    // the same for the colour.
    EXPECT_EQ(Model(challenger), stage.vipSkinModel->sceneObject()->name);
    EXPECT_EQ(challenger->GetComponent<Player>()->PlayerColor.color, *vip.vipColor());
    // The challenger must be easy to tell from the user, so the two colours may not match.
    EXPECT_NE(*vip.vipColor(), Builder().UserPlayer->GetComponent<Player>()->PlayerColor.color);
    Ref<VipView> alive(view);
    engine().StepSeconds(0.6);
    EXPECT_FALSE(alive) << "closed, and its stage with it";
    EXPECT_FALSE(engine().FindObjectOfType<VipCharacterPresenter>(true));
}

TEST_F(Vip, ThePortraitNodsEveryThreeToSixSeconds) {
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->vipCharacterPresenter && view->vipCharacterPresenter->vipSkinModel);
    const VipCharacter* nodding = view->vipCharacterPresenter->vipSkinModel->GetComponent<VipCharacter>();
    ASSERT_NE(nodding, nullptr);
    EXPECT_TRUE(nodding->animator) << "the model's own animator takes the trigger";
    // Nods are 3 to 6 seconds apart: at 2.9 seconds none can have happened, at 6.1 at least one
    // must have.
    engine().StepSeconds(2.9);
    EXPECT_EQ(nodding->nods, 0);
    engine().StepSeconds(3.2);
    EXPECT_GE(nodding->nods, 1);
    engine().StepSeconds(54.0);  // one minute in all
    // About 60 seconds hold at least 60 / 6 = 10 nods and at most 60 / 3 = 20.
    EXPECT_GE(nodding->nods, 10);
    EXPECT_LE(nodding->nods, 20);
}

TEST_F(Vip, AFailedVideoLeavesTheOfferOpenAndTheButtonUsable) {
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    StepUntilAnswerable(view);
    view->playVideoButton->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    kit->videos[0].report(NimblyVideoStatus::FAIL);
    // The button may take some frames to become active again, so the test waits up to 10 seconds
    // for it.
    EXPECT_TRUE(StepUntil([&] { return view->playVideoButton->isButtonActive; }, 600)) << "pressable again";
    EXPECT_TRUE(engine().FindObjectOfType<VipView>());
    // A failed video must change nothing else: the offer stays, the race has not started and the
    // field is whole.
    EXPECT_FALSE(GameController::Instance->levelIsStarted);
    EXPECT_EQ(Racers().size(), 4u);
}

TEST_F(Vip, TheOfferTakesTheTouchesMeantForTheStartScreen) {
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    engine().StepSeconds(1.0);  // the start screen's touch area is armed by now
    // Three points spread over the 540 x 960 screen, so that the offer has to cover the start area
    // as a whole and not only under its own buttons.
    for (engine::Vector2 at : {engine::Vector2{270, 300}, engine::Vector2{60, 900}, engine::Vector2{480, 60}}) {
        // Down and up arrive in separate frames, as in a real tap.
        engine::Input::Queue({engine::PointerEvent::Kind::Down, 0, at});
        engine().Step();
        engine::Input::Queue({engine::PointerEvent::Kind::Up, 0, at});
        engine().Step();
    }
    EXPECT_FALSE(GameController::Instance->levelIsStarted);
}

TEST_F(Vip, AcceptingAfterTheRaceHasStartedOnlyClosesTheOffer) {
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    // The race starts while the offer is still open, which a press on the video button could
    // otherwise run into.
    GameController::Instance->StartLevel();
    engine().Step();
    Ref<VipView> alive(view);
    // Once the level is running the field must not be cut any more, so accepting leaves all four
    // racers and the player count as they are.
    VipController::Instance->startVipRace();
    engine().StepSeconds(0.6);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Racers().size(), 4u);
    EXPECT_EQ(Builder().NumberOfPlayers, 4);
}

/// Parts left per area, and the racers each area keeps a parked vehicle for.
struct AreaState {
    // Areas lose parts when racers are removed, so the count is compared before and after the cut.
    std::size_t parts;
    // The pointers serve only as identities for comparison. They are not followed, so a racer
    // destroyed after the snapshot does no harm.
    std::set<const SceneObject*> parked;
};
std::vector<AreaState> Areas() {
    std::vector<AreaState> out;
    for (const auto& area : LevelBuilder::Instance->AssembleAreas) {
        AreaState s{area->VehicleItems.size(), {}};
        // An entry counts only while both racer and vehicle exist; a racer whose vehicle is gone
        // is not parked.
        for (const auto& [racer, vehicle] : area->vehicleDictionary())
            if (racer && vehicle) s.parked.insert(racer.Get());
        out.push_back(s);
    }
    return out;
}

TEST_F(Vip, TheFieldIsCutToTheUserAndTheLastComputerRacer) {
    struct Case {
        const char* name;
        int racers;
        // For example {0, -1, 1, 2} puts the first computer racer in front of the user and the
        // other two behind.
        std::vector<int> order;  ///< lane order as built, rearranged: -1 is the user, others index the computer racers
        int challenger;          ///< index into the computer racers; -1: none, nothing is cut
        int removed;
    };
    const std::vector<Case> cases = {
        {"[AI-a, user, AI-b, AI-c]", 4, {0, -1, 1, 2}, 2, 2},
        {"the only computer racer stands last", 2, {-1, 0}, 0, 0},
        {"a lone user", 1, {-1}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1, c.racers);
        std::vector<Ref<SceneObject>> computers;
        for (const auto& r : Racers())
            if (r != Builder().UserPlayer) computers.push_back(r);
        std::vector<Ref<SceneObject>> arranged;
        for (int i : c.order) arranged.push_back(i < 0 ? Builder().UserPlayer : computers[static_cast<std::size_t>(i)]);
        // Replaces the builder's list, so the cut below meets the order of this case and not the
        // one the level was built with.
        Racers() = arranged;
        const std::vector<AreaState> before = Areas();
        std::vector<engine::Vector3> lanesBefore;
        for (const auto& r : Racers()) lanesBefore.push_back(r->transform()->localPosition());

        VipController::Instance->RemoveExtraPlayersFromRace();
        // One frame passes before the checks, so that removed objects are really gone and their
        // references read as false.
        engine().Step();

        const std::vector<AreaState> after = Areas();
        // Without a computer racer there is no challenger, and the cut must leave count, lane and
        // parts untouched.
        if (c.challenger < 0) {
            EXPECT_EQ(Builder().NumberOfPlayers, c.racers);
            ASSERT_EQ(Racers().size(), 1u);
            EXPECT_EQ(Racers()[0]->transform()->localPosition(), lanesBefore[0]);
            EXPECT_EQ(after[0].parts, before[0].parts);
            continue;
        }
        const Ref<SceneObject> vip = computers[static_cast<std::size_t>(c.challenger)];
        // The user always comes first afterwards, wherever it stood before.
        EXPECT_EQ(Racers(), (std::vector<Ref<SceneObject>>{Builder().UserPlayer, vip}));
        EXPECT_EQ(Builder().NumberOfPlayers, 2);
        EXPECT_EQ(Name(vip), VipController::Instance->vipPlayerName());
        // Exactly one computer racer, the challenger, may still exist.
        for (std::size_t i = 0; i < computers.size(); ++i)
            EXPECT_EQ(static_cast<bool>(computers[i]), static_cast<int>(i) == c.challenger) << "computer racer " << i;
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t a = 0; a < after.size(); ++a) {
            const int slots = AssembleArea::PartSlotsOf(Builder().AssembleAreas[a]->VehicleType);
            // Each removed racer takes one vehicle's worth of parts out of every area. If a
            // vehicle had 5 slots, removing two racers would leave 10 parts fewer.
            EXPECT_EQ(after[a].parts, before[a].parts - static_cast<std::size_t>(slots * c.removed)) << "area " << a;
            EXPECT_EQ(after[a].parked, (std::set<const SceneObject*>{Builder().UserPlayer.Get(), vip.Get()})) << "area " << a;
            // No entry may point to a destroyed part, so parts must leave the list as well as the
            // scene.
            for (const auto& item : Builder().AssembleAreas[a]->VehicleItems) EXPECT_TRUE(item) << "area " << a;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            const engine::Vector3 p = Racers()[i]->transform()->localPosition();
            // After the cut the two racers stand on the lanes for indices 0 and 1, and the
            // vehicles parked for them must share that x in every area.
            EXPECT_FLOAT_EQ(p.x, Builder().GetSpawnPosForPlayerIndex(static_cast<int>(i)).x) << "lane " << i;
            for (const auto& area : Builder().AssembleAreas)
                EXPECT_FLOAT_EQ(area->GetPlayerVehicle(Racers()[i].Get())->transform()->localPosition().x, p.x);
        }
    }
}

TEST_F(Vip, TheChallengerLooksDifferentFromTheUserOrKeepsItsOwnLook) {
    Open(1);
    VipController& vip = *VipController::Instance;
    const engine::Color user = Builder().UserPlayer->GetComponent<Player>()->PlayerColor.color;
    const engine::Color other{0.1f, 0.2f, 0.3f, 1.0f}, third{0.9f, 0.8f, 0.7f, 1.0f};
    struct Case { std::vector<engine::Color> colors; std::set<std::vector<float>> drawn; };  // empty set: none
    // Turns a colour into a vector of floats, which std::set can order.
    const auto key = [](const engine::Color& c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
    // The user's colour is never drawn: {user} and an empty list give nothing, {user, other} gives
    // only other, and {other, user, third} gives both of the others.
    for (const Case& c : std::vector<Case>{{{user}, {}}, {{}, {}}, {{user, other}, {key(other)}},
                                           {{other, user, third}, {key(other), key(third)}}}) {
        vip.vipColors = c.colors;
        std::set<std::vector<float>> seen;
        // With two candidates that are equally likely, 64 draws miss one of them with a chance of
        // about 1 in 2^63.
        for (int i = 0; i < 64; ++i)
            if (const auto drawn = vip.GetVipColor()) seen.insert(key(*drawn));
        EXPECT_EQ(seen, c.drawn) << c.colors.size() << " colours";
    }

    // Nothing to draw from: the challenger races in the model and colour it was built with.
    Open(1);
    // Fetched again after the load instead of using the earlier reference, whose colour list was
    // changed by the cases above.
    VipController& fresh = *VipController::Instance;
    fresh.vipCharacters.clear();
    fresh.vipColors.clear();
    // The challenger is the last computer racer, so when the user stands last it is the one
    // before.
    const Ref<SceneObject> last = Racers().back() == Builder().UserPlayer ? Racers()[Racers().size() - 2] : Racers().back();
    const std::string model = Model(last);
    const engine::Color color = last->GetComponent<Player>()->PlayerColor.color;
    fresh.RemoveExtraPlayersFromRace();
    engine().Step();
    EXPECT_EQ(Model(last), model);
    EXPECT_EQ(last->GetComponent<Player>()->PlayerColor.color, color);
    // The field is still cut to two; only the change of look is skipped.
    EXPECT_EQ(Racers().size(), 2u);
}

TEST_F(Vip, ASlowLookupKeepsTheTemplateTextWhileTheButtonsWork) {
    test::LocalHttpServer server;
    server.Answer("/echo", {200, "203.0.113.7", 30.0});  // answers long after the test is over
    LocationSettings settings = LocationSettings::Current();
    settings.useGeoLocation = false;
    settings.ipEchoUrl = server.Url("/echo");
    // Has to be set before the level opens, because the offer starts its lookup with these
    // settings.
    LocationSettings::Set(settings);
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    const std::string authored = "A new challenger wants to race you!";
    StepUntilAnswerable(view);
    // The buttons are usable while the lookup is still waiting, so the entrance does not depend on
    // the answer.
    ASSERT_FALSE(view->LocationDone());
    // Until the answer comes, the text written in the template stays on the screen.
    EXPECT_EQ(view->challengeLocalizedText->text, authored);
    view->playVideoButton->button->Press();
    ASSERT_EQ(kit->videos.size(), 1u);
    kit->videos[0].report(NimblyVideoStatus::SUCCESS);
    // Accepting and closing must work with the request still open.
    engine().StepSeconds(0.6);
    EXPECT_TRUE(GameController::Instance->levelIsStarted);
    EXPECT_EQ(Racers().size(), 2u);
    EXPECT_FALSE(engine().FindObjectOfType<VipView>(true)) << "gone with its lookup; the late answer finds no one";
}

TEST(VipSentence, TheCityIsYellowAndANameCannotPlantAPlaceholder) {
    EXPECT_EQ(VipView::ChallengeSentence("Lea", "Lyon"), "Lea from <color=#ffff00>Lyon</color> challenges you to a race!");
    // If the name were put in first and the city then replaced every {1}, this would read "Lyon
    // from Lyon". The braces in the name have to stay as plain text.
    EXPECT_EQ(VipView::ChallengeSentence("{1}", "Lyon"), "{1} from <color=#ffff00>Lyon</color> challenges you to a race!");
}

TEST_F(Vip, TheChallengeIsInThePlayersLanguage) {
    using OstraModules::Localization::LocalizationController;
    LocalizationController* localization = LocalizationController::Create();
    struct Case { const char* language; const char* name; const char* sentence; };
    // The French case also uses a name with braces, so the placeholder rule is checked on a
    // translated sentence too.
    for (const Case& c : {Case{"en", "Lea", "Lea from <color=#ffff00>Lyon</color> challenges you to a race!"},
                          Case{"de", "Lea", "Lea aus <color=#ffff00>Lyon</color> fordert dich zum Rennen heraus!"},
                          Case{"fr", "{1}", "{1} de <color=#ffff00>Lyon</color> te défie à la course !"},
                          Case{"pt", "Lea", "Lea de <color=#ffff00>Lyon</color> desafia você para uma corrida!"}}) {
        localization->SetLanguage(c.language);
        EXPECT_EQ(VipView::ChallengeSentence(c.name, "Lyon"), c.sentence) << c.language;
    }
    // On the screen, an answer that comes before the challenger is shown (here at once: the
    // device's location switch is off) is not covered by the waiting sentence.
    localization->SetLanguage("de");
    LocationSettings settings = LocationSettings::Current();
    settings.useGeoLocation = true;
    // With the location switch off there is nothing to wait for, so the answer is there before the
    // entrance has ended.
    settings.device.enabledByUser = false;
    LocationSettings::Set(settings);
    Open(1);
    VipView* view = Open(FirstVipLevel());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->LocationDone()) << "answered at once";
    StepUntilAnswerable(view);
    // The entrance has ended by now, so this fails if showing the challenger wrote the waiting
    // sentence over the finished one.
    EXPECT_EQ(view->challengeLocalizedText->text,
              VipView::ChallengeSentence(VipController::Instance->vipPlayerName(), *VipController::Instance->userLocation->city));
    // This test created the controller, so it removes it and clears the instance. Otherwise later
    // tests would find a German or destroyed controller.
    engine::Destroy(localization->sceneObject());
    LocalizationController::Instance = {};
}

}  // namespace
