/*
 * Checks the rotation helpers and the parent-child arithmetic of Transform against poses worked
 * out by hand. The transform tests build small hierarchies under a local Engine, set local values
 * and read back world ones, then go the other way. Vectors are compared with a tolerance, since
 * the rotations pass through floating point.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(CoreMath, EulerAnglesRoundTripInZThenXThenYOrder) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 180, 5}, {80, 270, 10}};
    for (const Vector3& e : cases) {
        const Vector3 back = math::EulerAngles(math::Euler(e));
        // Compare rotations, not angles: several angle triples name one rotation.
        const Quaternion a = math::Euler(e), b = math::Euler(back);
        // q and -q turn a vector alike, so the dot product of two equal rotations may be 1 or -1;
        // the absolute value accepts both.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // A positive turn about x pitches the nose (+z) down; about y turns it to +x.
    ExpectNear(math::Euler(90, 0, 0) * Vector3(0, 0, 1), {0, -1, 0});
    ExpectNear(math::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    // Halves go to the even neighbour: 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(math::RoundToInt(2.5f), 2);
    EXPECT_EQ(math::RoundToInt(3.5f), 4);
    EXPECT_EQ(math::RoundToInt(-0.5f), 0);
}

TEST(CoreTransform, ParentsComposeAndReparentingKeepsTheWorldPose) {
    Engine engine;
    Transform* parent = SceneObject::Create("P")->transform();
    Transform* child = SceneObject::Create("C", parent)->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) doubles to (0, 0, 2), the 90 degree turn makes it (2, 0, 0), and the
    // parent's 10 gives 12.
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});

    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    child->SetParent(parent, true);
    ExpectNear(child->localPosition(), {0, 0, 1});

    child->SetPosition({10, 5, 0});
    // World minus parent is (0, 5, 0); undoing the scale of 2 leaves 2.5.
    ExpectNear(child->localPosition(), {0, 2.5f, 0});
    ExpectNear(parent->InverseTransformPoint(child->position()), child->localPosition());
}

TEST(CoreTransform, NegativeScaleMirrors) {
    Engine engine;
    Transform* wall = SceneObject::Create("Wall")->transform();
    wall->SetLocalScale({-1, 1, 1});
    Transform* post = SceneObject::Create("Post", wall)->transform();
    post->SetLocalPosition({3, 0, 0});
    ExpectNear(post->position(), {-3, 0, 0});
    ExpectNear(post->lossyScale(), {-1, 1, 1});
}
