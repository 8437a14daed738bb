#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/BlobShadowRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowMap.h"
#include "tests/render/GlTestContext.h"
#include "tests/render/ShowcaseScene.h"

using namespace engine;
using namespace kitrace_test;

namespace {

class BlobShadows : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        RenderSettings::shadowTechnique = ShadowTechnique::Blob;
        ground = AddShape("Ground", "box", {0, -0.5f, 0}, {20, 1, 20}, Color(0.6f, 0.6f, 0.6f));
        ground->layer = LayerMask::NameToLayer("Platform");
        ground->AddComponent<BoxCollider>();
    }
    // A ball of diameter 1 resting with its lowest point at `feet`, with its own collider.
    SceneObject* Racer(Vector3 feet) {
        SceneObject* o = AddShape("Racer", "sphere", feet + Vector3(0, 0.5f, 0), {1, 1, 1}, Color(1, 0.2f, 0.2f));
        o->layer = LayerMask::NameToLayer("Player");
        o->AddComponent<SphereCollider>();
        o->AddComponent<BlobShadow>();
        return o;
    }
    int GreenAt(const Camera& c, Vector3 world) const {
        const Vector3 s = c.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y)).y;
    }
    SceneObject* ground = nullptr;
};

// Where a blob lands: on the first surface below the object's lowest point, never on the
// object's own colliders; paler and wider the higher it is, gone beyond its fade height, and
// drawn once for an object inside another blob's object.
TEST_F(BlobShadows, LandsOnTheGroundBelowAndFadesWithHeight) {
    SceneObject* step = AddShape("Step", "box", {6, 0.5f, 0}, {2, 1, 2}, Color(1, 1, 1));
    step->AddComponent<BoxCollider>();
    struct Case { const char* what; Vector3 feet; bool drawn; float groundY; };
    const Case cases[] = {
        {"standing", {0, 0, 0}, true, 0.0f},     {"jumping", {0, 4, 0}, true, 0.0f},
        {"on a step", {6, 1, 0}, true, 1.0f},    {"above the step", {6, 3, 0}, true, 1.0f},
        {"flying high", {0, 9, 0}, false, 0.0f},
    };
    float standingAlpha = 0, standingRadius = 0;
    for (const Case& c : cases) {
        SceneObject* racer = Racer(c.feet);
        // A floor of its own between its feet and the ground (a vehicle's deck) is not its ground.
        SceneObject* deck = SceneObject::Create("Deck");
        deck->layer = racer->layer;
        deck->transform()->SetParent(racer->transform(), false);
        deck->transform()->SetLocalPosition({0, -0.3f, 0});
        deck->transform()->SetLocalScale({3, 0.1f, 3});
        deck->AddComponent<BoxCollider>();
        BlobShadowRenderer::Disc d;
        const bool drawn = BlobShadowRenderer::Place(*racer->GetComponent<BlobShadow>(), d);
        EXPECT_EQ(drawn, c.drawn) << c.what;
        if (drawn) {
            EXPECT_NEAR(d.centre.y, c.groundY, 0.05f) << c.what;
            EXPECT_NEAR(d.centre.x, c.feet.x, 0.01f) << c.what;
            EXPECT_GT(d.alpha, 0.0f) << c.what;
            if (c.feet.y == c.groundY) {
                standingAlpha = d.alpha;
                standingRadius = d.radius;
                EXPECT_NEAR(d.radius, 0.65f, 0.01f) << c.what << ": fitted to the ball";
            } else {
                EXPECT_LT(d.alpha, standingAlpha) << c.what;
                EXPECT_GT(d.radius, standingRadius) << c.what;
            }
        }
        engine::Destroy(racer);
        engine.Step();
    }

    SceneObject* carrier = Racer({0, 0, 0});
    SceneObject* carried = Racer({0, 1.5f, 0});
    carried->transform()->SetParent(carrier->transform(), true);
    carried->transform()->SetLocalScale({5, 0.2f, 0.2f});  // an oar held across
    BlobShadowRenderer::Disc d;
    EXPECT_TRUE(BlobShadowRenderer::Place(*carrier->GetComponent<BlobShadow>(), d));
    EXPECT_NEAR(d.radius, 0.65f, 0.01f) << "the carried part does not widen the carrier's blob";
    EXPECT_FALSE(BlobShadowRenderer::Place(*carried->GetComponent<BlobShadow>(), d)) << "inside the carrier's blob";
    carrier->GetComponent<BlobShadow>()->SetEnabled(false);
    EXPECT_FALSE(BlobShadowRenderer::Place(*carrier->GetComponent<BlobShadow>(), d)) << "disabled";
    EXPECT_TRUE(BlobShadowRenderer::Place(*carried->GetComponent<BlobShadow>(), d)) << "the carrier's blob is off";
}

// Seen in a frame: the ground beside a racer darkens, no shadow map is drawn, and the same scene
// with the map draws no blob.
TEST_F(BlobShadows, DarkenTheGroundUnderARacerInsteadOfTheMap) {
    REQUIRE_GL();
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({60, 20, 0});
    sun->AddComponent<Light>();
    SceneObject* cam = SceneObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color(0, 0, 0);
    cam->transform()->SetLocalPosition({0, 5, -6});
    cam->transform()->LookAt({0, 0, 0}, {0, 1, 0});
    Racer({0, 0, 0})->GetComponent<BlobShadow>()->radius = 1.0f;
    DrawFrame();
    const Vector3 beside(0.6f, 0, 0), away(4, 0, 0);
    const int under = GreenAt(*c, beside), lit = GreenAt(*c, away);
    EXPECT_LT(under, lit * 0.75) << "under " << under << ", lit " << lit;
    EXPECT_EQ(renderer->stats().blobShadows, 1);
    EXPECT_EQ(renderer->stats().shadowPasses, 0);

    RenderSettings::shadowTechnique = ShadowTechnique::Map;
    DrawFrame();
    EXPECT_EQ(renderer->stats().blobShadows, 0);
    EXPECT_EQ(renderer->stats().shadowPasses, 1);
    EXPECT_NEAR(GreenAt(*c, away), lit, 2);
}

}  // namespace

// The device chooses: blobs where every fragment is CPU time, the map on a GPU; asked is kept.
TEST(RenderShadows, TechniqueFollowsTheDeviceUnlessAsked) {
    struct Case { ShadowTechnique asked; bool software; ShadowTechnique expected; };
    const Case cases[] = {
        {ShadowTechnique::Auto, true, ShadowTechnique::Blob}, {ShadowTechnique::Auto, false, ShadowTechnique::Map},
        {ShadowTechnique::Map, true, ShadowTechnique::Map},   {ShadowTechnique::Blob, false, ShadowTechnique::Blob}};
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMap::TechniqueFor(c.asked, c.software), c.expected)
            << static_cast<int>(c.asked) << (c.software ? " software" : " GPU");
}
