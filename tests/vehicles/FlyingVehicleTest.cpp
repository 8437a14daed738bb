#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/assembly/AssembleArea.h"
#include "game/vehicles/FlyingVehicle.h"
#include "game/vehicles/Helicopter.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::Vector3;

namespace {
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
}  // namespace

/// An assembly area at the origin with an 80-unit sky road after it, as a level lays an air stage.
class Flight : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        engine::SceneObject* copy = engine::InstantiateByName("templates/course/AssembleArea");
        area = copy->GetComponent<AssembleArea>();
        area->RoadAreaDepth = 80.0f;
        engine::InstantiateByName("templates/course/road/SkyRings")->transform()->SetPosition(Vector3(0, 0, 24));
        engine::InstantiateByName("templates/course/road/SkyClouds")->transform()->SetPosition(Vector3(0, 0, 64));
    }
    FlyingVehicle* SpawnFlyer(const std::string& kind, VehicleType type, float lane) {
        auto* v = static_cast<FlyingVehicle*>(Spawn(kind, type, Vector3(lane, 0, 4)));
        v->flightArea = area;
        return v;
    }
    AssembleArea* area = nullptr;
};

// Taxi, climb, cruise and come down over a whole stage, in every racer's lane: the take-off mark,
// at least the planned height gained, level flight, and down on the floor before the next platform.
TEST_F(Flight, ClimbsCruisesAndDescendsOverTheStageInEveryLane) {
    struct Case { const char* kind; VehicleType type; float liftOff; float topSpeed; };
    for (const Case c : {Case{"Plane", VehicleType::Plane, 12, 32}, Case{"Helicopter", VehicleType::Helicopter, 6, 25}}) {
        for (const float lane : {-6.0f, -2.0f, 2.0f, 6.0f}) {
            SCOPED_TRACE(std::string(c.kind) + " lane " + std::to_string(lane));
            FlyingVehicle* v = SpawnFlyer(c.kind, c.type, lane);
            EXPECT_FLOAT_EQ(v->flying.liftOffDistance, c.liftOff);
            const float rest = v->transform()->position().y;
            const float floor = v->startPos.y + v->flying.floorClearance;
            driver->held = true;
            driver->stick = Vector3(0, 0.3f, 0);
            const float roadEnd = 24.0f + 80.0f;
            float takeOffZ = -1, descentZ = -1, highest = rest, taxiDrift = 0, cruisePitch = 0;
            for (int frame = 0; frame < 60 * 10 && v->transform()->position().z < roadEnd; ++frame) {
                engine->Step();
                const Vector3 p = v->transform()->position();
                if (takeOffZ < 0 && v->isInAir) takeOffZ = p.z;
                if (takeOffZ < 0) taxiDrift = std::max(taxiDrift, std::fabs(p.y - rest));
                if (descentZ < 0 && v->isDone) descentZ = p.z;
                if (descentZ < 0 && takeOffZ >= 0 && !v->IsPitching()) cruisePitch = std::max(cruisePitch, std::fabs(Pitch(v)));
                highest = std::max(highest, p.y);
            }
            EXPECT_GE(v->transform()->position().z, roadEnd);
            EXPECT_LT(taxiDrift, 1e-3f);
            EXPECT_GT(takeOffZ, c.liftOff);
            EXPECT_LE(takeOffZ, c.liftOff + c.topSpeed / 60.0f + 1e-3f);
            EXPECT_GE(highest - rest, v->flying.planeHeight);
            EXPECT_LT(highest - rest, 3.0f * v->flying.planeHeight);
            EXPECT_LT(cruisePitch, 0.5f);
            // Down in time for the platform: no later than the stage's mark, early enough for its speed.
            EXPECT_GT(descentZ, takeOffZ);
            EXPECT_LE(descentZ, 80.0f - c.liftOff + c.topSpeed / 60.0f);
            EXPECT_NEAR(v->transform()->position().y, floor, 0.3f);
            EXPECT_GE(v->transform()->position().y, floor - 1e-3f);
            EXPECT_LT(std::fabs(Pitch(v)), 3.0f);
            EXPECT_NEAR(std::fabs(v->transform()->position().x - lane), 0.0f, 1e-3f);
            engine::Destroy(v->sceneObject());
            engine->Step();
        }
    }
}

