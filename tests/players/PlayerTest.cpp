/*
 * Exercises racers on foot in a running level: running and turning, picking up, delivering and
 * losing parts, knocking others over, the pause, colours and parked vehicles. The fixture has
 * stopped the opponents' own control, so the tests place racers and parts by hand, step the engine
 * and read the outcome. Where a racer has to run, a steady control is installed as its
 * ControlLogic; its task calls Move every frame and the racer turns that into motion in the next
 * step.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/players/ComputerDrivenUserControlLogic.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector3;

namespace {

/// A control that pushes the same stick every frame from its frame task, as a real one does.
class SteadyControl : public PlayerControlLogic {
public:
    // Read again on every frame, so a test may set or change it at any time, also before
    // StartLogic.
    Vector3 dir{0, 0, 0};
    engine::Ref<Player> player;
    engine::TaskHandle task;
    // The player is stored before the task starts, because Run tests it at once and would end
    // straight away on an empty reference.
    void StartLogic(Player* p) override {
        player = p;
        task = p->StartTask(Run());
    }
    // Stops the old task first; otherwise two tasks would both push the racer.
    void RestartLogic() override {
        StopLogic();
        StartLogic(player.Get());
    }
    // Does nothing before the first StartLogic, when there is no player. The player is kept
    // afterwards, which is what lets RestartLogic start again.
    void StopLogic() override {
        if (player) player->StopTask(task);
    }

private:
    engine::Task Run() {
        while (player) {
            player->Move(dir);
            co_await engine::NextFrame();
        }
    }
};

// Degrees about the vertical axis, taken from the visual and not from the racer's root: 0 looks
// along +z and 90 along +x, hence x before z in atan2.
float Heading(const Player* p) {
    const Vector3 f = p->playerVisual->transform()->forward();
    return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}

}  // namespace

TEST_F(RaceOnFoot, TheFirstMoveOnlyStartsTheRunThenEveryLengthRunsAtTheSameSpeed) {
    struct Case { float length; bool runs; };
    // The threshold for starting a run lies between 0.005 and 0.02. The length of 3 shows that an
    // oversized stick is cut to controlMagnitude and gains no speed.
    for (const Case c : {Case{0.005f, false}, Case{0.02f, true}, Case{0.1f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.length);
        Player* racer = Opponent(0);
        // The same opponent serves every case, so the previous control and run state are cleared
        // before the new one starts.
        racer->ControlLogic.reset();
        racer->isRunning = false;
        auto control = std::make_unique<SteadyControl>();
        SteadyControl* steady = control.get();
        racer->ControlLogic = std::move(control);
        steady->dir = Vector3(0, c.length, 0);
        const Vector3 before = racer->transform()->position();
        steady->StartLogic(racer);  // the first Move happens at once
        EXPECT_EQ(racer->isRunning, c.runs);
        EXPECT_LE(glm::length(racer->controlDir), racer->controlMagnitude + 1e-6f);
        EXPECT_NEAR(racer->transform()->position().z, before.z, 1e-4f);  // nothing moved yet
        engine->Step();
        const float moved = racer->transform()->position().z - before.z;
        // Ten units a second at 60 frames a second is 10 / 60, about 0.167 units a frame, whatever
        // the stick length. The stick's y drives world z.
        EXPECT_NEAR(moved, c.runs ? 10.0f / 60.0f : 0.0f, 1e-3f);
        steady->StopLogic();
        engine->Step();
        EXPECT_FALSE(racer->isRunning);  // the first frame without a Move stops the run
    }
}

TEST_F(RaceOnFoot, TurnsHalfTheRemainingAnglePerFrame) {
    Player* racer = Opponent(1);
    auto control = std::make_unique<SteadyControl>();
    SteadyControl* steady = control.get();
    racer->ControlLogic = std::move(control);
    racer->playerVisual->transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
    steady->dir = Vector3(0.1f, 0, 0);  // to the right, a quarter turn away
    steady->StartLogic(racer);
    EXPECT_NEAR(Heading(racer), 0.0f, 1e-3f);
    // The goal is 90 degrees and each frame halves what is left: 45 remain after the first, 22.5
    // after the second and 11.25 after the third.
    for (const float expected : {45.0f, 67.5f, 78.75f}) {
        engine->Step();
        EXPECT_NEAR(Heading(racer), expected, 0.05f);
    }
}

TEST_F(RaceOnFoot, PicksUpOneFittingPartAndIgnoresTheWrongKind) {
    VehicleItem* first = LoosePart();
    ASSERT_NE(first, nullptr);
    PutPartAt(first, user);
    engine->Step();
    ASSERT_EQ(user->ItemsCarrying.size(), 1u);
    EXPECT_EQ(first->transform()->parent(), user->transform());
    EXPECT_NEAR(first->transform()->localPosition().y, 2.2f, 1e-4f);
    EXPECT_FALSE(first->boxCollider->enabled());
    EXPECT_EQ(engine::Haptics::Count(engine::HapticTypes::LightImpact), 1);

    struct Case { const char* what; bool fullHands; VehicleType kind; };
    // Each case leaves one reason to refuse the part. In the first the hands are full and the kind
    // fits; in the second the hands are emptied, so the kind alone decides.
    for (const Case c : {Case{"capacity one", true, VehicleType::Car}, Case{"wrong kind", false, VehicleType::Motorbike}}) {
        SCOPED_TRACE(c.what);
        if (!c.fullHands) user->DropAllItemsCarrying();
        VehicleItem* other = LoosePart();
        ASSERT_NE(other, nullptr);
        other->VehicleType = c.kind;
        PutPartAt(other, user);
        engine->Step();
        EXPECT_NE(other->transform()->parent(), user->transform());
        EXPECT_TRUE(other->boxCollider->enabled());
        EXPECT_EQ(std::count(user->ItemsCarrying.begin(), user->ItemsCarrying.end(), engine::Ref<VehicleItem>(other)), 0);
    }
}

TEST_F(RaceOnFoot, APartTouchedByTwoRacersInOneStepGoesToOneOfThem) {
    Player* a = Opponent(0);
    Player* b = Opponent(1);
    VehicleItem* part = LoosePart();
    ASSERT_NE(part, nullptr);
    const Vector3 spot = part->transform()->position();
    // The racers stand 0.3 to either side of the part, so both reach it in the same step. The test
    // adds up what they carry, because it doesn't matter which of them wins.
    a->transform()->SetPosition(spot + Vector3(-0.3f, -0.5f, 0));
    b->transform()->SetPosition(spot + Vector3(0.3f, -0.5f, 0));
    engine->Step();
    const std::size_t carried = a->ItemsCarrying.size() + b->ItemsCarrying.size();
    EXPECT_EQ(carried, 1u);
    EXPECT_EQ(engine::Haptics::TotalCount(), 0);  // computer racers never vibrate
}

TEST_F(RaceOnFoot, DeliversToItsOwnVehicleOnlyAndThePartFliesIntoTheFirstSlot) {
    Vehicle* own = user->Vehicle.Get();
    ASSERT_NE(own, nullptr);
    Vehicle* foreign = Opponent(0)->Vehicle.Get();
    ASSERT_NE(foreign, nullptr);
    // Made active so that the refusal comes from ownership and not from the vehicle being switched
    // off.
    foreign->sceneObject()->SetActive(true);
    for (Vehicle* v : {foreign, own}) {
        VehicleItem* part = LoosePart();
        PutPartAt(part, user);
        engine->Step();
        ASSERT_EQ(user->ItemsCarrying.size(), 1u);
        // Walk up against the vehicle's side.
        user->transform()->SetPosition(v->transform()->position() + Vector3(1.45f, 0.2f, 0));
        engine->Step(2);
        const bool mine = v == own;
        SCOPED_TRACE(mine ? "own vehicle" : "someone else's");
        EXPECT_EQ(user->ItemsCarrying.empty(), mine);
        EXPECT_EQ(v->CountNumberOfVehicleItems(), mine ? 1 : 0);
        if (!mine) {
            // The refused part is still on the user's head and would block the pick-up in the next
            // pass, where capacity is one.
            user->DropAllItemsCarrying();
            continue;
        }
        // 40 frames are about 0.67 seconds, enough for the flight to end before the slot is
        // checked.
        engine->Step(40);  // the flight takes half a second
        engine::Transform* slot = own->vehicleItemPositions[0]->transform();
        EXPECT_EQ(part->transform()->parent(), slot);
        EXPECT_NEAR(glm::length(part->transform()->localPosition()), 0.0f, 1e-4f);
        EXPECT_EQ(part->transform()->localScale(), Vector3(1, -1, 1));
        EXPECT_FALSE(part->CanBePickedUp);
    }
}

TEST_F(RaceOnFoot, OnlyTheRunningUserKnocksOthersOver) {
    struct Case { const char* what; bool userRuns; bool opponentRuns; bool falls; };
    int n = 0;
    for (const Case c : {Case{"running user", true, false, true}, Case{"standing user", false, false, false},
                         Case{"running opponent", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // A new opponent for each case, so no one starts with the effects of an earlier fall.
        Player* other = Opponent(n++);
        ASSERT_TRUE(other->CanControl);
        other->transform()->SetPosition(user->transform()->position() + Vector3(0.75f, 0, 0));
        // The run flags are set by hand just before the single step that brings the contact, so no
        // control has to drive either racer.
        user->isRunning = c.userRuns;
        other->isRunning = c.opponentRuns;
        engine->Step();
        EXPECT_EQ(!other->CanControl, c.falls);
        EXPECT_TRUE(user->CanControl);
        engine->Step(90);  // everyone is up again
        EXPECT_TRUE(other->CanControl);
        // Moves this opponent 30 units off, out of the user's reach when the next one is placed.
        other->transform()->SetPosition(other->transform()->position() + Vector3(0, 0, 30));
        engine->Step();
    }
}

TEST_F(RaceOnFoot, AKnockedOverRacerDropsItsPartAndIgnoresContactsWhileDown) {
    Player* racer = Opponent(0);
    VehicleItem* part = LoosePart();
    PutPartAt(part, racer);
    engine->Step();
    ASSERT_EQ(racer->ItemsCarrying.size(), 1u);
    racer->Fall(Vector3(0, 0, 1));
    EXPECT_TRUE(racer->ItemsCarrying.empty());
    EXPECT_TRUE(part->isFalling);
    VehicleItem* another = LoosePart();
    PutPartAt(another, racer);
    engine->Step();
    EXPECT_TRUE(racer->ItemsCarrying.empty());  // no pickups while down
    // With the step above this makes 62 frames, just over a second, after which the racer has
    // control again.
    engine->Step(61);
    EXPECT_TRUE(racer->CanControl);
}

TEST_F(RaceOnFoot, ThePauseFreezesTheStepsAndMove) {
    Player* racer = Opponent(0);
    racer->isRunning = true;
    // Despite its name this also blocks Move on a racer with no logic running: the call leaves the
    // direction at zero, and the run flag set above stays as it was.
    builder->StopAllAILogic();
    racer->Move(Vector3(0.1f, 0, 0));
    EXPECT_FALSE(racer->isMoving);
    EXPECT_EQ(racer->controlDir, Vector3(0.0f));
    engine->Step(3);
    EXPECT_TRUE(racer->isRunning);  // the late step did not stop the run
    builder->StartAllAILogic();
    engine->Step();
    EXPECT_FALSE(racer->isRunning);
}

TEST_F(RaceOnFoot, TheBodyTakesTheColourTheClothesTheSecondaryColourOnEveryRecolour) {
    // Finds a renderer by object name, inactive ones included, and reads its current material on
    // each call, so a swapped material is noticed. An unknown name gives transparent black, which
    // can't equal the opaque stub colours.
    auto colorOf = [&](const char* part) {
        for (engine::MeshRenderer* r : user->playerModel->sceneObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->sceneObject()->name == part) return r->sharedMaterial()->color();
        return engine::Color(0, 0, 0, 0);
    };
    const engine::Color legs = colorOf("LegL");
    // The second shade shows that recolouring still works on a model that has already been
    // recoloured.
    for (const float shade : {0.2f, 0.7f}) {
        SCOPED_TRACE(shade);
        kitrace::ColorStub stub;
        stub.color = engine::Color(shade, 0.1f, 0.1f, 1);
        stub.secondaryColor = engine::Color(0.1f, shade, 0.1f, 1);
        user->SetCharacterColor(stub);
        EXPECT_EQ(colorOf("Body"), stub.color);
        EXPECT_EQ(colorOf("ArmL"), stub.secondaryColor);
        EXPECT_EQ(colorOf("ArmR"), stub.secondaryColor);
        EXPECT_EQ(colorOf("LegL"), legs) << "other materials keep their look";
    }
}

TEST_F(RaceOnFoot, RacersGoRoundParkedVehiclesNeverThroughOrOntoThemTheirOwnIncluded) {
    struct Case { bool own; float across; const char* what; };
    for (const Case c : {Case{true, 0.0f, "straight at its own"}, Case{true, 0.6f, "off-centre at its own"},
                         Case{false, 0.0f, "straight at another's"}, Case{false, -0.5f, "off-centre at another's"}}) {
        SCOPED_TRACE(c.what);
        Player* racer = Opponent(0);
        Vehicle* vehicle = c.own ? racer->Vehicle.Get() : Opponent(1)->Vehicle.Get();
        ASSERT_NE(vehicle, nullptr);
        racer->ControlLogic.reset();
        auto control = std::make_unique<SteadyControl>();
        SteadyControl* steady = control.get();
        racer->ControlLogic = std::move(control);
        const Vector3 v = vehicle->transform()->position();
        racer->characterController->SetEnabled(false);
        // From the parts' side of the area, running back at the vehicle.
        racer->transform()->SetPosition(Vector3(v.x + c.across, racer->transform()->position().y, v.z + 5.0f));
        racer->characterController->SetEnabled(true);
        // A few frames let the racer settle, so that the ground height is measured at rest.
        engine->Step(5);
        const float ground = racer->transform()->position().y;
        const auto* box = vehicle->GetComponent<engine::BoxCollider>();
        const float halfX = box->size.x * 0.5f, halfZ = box->size.z * 0.5f;
        steady->dir = Vector3(0.0f, -0.1f, 0.0f);
        steady->StartLogic(racer);
        float deepest = 0.0f, highest = ground;
        // At 10 units a second, 50 frames cover about 8.3 units. The start is 5 away, so a racer
        // that nothing stopped would run right through the vehicle.
        for (int i = 0; i < 50; ++i) {
            engine->Step();
            const Vector3 p = racer->transform()->position() - v;
            // Depth inside the footprint, as the distance to the nearest side; it is negative
            // outside. With half sizes 1 and 2, a racer at (0.4, 1.5) gives min(0.6, 0.5) = 0.5.
            const float inside = std::min(halfX - std::abs(p.x), halfZ - std::abs(p.z));
            deepest = std::max(deepest, inside);
            highest = std::max(highest, racer->transform()->position().y);
        }
        steady->StopLogic();
        EXPECT_LE(deepest, 0.0f) << "the racer's middle never gets inside the vehicle";
        EXPECT_NEAR(highest, ground, 0.05f) << "nor onto it";
    }
}

// The user is whoever holds the user's control, the touch one or the computer playing for it;
// a computer opponent, another control or none is not.
TEST_F(RaceOnFoot, TheUserIsTheRacerWithTheUsersControl) {
    // The control is made by a function because the racer takes ownership of it; assigning the
    // next one destroys the last. None is started, so its type alone decides.
    struct Case { const char* name; std::function<std::unique_ptr<PlayerControlLogic>()> make; bool user; };
    const Case cases[] = {
        {"touch", [] { return std::make_unique<UserInputPlayerControlLogic>(); }, true},
        {"computer for the user", [] { return std::make_unique<ComputerDrivenUserControlLogic>(); }, true},
        {"computer opponent", [] { return std::make_unique<AIPlayerControlLogic>(); }, false},
        {"another control", [] { return std::make_unique<SteadyControl>(); }, false},
        {"none", [] { return std::unique_ptr<PlayerControlLogic>(); }, false},
    };
    Player* racer = Opponent(0);
    for (const Case& c : cases) {
        racer->ControlLogic = c.make();
        EXPECT_EQ(racer->IsUser(), c.user) << c.name;
    }
    racer->ControlLogic.reset();
}
