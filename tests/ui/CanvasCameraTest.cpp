#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;
using uitest::UiScene;

TEST(UiCanvasScaler, ExpandFitsTheWholeReferenceAndShrinkCoversTheArea) {
    struct Case { Vector2 area; ScreenMatchMode mode; float scale; };
    const Case cases[] = {
        {{540, 675}, ScreenMatchMode::Expand, 675.0f / 1920},  // the 4:5 band of a 540x960 window: height decides
        {{540, 675}, ScreenMatchMode::Shrink, 0.5f},           // width decides
        {{1920, 1080}, ScreenMatchMode::Expand, 1080.0f / 1920},
        {{1920, 1080}, ScreenMatchMode::Shrink, 1920.0f / 1080},
        {{540, 960}, ScreenMatchMode::Expand, 0.5f},           // the reference's own shape: all modes agree
        {{540, 960}, ScreenMatchMode::Shrink, 0.5f},
        {{0, 675}, ScreenMatchMode::Expand, 1.0f},             // no area: the neutral scale
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.area, {1080, 1920}, 0.5f, c.mode), c.scale, 1e-5f)
            << c.area.x << "x" << c.area.y << " mode " << static_cast<int>(c.mode);
}

// A canvas drawn through a camera with a letterboxed viewport lays out, draws and takes touches
// inside the band only; without its camera it covers the screen again.
TEST(UiCanvasCamera, ACameraCanvasLivesInsideItsCamerasBand) {
    UiScene s({540, 960});
    SceneObject* camObject = SceneObject::Create("UICamera");
    auto* camera = camObject->AddComponent<Camera>();
    camera->rect = Rect{0, 0.1484375f, 1, 0.703125f};  // 540 x 675 pixels from y = 142.5
    SceneObject* canvasObject = s.Canvas("Canvas");
    auto* canvas = canvasObject->GetComponent<Canvas>();
    canvas->renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    RectTransform* corner = s.Element("TopRight", canvasObject, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200});
    int clicks = 0;
    // Hangs half below the band's bottom edge.
    Button* low = s.ButtonBox("Low", canvasObject, {0, -960}, {400, 200}, &clicks);
    s.ui.Layout();

    const float scale = 675.0f / 1920;
    EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-5f);
    const UiRect r = corner->worldRect();
    EXPECT_NEAR(r.xMax(), 540, 0.01f);
    EXPECT_NEAR(r.yMax(), 142.5f + 675, 0.01f) << "the top of the band, not of the window";
    EXPECT_NEAR(r.width, 200 * scale, 0.01f);

    const UiRect lowRect = low->GetComponent<RectTransform>()->worldRect();
    ASSERT_LT(lowRect.yMin(), 142.5f);
    EXPECT_EQ(s.ui.Raycast({270, 142.5f - 10}), nullptr) << "below the band nothing is hit";
    EXPECT_EQ(s.ui.Raycast({270, 142.5f + 10}), low->sceneObject());
    const auto& items = s.ui.drawItems();
    ASSERT_FALSE(items.empty());
    for (const auto& item : items) {
        EXPECT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, (UiRect{0, 142.5f, 540, 675}));
    }

    camera->SetEnabled(false);
    s.ui.Layout();
    EXPECT_NEAR(corner->worldRect().yMax(), 960, 0.01f) << "a canvas whose camera is off covers the screen";
    EXPECT_FALSE(s.ui.drawItems().front().clipped);
}