// Each way a climb or a descent can be cut short ends the pitch and levels out, instead of turning
// the vehicle over for ever.
TEST_F(Flight, PitchEndsWhenBlockedStalledOrOnTheFloor) {
    enum class Cut { Ceiling, Stall, Floor, DescentDuringClimb };
    struct Case { const char* name; Cut cut; };
    for (const Case c : {Case{"a ceiling stops the climb", Cut::Ceiling}, Case{"a vehicle that cannot move stalls", Cut::Stall},
                         Case{"the floor stops the descent", Cut::Floor},
                         Case{"the descent stops the climb first", Cut::DescentDuringClimb}}) {
        SCOPED_TRACE(c.name);
        engine::SceneObject* ceiling = c.cut == Cut::Ceiling ? Box("Ceiling", {0, 4.0f, 100}, {40, 1, 240}) : nullptr;
        FlyingVehicle* v = SpawnFlyer("Plane", VehicleType::Plane, 0);
        v->flightArea = nullptr;  // no stage marks: the test calls the climb and the descent itself
        v->Speed = 10.0f;
        v->FlyUp();
        if (c.cut == Cut::Stall) v->characterController->SetEnabled(false);
        if (c.cut == Cut::Floor) {
            engine->Step(200);
            ASSERT_FALSE(v->IsPitching());
            // A floor above the descent's target: it cannot sink the full height.
            v->startPos.y = v->transform()->position().y - 1.0f;
            v->FlyDown();
        }
        if (c.cut == Cut::DescentDuringClimb) {
            engine->Step(30);
            const float before = Pitch(v);
            v->FlyDown();
            engine->Step(10);
            EXPECT_GT(Pitch(v), before + 2.0f) << "the nose turns down at once";
        }
        engine->Step(200);
        EXPECT_FALSE(v->IsPitching());
        EXPECT_LT(std::fabs(Pitch(v)), 0.5f);
        EXPECT_TRUE(Finite(v->transform()->rotation()));
        if (c.cut == Cut::Ceiling) EXPECT_LT(v->transform()->position().y, 3.5f);
        if (c.cut == Cut::Floor) EXPECT_NEAR(v->transform()->position().y, v->startPos.y + v->flying.floorClearance, 1e-3f);
        engine::Destroy(v->sceneObject());
        if (ceiling) engine::Destroy(ceiling);
        engine->Step();
    }
}

// Sideways motion rolls the vehicle and straight flight brings it back; with nothing left to
// bank into (stopped after the goal) the pose stays as it is and never turns to NaN.
TEST_F(Flight, BanksIntoSidewaysMotionAndSkipsAStandstill) {
    FlyingVehicle* v = SpawnFlyer("Plane", VehicleType::Plane, 0);
    v->flightArea = nullptr;
    v->Speed = 20.0f;
    driver->held = true;
    driver->stick = Vector3(0.3f, 0.1f, 0);
    engine->Step(20);
    const float roll = engine::math::DeltaAngle(0.0f, engine::math::EulerAngles(v->transform()->rotation()).z);
    EXPECT_GT(std::fabs(roll), 5.0f);
    driver->stick = Vector3(0, 0.3f, 0);
    engine->Step(120);
    EXPECT_LT(std::fabs(engine::math::DeltaAngle(0.0f, engine::math::EulerAngles(v->transform()->rotation()).z)), 1.0f);

    driver->held = false;
    v->driving.minSpeed = 0.0f;
    v->Speed = 0.0f;
    v->ControlDir = Vector3(0.0f);
    engine->Step(5);
    EXPECT_TRUE(Finite(v->transform()->rotation()));
    EXPECT_TRUE(std::isfinite(v->transform()->position().y));
}

TEST_F(Flight, HelicopterTipsUnderThrottleRightsItselfAndSpinsItsRotor) {
    auto* h = static_cast<Helicopter*>(SpawnFlyer("Helicopter", VehicleType::Helicopter, 0));
    h->flightArea = nullptr;
    const engine::Quaternion rotorBefore = h->rotor->transform()->localRotation();
    driver->held = true;
    driver->stick = Vector3(0, 0.3f, 0);
    engine->Step(60);
    EXPECT_NEAR(engine::math::EulerAngles(h->helicopterPivot->transform()->localRotation()).x, h->helicopter.tiltPitch, 0.5f);
    EXPECT_GT(std::fabs(glm::dot(rotorBefore, h->rotor->transform()->localRotation()) - 1.0f), 1e-4f);
    driver->held = false;
    engine->Step(60);
    EXPECT_NEAR(engine::math::DeltaAngle(0.0f, engine::math::EulerAngles(h->helicopterPivot->transform()->localRotation()).x), 0.0f, 0.5f);
    EXPECT_NEAR(h->Speed, 5.0f, 1e-3f);  // released, it still flies at its slowest
}
