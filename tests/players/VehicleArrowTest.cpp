/*
 * Checks the arrow that points a player back to their own vehicle, in two stages. The first feeds
 * made-up viewport points to the static Place and needs no scene: it tests the geometry of hiding,
 * clamping to the edge band and turning. The second runs a real race and asks Decide, which adds
 * the conditions of the user's state, and compares the arrow object in the scene. In the race
 * tests the engine has to step after the user is moved, because the camera follows the user and
 * the answer depends on where the camera then is.
 */
#include <cmath>

#include "engine/render/Camera.h"
#include "game/players/VehicleArrow.h"
#include "game/race/CameraFollower.h"
#include "tests/players/PlayerFixture.h"

using namespace kitrace;
using engine::Vector2;
using engine::Vector3;

TEST(EdgeArrow, HiddenWhileThePointIsOnScreenElseAtTheNearestEdgePointingOut) {
    // A 540x960 screen, the arrow kept a tenth of the width from the edge.
    const float aspect = 540.0f / 960.0f, margin = 0.1f;
    // The margin is a share of the width, so it is rescaled for the height: 0.1 * 540 = 54 pixels,
    // and 54 / 960 = 0.05625. The band is then equally thick on all four sides.
    const float my = margin * aspect;
    // Viewport x and y run from 0 to 1 with y upwards, and a negative z lies behind the camera.
    // Angles are in degrees, 0 to the right and 90 up.
    struct Case { Vector3 viewport; bool shown; Vector2 at; float angle; const char* what; };
    const Case cases[] = {
        {{0.5f, 0.5f, 10}, false, {}, 0, "in the middle"},
        {{0.02f, 0.98f, 10}, false, {}, 0, "in a corner, still on screen"},
        {{-0.4f, 0.5f, 10}, true, {margin, 0.5f}, 180, "off to the left"},
        {{1.6f, 0.5f, 10}, true, {1 - margin, 0.5f}, 0, "off to the right"},
        {{0.5f, -0.3f, 10}, true, {0.5f, my}, -90, "below the screen"},
        {{0.5f, 1.8f, 10}, true, {0.5f, 1 - my}, 90, "above the screen"},
        {{0.5f, 0.9f, -10}, true, {0.5f, my}, -90, "behind the camera, seen mirrored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EdgeArrowPlacement p = VehicleArrow::Place(c.viewport, aspect, margin);
        EXPECT_EQ(p.shown, c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(p.viewportPoint.x, c.at.x, 1e-4f);
        EXPECT_NEAR(p.viewportPoint.y, c.at.y, 1e-4f);
        EXPECT_NEAR(p.angle, c.angle, 1e-3f);
    }
    // Far off towards a corner: on the edge band, on the line from the middle to the point.
    const EdgeArrowPlacement corner = VehicleArrow::Place({3.0f, 3.0f, 10}, aspect, margin);
    ASSERT_TRUE(corner.shown);
    // The point lies 2.5 from the middle both ways. The right limit, 0.4 away, is met before the
    // top one, 0.44375 away, so the arrow lands at about (0.9, 0.9).
    const bool onSide = std::abs(corner.viewportPoint.x - (1 - margin)) < 1e-4f || std::abs(corner.viewportPoint.y - (1 - my)) < 1e-4f;
    EXPECT_TRUE(onSide);
    // Both x distances are multiplied by the aspect, so the angles compared are those seen on the
    // screen and not those in the unit square.
    EXPECT_NEAR(std::atan2((corner.viewportPoint.y - 0.5f), (corner.viewportPoint.x - 0.5f) * aspect),
                std::atan2(2.5f, 2.5f * aspect), 1e-4f);
}

namespace {
/// The real race: the arrow follows the user's state and where the race camera sees its vehicle.
class VehicleArrowInRace : public RaceOnFoot {
protected:
    EdgeArrowPlacement Now() {
        engine->Step();
        return VehicleArrow::Decide(user, game->cameraFollower->actualCamera.Get(), 0.09f);
    }
    // The character controller is off while the transform is set, so the user is put straight at
    // the place and not moved there through the controller.
    void PlaceUser(Vector3 at) {
        user->characterController->SetEnabled(false);
        user->transform()->SetPosition(at);
        user->characterController->SetEnabled(true);
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Carry() {
        VehicleItem* part = LoosePart();
        ASSERT_NE(part, nullptr);
        PutPartAt(part, user);
        engine->Step();
        ASSERT_EQ(user->ItemsCarrying.size(), 1u);
    }
};
}  // namespace

TEST_F(VehicleArrowInRace, PointsToTheOwnVehicleOnlyWhileCarryingAPartAndTheVehicleIsOffScreen) {
    Vehicle* own = user->Vehicle.Get();
    ASSERT_NE(own, nullptr);
    const Vector3 vehicle = own->transform()->position();
    const Vector3 far = vehicle + Vector3(0.0f, 0.0f, 30.0f);  // the camera looks ahead: the vehicle is below the screen

    PlaceUser(far);
    EXPECT_FALSE(Now().shown) << "nothing carried: nothing to deliver";
    Carry();
    const EdgeArrowPlacement off = Now();
    ASSERT_TRUE(off.shown) << "carrying, the vehicle off screen";
    EXPECT_LT(off.viewportPoint.y, 0.1f) << "at the bottom edge";
    // Within 45 degrees of straight down (-90), as the vehicle need not be exactly behind the
    // user.
    EXPECT_LT(off.angle, -45.0f);
    EXPECT_GT(off.angle, -135.0f);
    // The scene's arrow shows the same.
    auto* arrow = engine->FindObjectOfType<VehicleArrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->placement.shown);
    EXPECT_TRUE(arrow->arrow->sceneObject()->activeSelf());

    PlaceUser(vehicle + Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_FALSE(Now().shown) << "the vehicle is on screen";
    EXPECT_FALSE(arrow->arrow->sceneObject()->activeSelf());

    PlaceUser(far);
    EXPECT_TRUE(Now().shown);
    user->CanControl = false;  // knocked over: nothing to steer
    EXPECT_FALSE(Now().shown);
    user->CanControl = true;
    user->DropAllItemsCarrying();
    EXPECT_FALSE(Now().shown) << "the part is dropped";
}
