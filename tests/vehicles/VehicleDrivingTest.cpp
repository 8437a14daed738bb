#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "game/vehicles/Motorbike.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::Vector3;

TEST_F(DrivingWorld, SpeedFollowsThrottleLimitsAndGoldMultiplier) {
    struct Case {
        const char* name;
        const char* kind;
        VehicleType type;
        float multiplier;
        float startSpeed;
        bool held;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {"no input crawls at the minimum", "Car", VehicleType::Car, 1.0f, 0.0f, false, 60, 0.5f},
        {"coasting loses 20 per second", "Car", VehicleType::Car, 1.0f, 32.0f, false, 30, 22.0f},
        {"94 frames of throttle are not yet the top", "Car", VehicleType::Car, 1.0f, 0.5f, true, 94, 0.5f + 94.0f / 3.0f},
        {"the 95th frame (1.575 s from the crawl) reaches 32", "Car", VehicleType::Car, 1.0f, 0.5f, true, 95, 32.0f},
        {"two gold parts make the top 38.4", "Car", VehicleType::Car, 1.2f, 0.5f, true, 200, 38.4f},
        {"a monster truck tops out like a car", "Monstertruck", VehicleType::Monstertruck, 1.0f, 0.5f, true, 200, 32.0f},
        {"a bike is not at 45 after 76 frames", "Motorbike", VehicleType::Motorbike, 1.0f, 0.5f, true, 76, 0.5f + 76.0f * 35.0f / 60.0f},
        {"a bike reaches 45 in about 1.27 s", "Motorbike", VehicleType::Motorbike, 1.0f, 0.5f, true, 77, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vehicle* v = Spawn(c.kind, c.type);
        v->speedMultiplier = c.multiplier;
        v->Speed = c.startSpeed;
        driver->held = c.held;
        driver->stick = Vector3(0, 0.3f, 0);
        engine->Step(c.frames);
        EXPECT_NEAR(v->Speed, c.expected, 1e-3f);
        engine::Destroy(v->sceneObject());
        engine->Step();
    }
}

TEST_F(DrivingWorld, BoostHoldsHalfASecondThenDecaysAndIsCapped) {
    Vehicle* v = Spawn("Car", VehicleType::Car);
    v->Speed = 32.0f;
    driver->held = true;
    engine->Step();
    v->ApplySpeedBoost(1.5f);
    engine->Step(29);
    EXPECT_FLOAT_EQ(v->speedBoost, 1.5f);
    EXPECT_NEAR(v->Speed, 33.5f, 1e-4f);  // the boost lifts the capped speed
    engine->Step(3);
    EXPECT_GT(v->speedBoost, 0.0f);
    EXPECT_LT(v->speedBoost, 1.5f);
    EXPECT_NEAR(v->speedBoost, 1.5f - 25.0f * 2.0f / 60.0f, 25.0f / 60.0f + 1e-4f);
    engine->Step(8);
    EXPECT_EQ(v->speedBoost, 0.0f);
    EXPECT_NEAR(v->Speed, 32.0f, 1e-4f);

    v->ApplySpeedBoost(20.0f);
    v->ApplySpeedBoost(20.0f);
    engine->Step();
    EXPECT_EQ(v->speedBoost, 30.0f);
    EXPECT_NEAR(v->Speed, 62.0f, 1e-4f);
}

TEST_F(DrivingWorld, FullSteeringAtTwentyMovesEighteenSidewaysOnTheRoad) {
    Vehicle* v = Spawn("Car", VehicleType::Car);
    v->driving.maxSpeed = 20.0f;
    v->Speed = 20.0f;
    driver->held = true;
    driver->stick = Vector3(1.0f, 0, 0);  // longer than the limit: scaled to 0.3
    engine->Step(3);
    EXPECT_NEAR(v->ControlDir.x, 0.3f, 1e-6f);
    for (int frame = 0; frame < 5; ++frame) {
        const Vector3 before = v->transform()->position();
        engine->Step();
        const Vector3 step = (v->transform()->position() - before) * 60.0f;
        EXPECT_TRUE(v->isOnGround);
        EXPECT_NEAR(step.x, 18.0f, 0.05f);
        EXPECT_NEAR(step.z, 18.0f, 0.05f);  // the forward step feels the same friction
        EXPECT_NEAR(step.y, 0.0f, 0.05f);
    }

    // Let go: the steering relaxes by a tenth per frame and the sideways drift dies out.
    driver->held = false;
    engine->Step();
    EXPECT_NEAR(v->ControlDir.x, 0.27f, 1e-5f);
    engine->Step(60);
    EXPECT_LT(v->ControlDir.x, 0.001f);
}

TEST_F(DrivingWorld, RampTakeOffDipsTheNoseUpToTenAndLandingLevelsIt) {
    // A 15 degree ramp rising from the road at z = 10 to y ~3.1, then a gap onto a landing.
    const float angle = 15.0f;
    const engine::Quaternion tilt = engine::math::Euler(-angle, 0, 0);  // nose up
    const Vector3 topCenter(0, std::sin(angle * engine::math::kDeg2Rad) * 6.0f, 16.0f);
    Box("Ramp", topCenter - tilt * Vector3(0, 0.25f, 0), {20, 0.5f, 12}, tilt);
    Box("Landing", {0, -0.5f, 140}, {40, 1, 236});
    Vehicle* v = Spawn("Car", VehicleType::Car, Vector3(0, 0, -20));
    v->driving.maxSpeed = 20.0f;
    v->Speed = 20.0f;
    driver->held = true;

    struct Frame { bool ground; float gravity; float pitch; float y; };
    std::vector<Frame> frames;
    for (int i = 0; i < 240; ++i) {
        engine->Step();
        frames.push_back({v->isOnGround, v->gravity, Pitch(v), v->transform()->position().y});
    }
    // Up the ramp the nose follows the slope and the vehicle climbs at the slope's rate.
    const float climb = 20.0f * std::sin(angle * engine::math::kDeg2Rad);
    const bool climbed = std::any_of(frames.begin(), frames.end(), [&](const Frame& f) {
        return f.ground && std::abs(f.pitch + angle) < 0.5f && std::abs(f.gravity + climb) < 0.2f;
    });
    EXPECT_TRUE(climbed);
    // The flight off the top is the longest stretch in the air (the climb may lose the road for
    // a frame now and then).
    std::size_t takeOff = 0, landing = 0;
    for (std::size_t i = 1, start = 0; i < frames.size(); ++i) {
        if (!frames[i].ground && frames[i - 1].ground) start = i;
        if (frames[i].ground && !frames[i - 1].ground && i - start > landing - takeOff) takeOff = start, landing = i;
    }
    ASSERT_GT(landing, takeOff + 10);
    for (std::size_t i = takeOff + 1; i < landing; ++i) {
        // In the air: 45 per second more each frame, and the nose dips towards at most 10.
        EXPECT_NEAR(frames[i].gravity - frames[i - 1].gravity, 45.0f / 60.0f, 1e-3f);
        EXPECT_GE(frames[i].pitch, frames[i - 1].pitch - 1e-3f);
        EXPECT_LE(frames[i].pitch, 10.0f);
    }
    EXPECT_GT(frames[landing - 1].pitch, 5.0f);      // well nose-down just before touching
    EXPECT_NEAR(frames[landing].pitch, 0.0f, 1e-3f);  // the landing snaps it level
    EXPECT_NEAR(frames.back().y, RestHeight(v), 0.05f);
    EXPECT_NEAR(frames.back().gravity, 0.0f, 1e-3f);
}

TEST_F(DrivingWorld, WheelsSpinWithSpeedAndStandStillWhenStoppedOrParked) {
    Vehicle* parked = Spawn("Car", VehicleType::Car, Vector3(8, 0, 0));
    parked->characterController->SetEnabled(false);
    engine::Destroy(driver);  // nobody at the wheel
    FillSlots(parked, "CarPart");
    Vehicle* v = Spawn("Car", VehicleType::Car);
    FillSlots(v, "CarPart");
    engine->Step(40);  // the parts have landed in their slots
    auto rotations = [](const Vehicle* vehicle) {
        std::vector<engine::Quaternion> out;
        for (const auto& slot : vehicle->vehicleItemPositions) out.push_back(slot->Item->transform()->localRotation());
        return out;
    };
    auto spinOf = [](const engine::Quaternion& before, const engine::Quaternion& after) {
        const Vector3 e = engine::math::EulerAngles(glm::inverse(before) * after);
        return e.y > 180.0f ? e.y - 360.0f : e.y;
    };
    const auto parkedBefore = rotations(parked);

    v->Speed = 32.0f;
    driver->held = true;
    engine->Step();
    auto before = rotations(v);
    engine->Step();
    auto after = rotations(v);
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(spinOf(before[i], after[i]), -50.0f * 32.0f / 60.0f, 1e-2f);  // 1,600 degrees a second
        EXPECT_NEAR(std::abs(glm::dot(after[i] * Vector3(0, 1, 0), before[i] * Vector3(0, 1, 0))), 1.0f, 1e-4f);
    }

    // After the goal the roll-out lets the speed reach 0: the wheels stop.
    v->driving.minSpeed = 0.0f;
    v->Speed = 0.0f;
    driver->held = false;
    engine->Step();
    before = rotations(v);
    engine->Step(5);
    after = rotations(v);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(spinOf(before[i], after[i]), 0.0f, 1e-4f);

    const auto parkedAfter = rotations(parked);
    for (std::size_t i = 0; i < parkedBefore.size(); ++i) EXPECT_NEAR(spinOf(parkedBefore[i], parkedAfter[i]), 0.0f, 1e-4f);
}

