/*
 * Drives vehicles across single road pieces and checks that they arrive. Each case lays one piece
 * at the origin, with flat road before and after it and a wall on both sides, then sends a fresh
 * vehicle down each of four lanes in turn. The driver holds the stick forward until the vehicle is
 * 30 units past the piece or its time is up. The crossing is judged by the distance reached, the
 * lowest height on the way and the height at the end.
 */
#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "game/course/ObstacleSegment.h"
#include "tests/vehicles/DrivingWorld.h"

using namespace kitrace;
using engine::Vector3;

namespace {
// One combination to try; the fields also make up the test's name.
struct Crossing {
    const char* piece;
    const char* kind;
    VehicleType type;
    float topSpeed;  ///< units/s the driver holds at most
    bool flipX = false;  ///< mirrored, as a level may lay the piece
};
}  // namespace

class RoadPieceDriving : public DrivingWorld, public ::testing::WithParamInterface<Crossing> {};

// Every road piece must carry every vehicle across, flat out or slowly, in every racer's lane:
// no falling through, no wall it cannot climb, no pit it cannot leave.
TEST_P(RoadPieceDriving, EveryLaneGetsAcross) {
    // Distances are taken from the piece's own `zDepth`, so a piece of another length needs no
    // change here.
    const Crossing c = GetParam();
    engine::SceneObject* piece = engine::InstantiateByName(std::string("templates/course/road/") + c.piece);
    ASSERT_NE(piece, nullptr);
    const float depth = piece->GetComponent<ObstacleSegment>()->zDepth;
    if (c.flipX) piece->transform()->SetLocalScale(Vector3(-1, 1, 1));
    // The box is 80 long and centred 40 past the piece, so it starts exactly where the piece ends
    // and leaves 50 units beyond the finish. The world's road, 240 long, is moved to end at z =
    // -0.5, just short of the piece.
    Box("After", {0, -0.5f, depth + 40.0f}, {40, 1, 80});
    // The world's own road covers the approach; keep it from reaching under the piece.
    for (engine::SceneObject* root : engine->Roots())
        if (root->name == "Road") root->transform()->SetPosition(Vector3(0, -0.5f, -120.5f));
    // The side walls the level builder puts along every stage's road, here from before the piece to past it.
    for (const float side : {1.0f, -1.0f}) {
        engine::SceneObject* wall = engine::InstantiateByName("templates/course/InvisibleWall");
        // The side is used for both position and x scale, so the wall at x = -10 is the mirror
        // image of the one at x = 10.
        wall->transform()->SetPosition(Vector3(side * 10.0f, 0, -10.0f));
        wall->transform()->SetLocalScale(Vector3(side, 100.0f, depth + 90.0f));
    }
    // The piece is laid once for all four lanes, so whatever one vehicle moves stays that way for
    // the next.
    for (const float lane : {-6.0f, -2.0f, 2.0f, 6.0f}) {
        SCOPED_TRACE(lane);
        Vehicle* v = Spawn(c.kind, c.type, Vector3(lane, 0, -8));
        // Set after `Spawn`, which initializes the vehicle, so the case's limit is the one in
        // force while driving.
        v->driving.maxSpeed = c.topSpeed;
        driver->held = true;
        driver->stick = Vector3(0, 0.3f, 0);
        float lowest = 0.0f;
        int frames = 0;
        // The limit of 1200 steps, or 20 s, ends the loop for a vehicle that is stuck. At 8 units
        // a second it allows 160 units, and the drive needs `depth` + 38.
        for (; frames < 60 * 20 && v->transform()->position().z < depth + 30.0f; ++frames) {
            engine->Step();
            lowest = std::min(lowest, v->transform()->position().y);
        }
        EXPECT_GE(v->transform()->position().z, depth + 30.0f) << "stuck at " << v->transform()->position().z;
        // Dipping into a gap is allowed down to 4 units below the road; going deeper counts as
        // falling through.
        EXPECT_GT(lowest, -4.0f);
        // The finish lies on the flat box with its top at y = 0, so the origin must be back at the
        // resting height of this vehicle's own capsule.
        EXPECT_NEAR(v->transform()->position().y, RestHeight(v), 0.1f) << "ground " << v->isOnGround << " gravity " << v->gravity << " pitch " << Pitch(v) << " z " << v->transform()->position().z;
        engine::Destroy(v->sceneObject());
        engine->Step();
    }
}

// Some pieces appear at both 32 and 8 units a second, because speed can carry a vehicle over a gap
// or slope that a slow one has to climb through.
INSTANTIATE_TEST_SUITE_P(
    Pieces, RoadPieceDriving,
    ::testing::Values(Crossing{"Straight", "Car", VehicleType::Car, 32}, Crossing{"StraightLong", "Car", VehicleType::Car, 32},
                      Crossing{"Hill", "Car", VehicleType::Car, 32}, Crossing{"Hill", "Car", VehicleType::Car, 8},
                      Crossing{"Hill", "Monstertruck", VehicleType::Monstertruck, 32},
                      Crossing{"GapJump", "Car", VehicleType::Car, 32}, Crossing{"GapJump", "Car", VehicleType::Car, 8},
                      Crossing{"GapJump", "Motorbike", VehicleType::Motorbike, 45},
                      Crossing{"GapJump", "Monstertruck", VehicleType::Monstertruck, 8},
                      Crossing{"NarrowBridge", "Car", VehicleType::Car, 32},
                      Crossing{"SpeedPads", "Car", VehicleType::Car, 32}, Crossing{"SpeedPads", "Monstertruck", VehicleType::Monstertruck, 8},
                      Crossing{"SpeedRings", "Car", VehicleType::Car, 32}, Crossing{"SpeedRings", "Motorbike", VehicleType::Motorbike, 45},
                      Crossing{"NarrowBridge", "Monstertruck", VehicleType::Monstertruck, 8},
                      Crossing{"Blocks", "Car", VehicleType::Car, 32}, Crossing{"Bars", "Car", VehicleType::Car, 32},
                      Crossing{"Bars", "Car", VehicleType::Car, 32, true},
                      Crossing{"Bars", "Motorbike", VehicleType::Motorbike, 45},
                      Crossing{"SpinningWall", "Car", VehicleType::Car, 32},
                      Crossing{"SpinningWall", "Monstertruck", VehicleType::Monstertruck, 32},
                      Crossing{"SpinningWall", "Car", VehicleType::Car, 32, true},
                      Crossing{"Blocks", "Car", VehicleType::Car, 32, true},
                      Crossing{"PushableBoxes", "Car", VehicleType::Car, 32},
                      Crossing{"PushableBoxes", "Monstertruck", VehicleType::Monstertruck, 8},
                      Crossing{"PushableBoxes", "Car", VehicleType::Car, 32, true},
                      Crossing{"WaterStraight", "RowingBoat", VehicleType::Rowingboat, 25},
                      Crossing{"WaterBuoys", "RowingBoat", VehicleType::Rowingboat, 25},
                      Crossing{"WaterBuoys", "SailBoat", VehicleType::SailBoat, 32},
                      Crossing{"WaterRings", "SailBoat", VehicleType::SailBoat, 32}),
    [](const ::testing::TestParamInfo<Crossing>& param) {
        // Test names must be unique and may hold only letters, digits and underscores. The speed
        // is therefore cut to a whole number, giving for example `Bars_Car_32_flipped`, and two
        // cases that differ only in a fraction of the speed would clash.
        return std::string(param.param.piece) + "_" + param.param.kind + "_" + std::to_string(static_cast<int>(param.param.topSpeed)) +
               (param.param.flipX ? "_flipped" : "");
    });
