#include <gtest/gtest.h>

#include <memory>

#include "engine/render/ShadowMap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "tests/render/GlTestContext.h"
#include "tests/render/ShowcaseScene.h"

using namespace engine;
using namespace kitrace_test;

namespace {

class RenderPipeline : public GlTest {
protected:
    Camera* MakeCamera(Color clear, Vector3 position = {0, 0, -5}) {
        SceneObject* o = SceneObject::Create("Camera");
        o->transform()->SetLocalPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = clear;
        return c;
    }
    SceneObject* Unlit(const char* mesh, Vector3 position, Vector3 scale, Color color) {
        SceneObject* o = AddShape(mesh, mesh, position, scale, color);
        o->GetComponent<MeshRenderer>()->sharedMaterial()->SetShader("Unlit");
        return o;
    }
    glm::u8vec4 Centre() const { return Pixel(width / 2, height / 2); }
};

// Every primitive shows its outside to a camera in front of it, mirrored or not: a wrong winding
// or handedness leaves the clear colour (or the inside) at the centre.
TEST_F(RenderPipeline, PrimitivesShowTheirFrontFacesEvenMirrored) {
    REQUIRE_GL();
    MakeCamera(Color(0, 0, 1));
    for (const char* mesh : {"box", "wedge", "cylinder", "cone", "sphere", "capsule", "torus", "quad", "cylinder:6"}) {
        for (float mirror : {1.0f, -1.0f}) {
            SceneObject* o = Unlit(mesh, {0, 0, 0}, {2 * mirror, 2, 2}, Color(1, 0, 0));
            if (std::string(mesh) == "torus") o->transform()->SetLocalEulerAngles({90, 0, 0});
            o->transform()->SetLocalPosition(std::string(mesh) == "torus" ? Vector3(0.75f, 0, 0) : Vector3(0, 0, 0));
            DrawFrame();
            EXPECT_EQ(Centre(), glm::u8vec4(255, 0, 0, 255)) << mesh << " scaled x" << mirror;
            o->SetActive(false);
        }
    }
}

// The plane faces up: seen from above it shows, seen from below it is culled.
TEST_F(RenderPipeline, PlaneIsOneSided) {
    REQUIRE_GL();
    Camera* c = MakeCamera(Color(0, 0, 1), {0, 5, 0});
    c->transform()->SetLocalEulerAngles({90, 0, 0});  // nose down: looking at the ground
    Unlit("plane", {0, 0, 0}, {10, 1, 10}, Color(0, 1, 0));
    DrawFrame();
    EXPECT_EQ(Centre(), glm::u8vec4(0, 255, 0, 255));
    c->transform()->SetLocalPosition({0, -5, 0});
    c->transform()->SetLocalEulerAngles({-90, 0, 0});
    DrawFrame();
    EXPECT_EQ(Centre(), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(RenderPipeline, CamerasDrawIntoTheirViewportsByDepth) {
    REQUIRE_GL();
    Camera* left = MakeCamera(Color(1, 0, 0));
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera(Color(0, 1, 0));
    right->rect = {0.5f, 0, 0.5f, 1};
    // A later, deeper camera covering everything with "clear depth only" must not wipe them.
    Camera* overlay = MakeCamera(Color(1, 1, 1));
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 5;
    DrawFrame();
    EXPECT_EQ(Pixel(width / 4, height / 2), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(3 * width / 4, height / 2), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(RenderPipeline, RenderTextureTakesTheCameraAndLeavesTheScreen) {
    REQUIRE_GL();
    MakeCamera(Color(0, 0, 1));
    Camera* preview = MakeCamera(Color(0, 1, 0), {0, 0, -3});
    auto target = std::make_shared<RenderTexture>(64, 32, 16);
    preview->targetTexture = target;
    preview->depth = -1;
    preview->depthTextureMode = DepthTextureMode::Depth;
    Unlit("sphere", {0, 0, 0}, {1, 1, 1}, Color(1, 0, 0));
    DrawFrame();
    const auto px = target->ReadPixels();
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    const std::size_t corner = 0, centre = (16 * 64 + 32) * 4;
    EXPECT_EQ(px[corner + 1], 255) << "the preview's clear colour";
    EXPECT_EQ(px[centre + 0], 255) << "the sphere in the preview";
    EXPECT_NE(preview->depthTexture(), 0u);
    EXPECT_EQ(Pixel(2, 2), glm::u8vec4(0, 0, 255, 255)) << "the screen camera's clear colour";
}

// Objects destroyed earlier in the frame are already gone for the renderer.
TEST_F(RenderPipeline, DestroyedObjectsAreNotDrawn) {
    REQUIRE_GL();
    MakeCamera(Color(0, 0, 1));
    SceneObject* box = Unlit("box", {0, 0, 0}, {2, 2, 2}, Color(1, 0, 0));
    engine::Destroy(box);
    DrawFrame();
    EXPECT_EQ(Centre(), glm::u8vec4(0, 0, 255, 255));
}

// A box floating over the ground darkens the ground below it; a ground that does not receive
// shadows stays lit.
TEST_F(RenderPipeline, SunCastsShadowsOnReceiversOnly) {
    REQUIRE_GL();
    RenderSettings::shadowTechnique = ShadowTechnique::Map;
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({90, 0, 0});  // straight down
    sun->AddComponent<Light>();
    Camera* c = MakeCamera(Color(0, 0, 0), {0, 10, 0});
    c->transform()->SetLocalEulerAngles({90, 0, 0});
    SceneObject* ground = AddShape("Ground", "plane", {0, 0, 0}, {20, 1, 20}, Color(0.6f, 0.6f, 0.6f));
    AddShape("Box", "box", {0, 3, 0}, {2, 0.2f, 2}, Color(1, 1, 1));
    c->transform()->SetLocalPosition({0, 6, -12});  // sees the shadow beside the box, not through it
    c->transform()->LookAt({0, 0, 0}, {0, 0, 1});
    DrawFrame();
    const Vector3 shadowSpot = c->WorldToScreenPoint({0, 0, 0});
    const Vector3 litSpot = c->WorldToScreenPoint({4, 0, 0});
    const int shadowed = Pixel(static_cast<int>(shadowSpot.x), static_cast<int>(shadowSpot.y)).y;
    const int lit = Pixel(static_cast<int>(litSpot.x), static_cast<int>(litSpot.y)).y;
    EXPECT_LT(shadowed, lit * 0.75) << "shadowed " << shadowed << ", lit " << lit;
    ground->GetComponent<MeshRenderer>()->receiveShadows = false;
    DrawFrame();
    EXPECT_NEAR(Pixel(static_cast<int>(shadowSpot.x), static_cast<int>(shadowSpot.y)).y, lit, 2);
    EXPECT_EQ(renderer->stats().shadowPasses, 1);

    // A camera that sees no mesh (a background or a screens' camera) draws no shadow map, and
    // the picture is the same.
    Camera* empty = MakeCamera(Color(0, 0, 0), {0, 10, 0});
    empty->cullingMask = 0;
    empty->clearFlags = CameraClearFlags::Depth;
    empty->depth = 10;
    ground->GetComponent<MeshRenderer>()->receiveShadows = true;
    DrawFrame();
    EXPECT_EQ(renderer->stats().cameras, 2);
    EXPECT_EQ(renderer->stats().shadowPasses, 1);
    EXPECT_NEAR(Pixel(static_cast<int>(shadowSpot.x), static_cast<int>(shadowSpot.y)).y, shadowed, 2);
}

}  // namespace

// Shadow maps follow the window and the device: about two texels per pixel on a GPU, one on a
// software rasteriser, a power of two, never more than the light asks for nor outside 256..4096.
TEST(RenderShadows, MapSizeFollowsTheWindowAndTheDevice) {
    struct Case { int wanted, pixels; bool software; int expected; };
    const Case cases[] = {
        {2048, 960, false, 2048}, {2048, 960, true, 1024}, {2048, 1920, false, 2048}, {4096, 1920, false, 4096},
        {2048, 480, false, 1024}, {2048, 480, true, 512},  {1024, 960, false, 1024},  {2048, 100, true, 256},
        {100, 960, false, 256},   {8192, 4000, false, 4096}};
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMap::ResolutionFor(c.wanted, c.pixels, c.software), c.expected)
            << c.wanted << " wanted, " << c.pixels << " px, " << (c.software ? "software" : "GPU");
    EXPECT_EQ(ShadowMap::FilterTapsFor(true), 1);
    EXPECT_EQ(ShadowMap::FilterTapsFor(false), 9);
}

// A sail's head leans towards its pivot as the bend grows, its foot stays: seen from behind, a
// pivot far to the right takes cloth out of the left half of the picture.
TEST_F(RenderPipeline, SailLeansTowardsItsPivotWithTheBend) {
    REQUIRE_GL();
    MakeCamera(Color(0, 0, 1));
    SceneObject* sail = AddShape("Sail", "quad", {0, 0, 0}, {2, 2, 2}, Color(1, 0, 0));
    const auto material = sail->GetComponent<MeshRenderer>()->GetMaterial();
    material->SetShader("Sail");
    material->SetFloat("_ShouldAnimateOnGround", 0.0f);
    material->SetVector("_SailPos", Vector4(20, 0, 0, 0));
    const auto clothOnTheLeft = [this]() {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                if (Pixel(x, y).z < 128) ++n;
        return n;
    };
    DrawFrame();
    const int straight = clothOnTheLeft();
    ASSERT_GT(straight, 0);
    material->SetFloat("_SailZ", 1.0f);
    DrawFrame();
    const int leaning = clothOnTheLeft();
    EXPECT_LT(leaning, straight * 9 / 10);
    EXPECT_GT(leaning, straight / 2);  // the foot stays where it was
}
