#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldLabelCover.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;

// Every shipped screen loads, and everything a finger can press on it is at least 48 pixels
// high at the 1080x1920 reference.
TEST(ViewTemplates, ShippedScreensLoadAndTheirControlsAreBigEnoughToTouch) {
    const auto files = Assets::List("screens", ".json");
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        uitest::UiScene s;
        const std::string path = file.substr(0, file.size() - 5);
        SceneObject* root = nullptr;
        ASSERT_NO_THROW(root = Instantiate(TemplateRef{Template::Load(path)})) << file;
        s.ui.Layout();
        for (Selectable* c : root->GetComponentsInChildren<Selectable>()) {
            const RectTransform* rt = c->GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr) << file << ": " << c->name();
            EXPECT_GE(rt->worldRect().height, 48.0f) << file << ": " << c->name();
        }
    }
}

// A screen that paints over the whole window (a shade or a background) hides the world's name
// labels: they would show through it and read as part of the screen.
TEST(ViewTemplates, ScreensThatPaintOverTheWindowHideTheWorldLabels) {
    int covering = 0;
    for (const char* dir : {"screens", "templates/screens"}) {
        for (const std::string& file : Assets::List(dir, ".json")) {
            uitest::UiScene s;
            SceneObject* root = Instantiate(TemplateRef{Template::Load(file.substr(0, file.size() - 5))});
            if (!root->GetComponent<Canvas>()) continue;
            bool paintsOver = false;
            for (Transform* child : root->transform()->children()) {
                const auto* rt = child->GetComponent<RectTransform>();
                const auto* image = child->GetComponent<Image>();
                paintsOver = paintsOver || (rt && image && image->color.a > 0 && rt->anchorMin == Vector2(0, 0) &&
                                            rt->anchorMax == Vector2(1, 1) && rt->sizeDelta == Vector2(0, 0));
            }
            covering += paintsOver;
            if (paintsOver) EXPECT_NE(root->GetComponent<WorldLabelCover>(), nullptr) << file;
        }
    }
    EXPECT_GE(covering, 12);
}
