#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/assembly/VehicleAssembleProgress.h"
#include "game/course/GoalArea.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector2;
using engine::Vector3;

namespace {

/// The real race of level 1 (two car stages) with the user's vehicle one part short of done.
class Boarding : public RaceOnFoot {
protected:
    void SetUp() override {
        RaceOnFoot::SetUp();
        if (HasFatalFailure()) return;
        vehicle = user->Vehicle.Get();
        ASSERT_NE(vehicle, nullptr);
        for (std::size_t i = 0; i + 1 < vehicle->vehicleItemPositions.size(); ++i) vehicle->PutVehicleItemOn(LoosePart());
        engine->Step(40);  // those parts have landed
    }

    /// Hands the last part over and boards, both in one step, then lets the hop finish.
    void BoardNow() {
        VehicleItem* last = LoosePart();
        PutPartAt(last, user);
        engine->Step();
        ASSERT_EQ(user->ItemsCarrying.size(), 1u);
        TouchVehicle();
        engine->Step();
        ASSERT_TRUE(vehicle->HasAllVehicleItems());
        engine->Step(CelebrationFrames());
        ASSERT_EQ(vehicle->PlayerInVehicle.Get(), user);
        engine->Step(25);
        ASSERT_EQ(user->CurrentVehicle.Get(), vehicle);
    }
    int CelebrationFrames() const { return static_cast<int>(std::ceil(user->settings.celebrateTime * 60.0f)) + 1; }
    void TouchVehicle() { user->transform()->SetPosition(vehicle->transform()->position() + Vector3(0, 0.2f, 2.2f)); }

    /// Presses the middle of the screen and drags up and to the right for a few frames.
    void SteerUpRight(int frames) {
        Press({270, 480});
        engine->Step();
        for (int i = 1; i <= frames; ++i) {
            Drag({270.0f + 6.0f * static_cast<float>(i), 480.0f + 6.0f * static_cast<float>(i)});
            engine->Step();
        }
    }
    void LetGo() {
        Release({270, 480});
        engine->Step(2);
    }

    Vehicle* vehicle = nullptr;
};

}  // namespace

TEST_F(Boarding, TheLastPartMakesTheVehicleCelebrateThenTheRacerBoardsWithTheControlStoppedUntilSeated) {
    VehicleItem* last = LoosePart();
    PutPartAt(last, user);
    engine->Step();
    TouchVehicle();
    const Vector3 rest = vehicle->transform()->localScale();
    engine->Step();
    // Delivered: the vehicle is complete and celebrates while the part is still on its way.
    EXPECT_TRUE(user->ItemsCarrying.empty());
    EXPECT_TRUE(vehicle->HasAllVehicleItems());
    EXPECT_GT(glm::length(last->transform()->localPosition()), 0.05f);
    EXPECT_TRUE(user->IsCelebrating());
    EXPECT_FALSE(user->CanControl);  // nobody knocks it over meanwhile
    EXPECT_FALSE(vehicle->PlayerInVehicle);
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        engine->Step();
        largest = std::max(largest, vehicle->transform()->localScale().x / rest.x);
    }
    EXPECT_GT(largest, 1.05f);
    engine->Step(CelebrationFrames() - 10);
    EXPECT_FALSE(user->IsCelebrating());
    EXPECT_EQ(vehicle->transform()->localScale(), rest);
    EXPECT_EQ(vehicle->PlayerInVehicle.Get(), user);
    EXPECT_FALSE(user->collider->enabled());
    EXPECT_FALSE(user->characterController->enabled());
    EXPECT_TRUE(vehicle->characterController->enabled());
    EXPECT_FALSE(user->CurrentVehicle);
    ASSERT_TRUE(vehicle->AssembleProgress);
    EXPECT_FALSE(vehicle->AssembleProgress->carText->sceneObject()->activeSelf());  // hidden once seated

    // The control is stopped during the hop: the stick moves neither racer nor vehicle.
    const Vector3 before = vehicle->transform()->position();
    SteerUpRight(10);
    EXPECT_FALSE(user->isRunning);
    EXPECT_EQ(vehicle->ControlDir, Vector3(0.0f));
    EXPECT_EQ(vehicle->transform()->position(), before);
    LetGo();

    engine->Step(12);  // 0.3 s after boarding began
    EXPECT_EQ(user->CurrentVehicle.Get(), vehicle);
    EXPECT_EQ(user->transform()->parent(), vehicle->playerTarget->transform()->parent());
    EXPECT_NEAR(glm::distance(user->transform()->localPosition(), vehicle->playerTarget->transform()->localPosition()), 0.0f, 1e-3f);
    EXPECT_EQ(user->playerNameText->transform()->parent(), vehicle->transform());

    // Restarted in vehicle mode: the stick now steers the vehicle, which speeds up along +z.
    SteerUpRight(20);
    EXPECT_GT(vehicle->ControlDir.x, 0.0f);
    EXPECT_GT(vehicle->Speed, 5.0f);
    EXPECT_GT(vehicle->transform()->position().z, before.z + 1.0f);
    // Its own start platform, still under it, does not stop it.
    EXPECT_EQ(vehicle->PlayerInVehicle.Get(), user);
    EXPECT_EQ(vehicle->ParkingPlatformsVisited.size(), 1u);
}

