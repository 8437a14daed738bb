/*
 * Builds a camera rig in a live engine and checks where it puts the camera. One test varies the
 * screen shape and reads the pull-back before and after a hand-over to a racer; the other follows
 * a vehicle, first by one direct late tick, then by engine frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/race/CameraFollower.h"

using kitrace::CameraFollower;
using engine::SceneObject;
using engine::Vector3;

namespace {
class Follower : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_unique<engine::Engine>(); }
    void TearDown() override {
        engine.reset();
        engine::Input::Reset();
    }
    CameraFollower* MakeRig(engine::Vector2 screen) {
        engine::Input::SetScreenSize(screen);
        SceneObject* rig = SceneObject::Create("Rig");
        // The rig stays inactive until actualCamera is set, so the follower finds both camera and
        // screen size when it wakes.
        rig->SetActive(false);
        SceneObject* cam = SceneObject::Create("Camera", rig->transform());
        cam->transform()->SetLocalPosition(Vector3(0, 1, 2));
        auto* camera = cam->AddComponent<engine::Camera>();
        auto* follower = rig->AddComponent<CameraFollower>();
        follower->actualCamera = camera;
        rig->SetActive(true);
        return follower;
    }
    std::unique_ptr<engine::Engine> engine;
};
}  // namespace

TEST_F(Follower, OnlyScreensNarrowerThanNineBySixteenPullTheCameraBack) {
    struct Case { engine::Vector2 screen; float back; };
    // 1080 x 1920 is exactly 9:16 and the square is wider, so neither moves. For 900 x 1950,
    // 0.5625 / (900 / 1950) = 1.21875, and the expected 35/32 is five times the excess of 0.21875.
    for (const Case c : {Case{{1080, 1920}, 0.0f}, Case{{1000, 1000}, 0.0f}, Case{{900, 1950}, 35.0f / 32.0f}}) {
        SCOPED_TRACE(c.screen.y);
        CameraFollower* f = MakeRig(c.screen);
        EXPECT_NEAR(f->actualCamera->transform()->localPosition().z, 2.0f - c.back, 1e-5f);
        // The pull-back survives the hand-over to a racer.
        SceneObject* racer = SceneObject::Create("Racer");
        SceneObject* target = SceneObject::Create("Target", racer->transform());
        target->transform()->SetLocalPosition(Vector3(0, 10, -8));
        f->ReparentAndFollow(0.0f, racer, target->transform());
        EXPECT_NEAR(glm::distance(f->transform()->localPosition(), Vector3(0, 10, -8)), 0.0f, 1e-4f);
        // The camera's first local z of 2 no longer counts after the hand-over: the tall screen
        // gives -8 - 1.09375 = -9.09375.
        EXPECT_NEAR(f->actualCamera->transform()->position().z, -8.0f - c.back, 1e-4f);
    }
}

TEST_F(Follower, TrailsAVehicleByAboutAQuarterOfTheGapPerFrame) {
    CameraFollower* f = MakeRig({1080, 1920});
    SceneObject* vehicle = SceneObject::Create("Vehicle");
    SceneObject* target = SceneObject::Create("Target", vehicle->transform());
    f->actualCamera->fieldOfView = 70.0f;  // widened by a boost
    f->SetNewFollowObject(vehicle, target->transform());
    EXPECT_EQ(f->transform()->position(), Vector3(0.0f));
    vehicle->transform()->SetPosition(Vector3(0, 0, 30));
    f->LateUpdateTick();
    // One frame closes 14/60 of the gap, so 30 units give 7.
    EXPECT_NEAR(f->transform()->position().z, 30.0f * 14.0f / 60.0f, 1e-4f);  // 23.3 %
    engine->Step(40);  // the glide returns the view to its rest width
    EXPECT_NEAR(f->actualCamera->fieldOfView, f->StartFieldOfView, 1e-4f);
}