TEST_F(DrivingWorld, MotorbikeLeansIntoTheSidewaysStepAndStraightensUp) {
    auto* bike = dynamic_cast<Motorbike*>(Spawn("Motorbike", VehicleType::Motorbike));
    ASSERT_NE(bike, nullptr);
    ASSERT_TRUE(bike->motorbikePivot);
    auto lean = [bike] {
        const float z = engine::math::EulerAngles(bike->motorbikePivot->transform()->localRotation()).z;
        return z > 180.0f ? z - 360.0f : z;
    };
    bike->Speed = 45.0f;
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    engine->Step(20);
    EXPECT_NEAR(lean(), 0.0f, 1e-3f);  // straight ahead: upright

    driver->stick = Vector3(0.3f, 0, 0);  // full right at full speed
    engine->Step(20);
    // Sideways 25 x 0.9 units a second is 0.375 a frame: -45 x 0.375 degrees.
    EXPECT_NEAR(lean(), -45.0f * 25.0f * 0.9f / 60.0f, 0.05f);

    driver->stick = Vector3(-0.3f, 0, 0);
    engine->Step(20);
    EXPECT_NEAR(lean(), 45.0f * 25.0f * 0.9f / 60.0f, 0.05f);

    driver->held = false;
    float previous = lean();
    for (int i = 0; i < 90; ++i) {
        engine->Step();
        EXPECT_LE(lean(), previous + 1e-4f);  // eases back, never swings past
        previous = lean();
    }
    EXPECT_NEAR(lean(), 0.0f, 0.05f);
}
