#include <algorithm>
#include <cmath>

#include "engine/core/TaskScheduler.h"
#include "engine/physics/BoxCollider.h"
#include "game/assembly/ParkingPlatform.h"
#include "game/players/AIPlayerControlLogic.h"
#include "game/race/RoutineController.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector3;

namespace {

/// The real race of level 1 with one opponent put into its finished vehicle on its computer
/// control; the other racers stand still.
class AiDriving : public RaceOnFoot {
protected:
    void SetUp() override {
        RaceOnFoot::SetUp();
        if (HasFatalFailure()) return;
        racer = Opponent(0);
        ai = dynamic_cast<AIPlayerControlLogic*>(racer->ControlLogic.get());
        ASSERT_NE(ai, nullptr);
        vehicle = racer->Vehicle.Get();
        ASSERT_NE(vehicle, nullptr);
        next = builder->AssembleAreas[1].Get();
        platform = next->parkingPlatform->GetComponent<ParkingPlatform>();
        ASSERT_NE(platform, nullptr);
    }
    /// Fills the vehicle and lets the racer touch it: it boards and its control restarts driving.
    void Board() {
        while (!vehicle->HasAllVehicleItems()) {
            VehicleItem* part = LoosePart();
            ASSERT_NE(part, nullptr);
            part->boxCollider->SetEnabled(false);
            vehicle->PutVehicleItemOn(part);
        }
        engine->Step(40);
        racer->transform()->SetPosition(vehicle->transform()->position() + Vector3(0, 0.2f, 2.2f));
        ASSERT_TRUE(StepUntil([&] { return racer->CurrentVehicle.Get() == vehicle; }, 60));
        engine->Step();
    }
    float ToPlatform() const { return next->parkingPlatform->transform()->position().z - vehicle->transform()->position().z; }
    template <class Pred>
    bool StepUntil(Pred pred, int limit) {
        for (int i = 0; i < limit && !pred(); ++i) engine->Step();
        return pred();
    }
    bool GotOut() const { return !racer->CurrentVehicle && racer->CurrentAssembleArea.Get() == next; }

    Player* racer = nullptr;
    AIPlayerControlLogic* ai = nullptr;
    Vehicle* vehicle = nullptr;
    AssembleArea* next = nullptr;
    ParkingPlatform* platform = nullptr;
};

}  // namespace

TEST_F(AiDriving, SwaysWithTheThrottleOnThenSteersForASpotAndGetsOutAtThePlatform) {
    Board();
    ASSERT_TRUE(ai->moveCarBackAndForthRoutine.IsRunning());
    EXPECT_EQ(vehicle->NextParkingPlatform.Get(), next->parkingPlatform.Get());
    const std::vector<Vector3> spotsBefore = platform->availableParkingSpots;
    float widest = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        widest = std::max(widest, std::fabs(vehicle->transform()->localPosition().x));
        EXPECT_TRUE(vehicle->isMoving);  // a command every frame: the throttle never lets go
        return ToPlatform() <= 30.0f;
    }, 1200));
    EXPECT_GT(vehicle->Speed, 20.0f);
    EXPECT_LT(widest, 10.0f);  // swerves start only inside ±5, so it stays on the road
    engine->Step(2);
    // The sway is stopped, tween and all; one spot is taken for this racer.
    EXPECT_FALSE(ai->moveCarBackAndForthRoutine);
    ASSERT_EQ(platform->availableParkingSpots.size(), spotsBefore.size() - 1);
    Vector3 spot;
    for (const Vector3& s : spotsBefore)
        if (std::find(platform->availableParkingSpots.begin(), platform->availableParkingSpots.end(), s) ==
            platform->availableParkingSpots.end())
            spot = next->parkingPlatform->transform()->position() + s;
    const float sidewaysBefore = std::fabs(spot.x - vehicle->transform()->position().x);
    float sidewaysLast = sidewaysBefore;
    engine::Ref<Vehicle> gone(vehicle);
    ASSERT_TRUE(StepUntil([&] {
        if (gone) sidewaysLast = std::fabs(spot.x - gone->transform()->position().x);
        return GotOut();
    }, 600));
    EXPECT_FALSE(gone);
    if (sidewaysBefore > 1.0f) {
        EXPECT_LT(sidewaysLast, sidewaysBefore);
    }
    // Back on foot: the restarted control starts its errands in the new area.
    ASSERT_TRUE(StepUntil([&] { return racer->isMoving; }, 120));
    EXPECT_TRUE(racer->isRunning || glm::length(racer->controlDir) > 0.0f);
}

