/*
 * Checks how the scene's render scale is chosen, and that drawing the scene smaller and stretching
 * it over the window leaves the picture where it was. The scale and size rules are plain functions
 * and are tested without a GL context. The drawing tests render one scene twice, first with the
 * setting untouched and then with RenderSettings::sceneScale at 0.5, and compare the pixels of the
 * two frames.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/WorldLabel.h"
#include "tests/render/GlTestContext.h"
#include "tests/render/ShowcaseScene.h"

using namespace engine;
using namespace kitrace_test;

namespace {

// Asking for 0 leaves the choice to the device, 0.7 in software and 1 on a GPU. Other values are
// clamped to 0.25..1, so 0.1 becomes 0.25 and 3 becomes 1.
TEST(SceneTargetScale, ChosenByTheDeviceUnlessAsked) {
    struct Case {
        float asked;
        bool software;
        float expected;
    } cases[] = {
        {0, true, 0.7f},    {0, false, 1.0f},   // auto
        {0.5f, false, 0.5f}, {1, true, 1.0f},  // forced either way
        {0.1f, true, 0.25f}, {3, false, 1.0f},  // kept within its range
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SceneTarget::ScaleFor(c.asked, c.software), c.expected) << c.asked << " " << c.software;
    // 540 x 0.7 = 378 and 960 x 0.7 = 672. A one-pixel window at a quarter scale still gets one
    // whole pixel, not an empty target.
    EXPECT_EQ(SceneTarget::SizeFor({540, 960}, 0.7f), glm::ivec2(378, 672));
    EXPECT_EQ(SceneTarget::SizeFor({1, 1}, 0.25f), glm::ivec2(1, 1));
}

class SceneTargetDraw : public GlTest {
protected:
    Camera* MakeCamera(Color clear, Rect rect) {
        SceneObject* o = SceneObject::Create("Camera");
        o->transform()->SetLocalPosition({0, 0, -5});
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = clear;
        c->rect = rect;
        return c;
    }
};

// A smaller scene stretched over the window keeps every camera's viewport where it was: the
// picture differs from the full-size one only by softer edges.
TEST_F(SceneTargetDraw, StretchedSceneKeepsViewportsInPlace) {
    REQUIRE_GL();
    MakeCamera(Color(1, 0, 0), {0, 0, 0.5f, 1});
    MakeCamera(Color(0, 1, 0), {0.5f, 0, 0.5f, 1});
    Camera* course = BuildShowcaseScene();
    course->rect = {0.1f, 0.5f, 0.8f, 0.45f};
    course->depth = 5;
    const auto full = DrawFrame();
    // The first frame has to be full size, or the comparison below would set two reduced pictures
    // against each other.
    EXPECT_FLOAT_EQ(renderer->stats().sceneScale, 1.0f);
    RenderSettings::sceneScale = 0.5f;
    const auto half = DrawFrame();
    EXPECT_FLOAT_EQ(renderer->stats().sceneScale, 0.5f);
    // The course camera's rectangle starts at half height, so a quarter of the way up only the two
    // plain halves show.
    EXPECT_EQ(Pixel(width / 4, height / 4), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(Pixel(3 * width / 4, height / 4), glm::u8vec4(0, 255, 0, 255));
    EXPECT_LT(MeanDifference(full, half), 4.0);
}

// Labels are text: they are drawn on the window after the stretch, as sharp as at full size.
TEST_F(SceneTargetDraw, LabelsStaySharpOverAStretchedScene) {
    REQUIRE_GL();
    // A flat background looks the same at any scale, which leaves the label as the only thing that
    // could differ between the frames.
    MakeCamera(Color(0.2f, 0.3f, 0.8f), {0, 0, 1, 1});
    SceneObject* o = SceneObject::Create("Racer");
    auto* label = o->AddComponent<WorldLabel>();
    label->text = "Player";
    label->fontSize = 120;
    const auto full = DrawFrame();
    ASSERT_GT(MeanDifference(full, std::vector<std::uint8_t>(full.size(), 0)), 0.0);
    RenderSettings::sceneScale = 0.5f;
    const auto half = DrawFrame();
    // Proves the label took part in the reduced frame; two equal backgrounds alone would pass the
    // comparison below.
    EXPECT_EQ(renderer->stats().labels, 1);
    EXPECT_EQ(half, full) << "a label drawn into the small target goes soft";
}

}  // namespace
