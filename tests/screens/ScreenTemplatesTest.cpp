#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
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
