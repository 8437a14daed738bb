/*
 * Checks how a camera maps between world, screen and viewport coordinates, and how the main camera
 * is picked. The fixture sets a 540 by 960 screen, so expected pixels can be worked out by hand:
 * the middle is (270, 480). Fixed values pin down the axes and the effect of a camera's rect,
 * while a parameterised round trip checks that the inverse mappings and the ray agree with the
 * forward projection over several poses, fields of view and rects.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class RenderCamera : public ::testing::Test {
protected:
    // The screen size is static state that the GL tests also write, so it is set before each test.
    void SetUp() override { Input::SetScreenSize({540, 960}); }
    Camera* Make(Vector3 position, Vector3 euler) {
        SceneObject* o = SceneObject::Create("Camera");
        o->transform()->SetLocalPosition(position);
        o->transform()->SetLocalEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
    Engine engine;
};

// Which way is which: +x is right on screen, +y up, and a positive pitch looks down.
TEST_F(RenderCamera, ScreenAxesFollowTheWorld) {
    Camera* c = Make({0, 0, 0}, {0, 0, 0});
    const Vector3 ahead = c->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 270, 1e-3);
    EXPECT_NEAR(ahead.y, 480, 1e-3);
    // z is the distance ahead in world units, not a 0 to 1 depth; ScreenToWorldPoint gets it back
    // to recover the point.
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    EXPECT_GT(c->WorldToScreenPoint({1, 0, 10}).x, 270);
    EXPECT_GT(c->WorldToScreenPoint({0, 1, 10}).y, 480);
    EXPECT_LT(c->WorldToScreenPoint({0, 0, -10}).z, 0) << "behind the camera";
    Camera* pitched = Make({0, 10, 0}, {45, 0, 0});
    const Vector3 ground = pitched->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(ground.x, 0.5f, 1e-4);
    EXPECT_NEAR(ground.y, 0.5f, 1e-4) << "a 45 degree pitch looks at the ground 10 ahead, 10 below";
}

struct ProjectionCase {
    const char* name;
    Vector3 position, euler;
    float fov;
    Rect rect;
    bool orthographic;
};

class RenderCameraProjection : public RenderCamera, public ::testing::WithParamInterface<ProjectionCase> {};

// Screen point and back, and the ray through a screen point, land on the same world point.
TEST_P(RenderCameraProjection, RoundTrips) {
    const ProjectionCase& p = GetParam();
    Camera* c = Make(p.position, p.euler);
    c->fieldOfView = p.fov;
    c->rect = p.rect;
    c->orthographic = p.orthographic;
    c->orthographicSize = 7;
    for (Vector3 world : {Vector3(3, -1, 12), Vector3(-4, 2, 25), Vector3(0.5f, 0.5f, 6)}) {
        const Vector3 screen = c->WorldToScreenPoint(world);
        // The ray checks below only make sense for a point in front of the camera, so stop here
        // otherwise.
        ASSERT_GT(screen.z, 0) << p.name;
        const Vector3 back = c->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::length(back - world), 0, 1e-3) << p.name;
        const Ray ray = c->ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        const Vector3 toWorld = world - ray.origin;
        // With a unit direction, the cross product's length is the point's distance from the ray's
        // line. The tolerance grows with range: 0.02 at 10 units.
        EXPECT_NEAR(glm::length(glm::cross(toWorld, ray.direction)), 0, 2e-3 * glm::length(toWorld)) << p.name;
        // The line also extends behind the origin, so the point must be on the forward side.
        EXPECT_GT(glm::dot(toWorld, ray.direction), 0) << p.name;
        const Vector3 viewport = c->ScreenToViewportPoint(screen);
        EXPECT_NEAR(glm::length(c->ViewportToScreenPoint(viewport) - screen), 0, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(RenderProjection, RenderCameraProjection,
                         ::testing::Values(ProjectionCase{"straight", {0, 0, 0}, {0, 0, 0}, 60, {}, false},
                                           ProjectionCase{"race camera", {0, 6, -6}, {22, 0, 0}, 55, {}, false},
                                           ProjectionCase{"turned and rolled", {2, 3, 1}, {10, 30, 5}, 40, {}, false},
                                           ProjectionCase{"letterboxed", {0, 4, -3}, {15, 0, 0}, 60, {0, 0.2f, 1, 0.6f}, false},
                                           ProjectionCase{"orthographic", {0, 1, 0}, {5, 10, 0}, 60, {0.1f, 0, 0.8f, 1}, true}),
                         [](const auto& testInfo) {
                             // GoogleTest allows no spaces in a parameter name, so "race camera"
                             // becomes race_camera.
                             std::string n = testInfo.param.name;
                             for (char& ch : n) if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(RenderCamera, ViewportIsTheCamerasRect) {
    Camera* c = Make({0, 0, 0}, {0, 0, 0});
    // On the 540 by 960 screen this spans x 270 to 540 and y 0 to 480, with y counted from the
    // bottom.
    c->rect = {0.5f, 0, 0.5f, 0.5f};
    const Vector3 centre = c->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 405, 1e-3);  // middle of the right half
    EXPECT_NEAR(centre.y, 240, 1e-3);  // middle of the lower half
    EXPECT_NEAR(c->aspect(), 270.0f / 480.0f, 1e-6);
    const Vector3 v = c->ScreenToViewportPoint({270, 0, 0});
    EXPECT_NEAR(v.x, 0, 1e-6) << "the rect's left edge is viewport x 0";
}

TEST_F(RenderCamera, MainIsTheTaggedEnabledCamera) {
    Camera* first = Make({0, 0, 0}, {0, 0, 0});
    Camera* tagged = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), first);
    tagged->sceneObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->depth = 3;
    tagged->SetEnabled(true);
    tagged->depth = -2;
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // The tagged camera was made second, so creation order would put it last; depth -2 before 3
    // puts it first.
    EXPECT_EQ(all[0], tagged) << "lower depth draws first";
}

}  // namespace