TEST_F(AiDriving, WithNoSpotLeftItGivesNoMoreCommandsYetStillGetsOut) {
    platform->availableParkingSpots.clear();
    Board();
    ASSERT_TRUE(StepUntil([&] { return ToPlatform() <= 30.0f; }, 1200));
    // The sway still steers in the frame in which it is stopped; from the next one on, nothing.
    ASSERT_TRUE(StepUntil([&] { return !ai->moveCarBackAndForthRoutine; }, 3));
    engine->Step();
    engine::Ref<Vehicle> gone(vehicle);
    int commands = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (gone && gone->isMoving) ++commands;
        return GotOut();
    }, 1500));
    EXPECT_EQ(commands, 0);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(platform->availableParkingSpots.empty());
}

TEST_F(AiDriving, StoppingTheControlInAVehicleStopsTheSwayAndItsCommands) {
    Board();
    engine->Step(30);
    ASSERT_TRUE(ai->moveCarBackAndForthRoutine.IsRunning());
    const engine::TaskHandle sway = ai->moveCarBackAndForthRoutine;
    ai->StopLogic();
    EXPECT_FALSE(sway.IsRunning());
    for (int i = 0; i < 90; ++i) {
        engine->Step();
        ASSERT_FALSE(vehicle->isMoving) << "frame " << i;
    }
    // A restart picks the vehicle mode again.
    ai->RestartLogic();
    engine->Step();
    EXPECT_TRUE(ai->moveCarBackAndForthRoutine.IsRunning());
    EXPECT_TRUE(vehicle->isMoving);
}

// The crawl's step is too short to slide along a wall the vehicle touches: without a command
// it would stand there for good. Held for the stall time, it steers off and still gets out.
TEST_F(AiDriving, WithNoSpotLeftAVehicleHeldOnAWallSteersOffItAndGetsOut) {
    platform->availableParkingSpots.clear();
    Board();
    ASSERT_TRUE(StepUntil([&] { return !ai->moveCarBackAndForthRoutine; }, 1200));
    ASSERT_TRUE(StepUntil([&] { return vehicle->Speed <= vehicle->driving.minSpeed + 0.01f; }, 600));
    // A wall along the right side all the way to the platform, its end just ahead of the vehicle
    // and across the right half of its path: the crawl runs into the end head on.
    const engine::Aabb box = vehicle->characterController->bounds();
    engine::SceneObject* wall = engine::SceneObject::Create("Wall");
    const float length = ToPlatform() + 5.0f;
    const float inner = vehicle->transform()->position().x - 0.2f;
    wall->transform()->SetPosition(Vector3(inner + 2.0f, 2.0f, box.max.z + 0.05f + length * 0.5f));
    wall->transform()->SetLocalScale(Vector3(4.0f, 4.0f, length));
    wall->AddComponent<engine::BoxCollider>();
    // A restart gives the one start command and drops the sway at once; the crawl starts over.
    ai->RestartLogic();
    engine->Step(3);
    ASSERT_FALSE(ai->moveCarBackAndForthRoutine);

    engine::Ref<Vehicle> gone(vehicle);
    const float heldAt = vehicle->transform()->position().z;
    int frames = 0, firstCommand = 0;
    float movedBefore = 0.0f;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        if (gone && gone->isMoving && !firstCommand) {
            firstCommand = frames;
            movedBefore = gone->transform()->position().z - heldAt;
        }
        return GotOut();
    }, 1500));
    // Only once it is held: no command before the stall time, and it had not got anywhere.
    EXPECT_GE(firstCommand, static_cast<int>(ai->settings.stallTime * 60.0) - 3);
    EXPECT_LT(movedBefore, ai->settings.stallRadius);
    EXPECT_FALSE(gone);
}