TEST_F(Boarding, AtTheNextPlatformTheRacerGetsOutTheVehicleIsGoneAndTheControlRunsOnFootAgain) {
    BoardNow();
    AssembleArea* next = builder->AssembleAreas[1].Get();
    auto* platform = next->parkingPlatform->GetComponent<ParkingPlatform>();
    EXPECT_EQ(vehicle->NextParkingPlatform.Get(), next->parkingPlatform.Get());
    const std::size_t spotsBefore = platform->availableParkingSpots.size();
    // Put the vehicle just before the next area and let it roll on.
    vehicle->transform()->SetPosition(Vector3(vehicle->transform()->position().x, 0.9f, next->transform()->position().z - 2.0f));
    vehicle->Speed = 10.0f;
    engine::Haptics::ResetCounts();
    engine::Ref<Vehicle> gone(vehicle);
    for (int i = 0; i < 60 && gone; ++i) engine->Step();
    ASSERT_FALSE(gone);  // destroyed at the platform, and none to everyone at once
    EXPECT_FALSE(user->CurrentVehicle);
    EXPECT_EQ(user->transform()->parent(), nullptr);
    EXPECT_NEAR(user->transform()->position().y, user->startPosition.y, 0.2f);
    EXPECT_TRUE(user->collider->enabled());
    EXPECT_TRUE(user->characterController->enabled());
    EXPECT_EQ(user->playerNameText->transform()->parent(), user->transform());
    EXPECT_GE(engine::Haptics::Count(engine::HapticTypes::LightImpact), 1);
    EXPECT_LT(platform->availableParkingSpots.size(), spotsBefore);  // no one parks where the user stopped

    // Still the vehicle mode for 0.2 s: it finds no vehicle, and the stick does nothing.
    const Vector3 landed = user->transform()->position();
    SteerUpRight(6);
    EXPECT_FALSE(user->isRunning);
    auto across = [](Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0.0f, a.z - b.z)); };
    EXPECT_NEAR(across(user->transform()->position(), landed), 0.0f, 0.05f);  // it only settles onto the ground
    LetGo();
    engine->Step(10);
    EXPECT_EQ(user->CurrentAssembleArea.Get(), next);
    ASSERT_TRUE(user->Vehicle);
    EXPECT_TRUE(user->Vehicle->sceneObject()->activeSelf());  // the next stage's vehicle showed up
    EXPECT_TRUE(user->Vehicle->AssembleProgress->carText->sceneObject()->activeSelf());
    // It got out in its own lane, short of the vehicle that just showed up there, and stands on
    // the platform rather than wedged inside it.
    const engine::Aabb parked = user->Vehicle->GetComponent<engine::BoxCollider>()->bounds();
    EXPECT_LT(user->transform()->position().z + user->characterController->radius, parked.min.z);
    EXPECT_NEAR(user->transform()->position().x, user->Vehicle->transform()->position().x, 1.0f);
    EXPECT_GT(user->transform()->position().y, -0.1f);

    // On foot again.
    SteerUpRight(20);
    EXPECT_TRUE(user->isRunning);
    EXPECT_GT(across(user->transform()->position(), landed), 1.0f);
    LetGo();
}

/// A vehicle thrown up by a ramp just before the next area, at the height it starts from and
/// the speed it rises at; it must still stop at the platform rather than sail over it.
struct Launch {
    float startY;  ///< units above the ground at the launch
    float rise;    ///< units/s upwards at the launch
    const char* what;
};

class LaunchedOverPlatform : public Boarding, public ::testing::WithParamInterface<Launch> {};

