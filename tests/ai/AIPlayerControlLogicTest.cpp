#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/core/TaskScheduler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/assembly/GoldItem.h"
#include "game/players/AIPlayerControlLogic.h"
#include "game/race/RoutineController.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector3;

namespace {

/// The real race on foot with every opponent standing still; a test hands one of them back to
/// its computer control and takes every part of the area out of play but the ones it places.
class AiOnFoot : public RaceOnFoot {
protected:
    void SetUp() override {
        RaceOnFoot::SetUp();
        racer = Opponent(0);
        other = Opponent(1);
        ASSERT_NE(racer, nullptr);
        ai = dynamic_cast<AIPlayerControlLogic*>(racer->ControlLogic.get());
        ASSERT_NE(ai, nullptr);
        for (VehicleItem* item : builder->AssembleAreas[0]->LiveVehicleItems()) {
            item->CanBePickedUp = false;
            item->transform()->SetPosition(Vector3(item->transform()->position().x, 0.5f, 60.0f));  // far off
        }
    }
    /// A part of the racer's kind back in play, at a world position.
    VehicleItem* Place(int index, Vector3 at) {
        VehicleItem* item = builder->AssembleAreas[0]->LiveVehicleItems()[static_cast<std::size_t>(index)];
        item->CanBePickedUp = true;
        item->transform()->SetPosition(at);
        return item;
    }
    /// How well the racer's stick points at target, -1 to 1.
    float Heading(const engine::SceneObject* target) const {
        const Vector3 d = ai->GetDirToSceneObject(target);
        const float a = glm::length(racer->controlDir), b = glm::length(d);
        return a > 0 && b > 0 ? glm::dot(racer->controlDir, d) / (a * b) : 0.0f;
    }
    bool Carries(const Player* p, const VehicleItem* item) const {
        return std::find(p->ItemsCarrying.begin(), p->ItemsCarrying.end(), item) != p->ItemsCarrying.end();
    }
    template <class Pred>
    bool StepUntil(Pred pred, int limit) {
        for (int i = 0; i < limit && !pred(); ++i) engine->Step();
        return pred();
    }
    Vector3 At(float dx, float dz) const { return racer->transform()->position() + Vector3(dx, 0.5f, dz); }

    Player* racer = nullptr;
    Player* other = nullptr;
    AIPlayerControlLogic* ai = nullptr;
};

}  // namespace

