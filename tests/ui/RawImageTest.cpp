/*
 * Renders a red preview camera into a texture, shows it through a RawImage over a blue screen
 * camera and reads pixels back to check box, alpha and the split colour shader. The fixture builds
 * this scene once for each test, and DrawWithScreens must run after a change before pixels are
 * read. A last test without the GL fixture checks how GetMaterial copies a shared material.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/render/GlTestContext.h"

using namespace engine;
using namespace kitrace_test;

namespace {

// A solid red preview camera drawn into a small target, and a screen whose left half shows that
// target over a blue screen camera.
class RawImageLook : public GlTest {
protected:
    UiSystem ui;
    RawImage* image = nullptr;
    // The preview camera draws into this and the image reads from it, both through the same shared
    // pointer.
    std::shared_ptr<RenderTexture> target;

    void SetUp() override {
        GlTest::SetUp();
        // Without a GL context nothing below is built and `image` stays null, so each test starts
        // with REQUIRE_GL().
        if (!HasGl()) return;
        engine.AddSystem(&ui);
        ui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        Camera* screen = SceneObject::Create("Screen camera")->AddComponent<Camera>();
        screen->clearFlags = CameraClearFlags::SolidColor;
        screen->backgroundColor = Color(0, 0, 1);
        Camera* preview = SceneObject::Create("Preview camera")->AddComponent<Camera>();
        preview->clearFlags = CameraClearFlags::SolidColor;
        preview->backgroundColor = Color(1, 0, 0);
        preview->depth = -1;
        target = std::make_shared<RenderTexture>(32, 32, 16);
        preview->targetTexture = target;
        SceneObject* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        SceneObject* picture = SceneObject::Create("Picture", canvas->transform());
        auto* rt = picture->AddComponent<RectTransform>();
        // Anchors from 0 to 0.5 across and 0 to 1 up, with no extra size, give exactly the left
        // half of the screen.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0.5f, 1};
        rt->sizeDelta = {0, 0};
        image = picture->AddComponent<RawImage>();
        image->texture = target;
    }
    // Order matters: the cameras render first, which also fills the target, then the overlay
    // paints the picture over them, and only then is the framebuffer read into `frame`.
    void DrawWithScreens() {
        renderer->RenderFrame(width, height);
        ui.overlay().Paint(width, height);
        frame = Screenshot::ReadFramebuffer(width, height);
    }
    /// The pixel at a height of the picture (0 bottom .. 1 top), in the middle of the left half.
    glm::u8vec4 PictureAt(float heightFraction) const {
        return Pixel(width / 4, static_cast<int>(heightFraction * static_cast<float>(height)));
    }
};

TEST_F(RawImageLook, ShowsTheRenderTargetInItsBoxOnly) {
    REQUIRE_GL();
    DrawWithScreens();
    EXPECT_EQ(PictureAt(0.5f), glm::u8vec4(255, 0, 0, 255)) << "the preview inside the picture's box";
    EXPECT_EQ(Pixel(3 * width / 4, height / 2), glm::u8vec4(0, 0, 255, 255)) << "the screen camera beside it";
    // Half of the red over half of the blue below: about 128 red and 127 blue, with 2 allowed for
    // rounding.
    image->color = Color(1, 1, 1, 0.5f);
    DrawWithScreens();
    const glm::u8vec4 half = PictureAt(0.5f);
    EXPECT_NEAR(half.x, 128, 2) << "alpha blends the picture over what is below";
    EXPECT_NEAR(half.z, 127, 2);
}

// Below the split the picture keeps its colours (red); above it turns grey (0.299 of the red) times
// the unfilled colour (white here). A larger split shows more of the picture filled.
TEST_F(RawImageLook, SplitColorFillsBelowTheSplitHeight) {
    REQUIRE_GL();
    auto shared = std::make_shared<Material>("Split", "SplitColor");
    shared->SetColor("_UnfilledColor", Color(1, 1, 1, 1));
    image->material = shared;
    // Unfilled is grey 0.299 * 255 = 76 in each channel, times white.
    const glm::u8vec4 filled(255, 0, 0, 255), unfilled(76, 76, 76, 255);
    struct Case { float split; bool at10, at40, at60, at90; };
    // One flag per probed height, true where the probe lies below the split. With 0.25 only the
    // probe at 0.1 is filled; with 0.75 those at 0.1, 0.4 and 0.6 are.
    const Case cases[] = {
        {0.0f, false, false, false, false},
        {0.25f, true, false, false, false},
        {0.75f, true, true, true, false},
        {1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        // GetMaterial returns the image's own copy, the same one on each pass, so the split
        // changes here and not in `shared`.
        image->GetMaterial()->SetFloat("_SplitColorY", c.split);
        DrawWithScreens();
        const bool expected[] = {c.at10, c.at40, c.at60, c.at90};
        const float heights[] = {0.1f, 0.4f, 0.6f, 0.9f};
        for (int i = 0; i < 4; ++i) {
            const glm::u8vec4 px = PictureAt(heights[i]);
            const glm::u8vec4 want = expected[i] ? filled : unfilled;
            EXPECT_NEAR(px.x, want.x, 2) << "split " << c.split << " at " << heights[i];
            EXPECT_NEAR(px.y, want.y, 2) << "split " << c.split << " at " << heights[i];
        }
    }
    // 0.5 is the value a SplitColor material has without any SetFloat call.
    EXPECT_FLOAT_EQ(shared->GetFloat("_SplitColorY"), 0.5f) << "the shared material keeps its split";
}

}  // namespace

// The own copy is made once and kept; assigning another material starts over.
TEST(RawImage, GetMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    Engine engine;
    auto* image = SceneObject::Create("Picture")->AddComponent<RawImage>();
    auto shared = std::make_shared<Material>("Split", "SplitColor");
    image->material = shared;
    // Held to the end of the test, so the first copy stays alive and a later copy cannot turn up
    // at the same address and look equal.
    const std::shared_ptr<Material> own = image->GetMaterial();
    own->SetFloat("_SplitColorY", 0.9f);
    EXPECT_NE(own, shared);
    EXPECT_EQ(image->GetMaterial(), own);
    EXPECT_EQ(own->shader(), "SplitColor");
    EXPECT_FLOAT_EQ(shared->GetFloat("_SplitColorY"), 0.5f);
    // Even the same pointer counts as a new assignment, so the changes made to the old copy are
    // left behind.
    image->material = shared;
    EXPECT_NE(image->GetMaterial(), own) << "a material assigned again is copied again";
    // An image that was given no material still returns one, with the "Screen" shader.
    EXPECT_EQ(SceneObject::Create("Plain")->AddComponent<RawImage>()->GetMaterial()->shader(), "Screen");
}