TEST_P(LaunchedOverPlatform, TheVehicleStillStopsThereAndTheRacerGetsOutOnTheGround) {
    BoardNow();
    AssembleArea* next = builder->AssembleAreas[1].Get();
    const float areaZ = next->transform()->position().z;
    vehicle->transform()->SetPosition(Vector3(vehicle->transform()->position().x, GetParam().startY, areaZ - 1.0f));
    vehicle->gravity = -GetParam().rise;
    engine::Ref<Vehicle> gone(vehicle);
    // The driver keeps the throttle down all the way.
    for (int i = 0; i < 90 && gone; ++i) {
        vehicle->Speed = 20.0f;
        engine->Step();
    }
    ASSERT_FALSE(gone) << "the vehicle flew on past the platform";
    EXPECT_FALSE(user->CurrentVehicle);
    EXPECT_NEAR(user->transform()->position().y, user->startPosition.y, 0.2f);  // out on the ground, not in the air
    engine->Step(40);
    EXPECT_EQ(user->CurrentAssembleArea.Get(), next);
}

INSTANTIATE_TEST_SUITE_P(Heights, LaunchedOverPlatform,
                         ::testing::Values(Launch{2.8f, 4.0f, "skimming_the_trigger"}, Launch{3.0f, 8.0f, "off_the_pond_slope"},
                                           Launch{3.0f, 20.0f, "a_hard_jump"}),
                         [](const ::testing::TestParamInfo<Launch>& p) { return std::string(p.param.what); });

TEST_F(Boarding, SteeringHardSidewaysInTheStartAreaKeepsTheVehicleOnIt) {
    BoardNow();
    Press({270, 480});
    engine->Step();
    for (int i = 1; i <= 10; ++i) {
        Drag({270.0f - 20.0f * static_cast<float>(i), 480.0f + 4.0f * static_cast<float>(i)});
        engine->Step();
    }
    float lowest = vehicle->transform()->position().y;
    for (int i = 0; i < 90; ++i) {
        engine->Step();
        lowest = std::min(lowest, vehicle->transform()->position().y);
    }
    LetGo();
    EXPECT_LT(vehicle->ControlDir.x, 0.0f);
    EXPECT_GT(vehicle->transform()->position().x, -10.0f);  // held by the area's side bound
    EXPECT_GT(lowest, 0.5f);                                 // and never off the edge
}

TEST_F(Boarding, AtTheGoalTheVehicleStopsTheUserWinsAndStaysSeated) {
    BoardNow();
    // The user's own vehicle of the last stage, driven from just before the goal line.
    GoalArea* goalArea = builder->GoalArea->GetComponent<GoalArea>();
    const float goalZ = goalArea->goal->transform()->position().z;
    vehicle->transform()->SetPosition(Vector3(vehicle->transform()->position().x, 0.9f, goalZ - 4.0f));
    vehicle->Speed = 20.0f;
    for (int i = 0; i < 30 && vehicle->canControl; ++i) engine->Step();
    ASSERT_FALSE(vehicle->canControl);
    EXPECT_EQ(user->PositionInRace, 1);
    EXPECT_TRUE(game->isWinning);
    EXPECT_EQ(goalArea->playersOnPodium, 1);
    EXPECT_EQ(user->transform()->parent(), goalArea->podiumPositions[0].Get());
    EXPECT_FALSE(user->playerNameText->sceneObject()->activeSelf());

    engine->Step(100);  // the 1.5 s roll-out
    EXPECT_NEAR(vehicle->Speed, 0.0f, 1e-3f);
    const Vector3 stopped = vehicle->transform()->position();
    engine->Step(30);
    EXPECT_NEAR(glm::distance(vehicle->transform()->position(), stopped), 0.0f, 1e-3f);
    EXPECT_EQ(user->CurrentVehicle.Get(), vehicle);  // no platform after the last stage
}

TEST_F(RaceOnFoot, OnlyADrivenVehicleFasterThanFiveKnocksARacerOver) {
    struct Case { const char* name; float speed; bool driven; bool knocks; };
    const Case cases[] = {
        {"parked", 0.0f, false, false},
        {"exactly 5", 5.0f, true, false},
        {"just over 5", 5.5f, true, true},
        {"fast without a driver", 20.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player* victim = Opponent(0);
        Player* driver = Opponent(1);
        Vehicle* other = driver->Vehicle.Get();
        ASSERT_NE(other, nullptr);
        other->Speed = c.speed;
        other->PlayerInVehicle = c.driven ? driver : nullptr;
        victim->transform()->SetPosition(other->transform()->position() + Vector3(0, 0.2f, 2.1f));
        engine->Step();
        EXPECT_EQ(!victim->CanControl, c.knocks);
        other->Speed = 0.0f;
        other->PlayerInVehicle = nullptr;
        victim->transform()->SetPosition(Vector3(-6, 1, 20));
        engine->Step(90);  // up again
        ASSERT_TRUE(victim->CanControl);
    }
}