TEST_F(AiOnFoot, TheClosestPartFitsIsFreeAndNotGivenUp) {
    struct Case {
        const char* name;
        std::function<void(VehicleItem* near, VehicleItem* far, std::vector<engine::Ref<VehicleItem>>& excluded)> setUp;
        int expected;  ///< 0 the near part, 1 the far one, -1 none
    };
    const std::vector<Case> cases = {
        {"both free", [](VehicleItem*, VehicleItem*, auto&) {}, 0},
        {"near one given up", [](VehicleItem* n, VehicleItem*, auto& ex) { ex.emplace_back(n); }, 1},
        {"near one placed on a vehicle", [](VehicleItem* n, VehicleItem*, auto&) { n->CanBePickedUp = false; }, 1},
        {"near one of another kind", [](VehicleItem* n, VehicleItem*, auto&) { n->VehicleType = VehicleType::Motorbike; }, 1},
        {"near one carried by the racer", [this](VehicleItem* n, VehicleItem*, auto&) { racer->ItemsCarrying.emplace_back(n); }, 1},
        {"near one carried by another racer", [this](VehicleItem* n, VehicleItem*, auto&) { other->ItemsCarrying.emplace_back(n); }, 0},
        {"near one still falling", [](VehicleItem* n, VehicleItem*, auto&) { n->isFalling = true; }, 0},
        {"nothing left", [](VehicleItem* n, VehicleItem* f, auto& ex) { ex.emplace_back(n); f->CanBePickedUp = false; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleItem* near = Place(0, At(3, 0));
        VehicleItem* far = Place(1, At(-5, 0));
        near->VehicleType = far->VehicleType = racer->Vehicle->VehicleType;
        near->isFalling = false;
        racer->ItemsCarrying.clear();
        other->ItemsCarrying.clear();
        std::vector<engine::Ref<VehicleItem>> excluded;
        c.setUp(near, far, excluded);
        const VehicleItem* expected = c.expected == 0 ? near : c.expected == 1 ? far : nullptr;
        EXPECT_EQ(ai->GetClosestCarItem(excluded), expected);
    }
    racer->ItemsCarrying.clear();
    other->ItemsCarrying.clear();
}

TEST_F(AiOnFoot, WithGoldInMindAFreeGoldPartOnTheWayHomeComesBeforeTheNearestPart) {
    // Along the line from the racer to its own vehicle: the plain part 3 units behind the racer,
    // the gold part 4 units ahead, so the gold one is further but on the way.
    Vector3 toHome = racer->Vehicle->transform()->position() - racer->transform()->position();
    toHome.y = 0.0f;
    toHome = glm::normalize(toHome);
    const auto along = [&](float d) { return racer->transform()->position() + toHome * d + Vector3(0, 0.5f, 0); };
    struct Case {
        const char* name;
        bool goesForGold;
        std::function<void(VehicleItem* gold, std::vector<engine::Ref<VehicleItem>>& excluded)> setUp;
        bool takesGold;
    };
    const std::vector<Case> cases = {
        {"a computer racer takes the nearest", false, [](VehicleItem*, auto&) {}, false},
        {"free and on the way", true, [](VehicleItem*, auto&) {}, true},
        {"12 units the other way", true, [&](VehicleItem* g, auto&) { g->transform()->SetPosition(along(-12)); }, false},
        {"carried by another racer", true, [this](VehicleItem* g, auto&) { other->ItemsCarrying.emplace_back(g); g->boxCollider->SetEnabled(false); }, false},
        {"still falling", true, [](VehicleItem* g, auto&) { g->isFalling = true; }, false},
        {"given up", true, [](VehicleItem* g, auto& ex) { ex.emplace_back(g); }, false},
        {"of another kind", true, [](VehicleItem* g, auto&) { g->VehicleType = VehicleType::Motorbike; }, false},
    };
    VehicleItem* near = Place(0, along(-3));
    VehicleItem* gold = Place(1, along(4));
    gold->sceneObject()->AddComponent<GoldItem>();
    ASSERT_TRUE(gold->IsGoldItem());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        near->VehicleType = gold->VehicleType = racer->Vehicle->VehicleType;
        gold->transform()->SetPosition(along(4));
        gold->isFalling = false;
        gold->boxCollider->SetEnabled(true);
        other->ItemsCarrying.clear();
        ai->settings.goesForGold = c.goesForGold;
        std::vector<engine::Ref<VehicleItem>> excluded;
        c.setUp(gold, excluded);
        EXPECT_EQ(ai->GetClosestCarItem(excluded), c.takesGold ? gold : near);
    }
    other->ItemsCarrying.clear();
}

TEST_F(AiOnFoot, OfTwoPartsAsNearTheEarlierInTheListWins) {
    VehicleItem* first = Place(0, At(-4, 0));
    VehicleItem* second = Place(1, At(4, 0));
    EXPECT_EQ(ai->GetClosestCarItem({}), first);
    second->transform()->SetPosition(At(3.9f, 0));
    EXPECT_EQ(ai->GetClosestCarItem({}), second);
}

TEST_F(AiOnFoot, FetchesTheNearestPartAndDeliversItToItsOwnVehicle) {
    VehicleItem* part = Place(0, At(6, 5));
    const int before = racer->Vehicle->CountNumberOfVehicleItems();
    ai->RestartLogic();
    ASSERT_TRUE(StepUntil([&] { return Carries(racer, part); }, 300));
    ASSERT_TRUE(StepUntil([&] { return racer->ItemsCarrying.empty(); }, 600));
    EXPECT_EQ(racer->Vehicle->CountNumberOfVehicleItems(), before + 1);
}

TEST_F(AiOnFoot, WithNoPartLeftItKeepsRunningTheWayItWent) {
    racer->controlDir = Vector3(0.1f, 0, 0);
    ai->RestartLogic();
    engine->Step(31);  // the first errand starts after half a second
    const Vector3 from = racer->transform()->position();
    engine->Step(20);
    const Vector3 moved = racer->transform()->position() - from;
    EXPECT_TRUE(racer->isRunning);
    EXPECT_GT(moved.x, 2.5f);  // 20 frames at 10 units/s, after the one that only starts the run
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(racer->controlDir.x, 0.1f, 1e-6f);
    EXPECT_EQ(racer->controlDir.y, 0.0f);
}

TEST_F(AiOnFoot, ChasesAPartAnotherRacerTookUntilItGivesUpAfterTwoSeconds) {
    other->transform()->SetPosition(racer->transform()->position() + Vector3(5, 0, 0));
    VehicleItem* taken = Place(0, other->transform()->position());
    engine->Step(2);
    ASSERT_TRUE(Carries(other, taken));
    VehicleItem* free = Place(1, At(-2, 12));
    ai->RestartLogic();

    // 0.5 s before the errand, then two seconds on the part on the other racer's head.
    int turnedToFree = -1;
    float towardsTaken = -1.0f;
    for (int frame = 1; frame <= 400 && !Carries(racer, free); ++frame) {
        engine->Step();
        // Pressing against the carrier counts as chasing too: the stick may swing there.
        const bool atCarrier = glm::distance(racer->transform()->position(), other->transform()->position()) < 2.0f;
        if (frame == 120) towardsTaken = atCarrier ? 1.0f : Heading(taken->sceneObject());
        if (turnedToFree < 0 && Heading(free->sceneObject()) > 0.9f) turnedToFree = frame;
    }
    EXPECT_GT(towardsTaken, 0.8f);  // still after the taken part (or pressing against its carrier)
    EXPECT_GE(turnedToFree, 150);   // not before the give-up, 2.5 s after the restart
    EXPECT_LE(turnedToFree, 185);   // and soon after it: the stick turns a tenth a frame
    EXPECT_TRUE(Carries(racer, free));
    EXPECT_TRUE(Carries(other, taken));
}

TEST_F(AiOnFoot, AfterAPauseItStartsOverAndACarriedPartGoesStraightToTheVehicle) {
    struct Case { bool carrying; int firstMoveMin, firstMoveMax; };
    for (const Case c : {Case{false, 30, 32}, Case{true, 60, 63}}) {
        SCOPED_TRACE(c.carrying ? "carrying" : "empty-handed");
        VehicleItem* part = Place(0, c.carrying ? racer->transform()->position() : At(-8, 6));
        engine->Step();
        ASSERT_EQ(Carries(racer, part), c.carrying);
        ai->RestartLogic();
        engine->Step(45);
        builder->StopAllAILogic();
        engine->Step(20);
        builder->StartAllAILogic();
        int firstMove = 0;
        for (int frame = 1; frame <= 120 && !firstMove; ++frame) {
            engine->Step();
            if (racer->isMoving) firstMove = frame;
        }
        EXPECT_GE(firstMove, c.firstMoveMin);
        EXPECT_LE(firstMove, c.firstMoveMax);
        if (c.carrying) {
            engine->Step(30);
            EXPECT_GT(Heading(racer->Vehicle->sceneObject()), 0.9f);
            const int before = racer->Vehicle->CountNumberOfVehicleItems();
            EXPECT_TRUE(StepUntil([&] { return racer->Vehicle->CountNumberOfVehicleItems() == before + 1; }, 600));
        }
        ai->StopLogic();
        racer->ItemsCarrying.clear();
        part->CanBePickedUp = false;
    }
}

TEST_F(AiOnFoot, TheControlsTasksLiveOnAHostUnderTheRacerAndStopTogether) {
    ai->RestartLogic();
    ASSERT_TRUE(ai->routineController);
    engine::SceneObject* host = ai->routineController->sceneObject();
    EXPECT_EQ(host->name, "AIRoutineController");
    EXPECT_EQ(host->transform()->parent(), racer->transform());
    const std::size_t running = engine->tasks().RunningCount();
    ai->StopLogic();
    EXPECT_EQ(engine->tasks().RunningCount(), running - 1);
    ai->RestartLogic();
    ai->RestartLogic();
    EXPECT_EQ(engine->tasks().RunningCount(), running);  // restarting never piles tasks up
    EXPECT_EQ(ai->routineController->sceneObject(), host);  // one host for good
}

TEST_F(AiOnFoot, AStartDuringThePauseDoesNothing) {
    AIPlayerControlLogic fresh;
    builder->StopAllAILogic();
    fresh.StartLogic(racer);
    EXPECT_FALSE(fresh.player);
    EXPECT_FALSE(fresh.routineController);
    builder->StartAllAILogic();
}

namespace {

/// A loose crate as the pushable-box stretches have them: a crate a vehicle shoved into an area
/// ends up lying in a racer's way.
engine::SceneObject* DropCrate(Vector3 at) {
    engine::SceneObject* crate = engine::SceneObject::Create("Crate");
    crate->layer = std::max(0, engine::LayerMask::NameToLayer("MoveableBox"));
    crate->transform()->SetPosition(at);
    crate->transform()->SetLocalScale(Vector3(1.5f));
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<engine::Rigidbody>()->mass = 0.5f;
    return crate;
}

}  // namespace

// A racer pushing something head-on gives it its own speed, which drops to nothing as the
// thing resists: the two come to rest together, and a racer steering straight at its target
// would press there for good. Each case stalls the racer dead on its line.
TEST_F(AiOnFoot, StepsAroundWhatHoldsItUntilTheErrandIsDone) {
    struct Case {
        const char* name;
        bool delivering;     ///< carrying a part to the vehicle; else after the one part left
        bool racerInTheWay;  ///< the other racer blocks the line, chasing the part this one carries
    };
    const Case cases[] = {
        {"crate between the racer and its vehicle", true, false},
        {"crate between the racer and the last part", false, false},
        {"another racer in the way, after the part this one carries", true, true},
    };
    const Vector3 home = racer->Vehicle->transform()->position();
    const float feet = racer->transform()->position().y;
    other->transform()->SetPosition(Vector3(home.x + 8.0f, feet, home.z + 16.0f));
    racer->transform()->SetPosition(Vector3(home.x, feet, home.z + 10.0f));
    engine->Step();
    EXPECT_EQ(AIPlayerControlLogic::WhatHolds(*racer), "nothing");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 start(home.x, feet, home.z + 10.0f);
        racer->transform()->SetPosition(start);
        racer->controlDir = Vector3(0.0f);
        VehicleItem* part = Place(index++, c.delivering ? start + Vector3(0, 0.5f, 0) : Vector3(home.x, 0.5f, home.z + 3.0f));
        engine->Step();
        ASSERT_EQ(Carries(racer, part), c.delivering);
        engine::SceneObject* crate = nullptr;
        if (c.racerInTheWay) {
            other->transform()->SetPosition(Vector3(home.x, feet, home.z + 6.5f));
            other->ControlLogic->RestartLogic();
        } else {
            // Touching the racer, which starts from rest: its first push has no speed to give.
            const engine::CharacterController* capsule = racer->characterController.Get();
            crate = DropCrate(Vector3(home.x, 0.75f, start.z - 0.75f - capsule->radius - capsule->skinWidth * 0.5f));
        }
        const int before = racer->Vehicle->CountNumberOfVehicleItems();
        ai->RestartLogic();
        // Held, and left alone until the stall time is up.
        engine->Step(150);
        const Vector3 held = racer->transform()->position() - start;
        EXPECT_LT(glm::length(Vector3(held.x, 0.0f, held.z)), ai->settings.stallRadius);
        EXPECT_EQ(AIPlayerControlLogic::WhatHolds(*racer), c.racerInTheWay ? other->sceneObject()->name : std::string("Crate"));
        const bool done = StepUntil([&] {
            return c.delivering ? racer->Vehicle->CountNumberOfVehicleItems() == before + 1 : Carries(racer, part);
        }, 60 * 20);
        EXPECT_TRUE(done);
        ai->StopLogic();
        other->ControlLogic->StopLogic();
        other->transform()->SetPosition(Vector3(home.x + 8.0f, feet, home.z + 16.0f));
        racer->ItemsCarrying.clear();
        part->CanBePickedUp = false;
        if (part->transform()->parent() == racer->transform()) {
            part->transform()->SetParent(nullptr, true);
            part->transform()->SetPosition(Vector3(home.x, 0.5f, 60.0f));
        }
        if (crate) engine::Destroy(crate);
        engine->Step();
    }
}
