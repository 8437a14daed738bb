#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "game/progression/PersistableStateController.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

struct Screen {
    const char* file;
    std::vector<const char*> parts;  ///< under Safe/Content: none may overlap another
};

}  // namespace

// At phone sizes and in a landscape window every part of a screen lies inside the window and
// none covers another; in landscape the middle of the window (the podium, the racers) stays
// free.
TEST(ScreenLayout, PartsNeverOverlapAndLandscapeKeepsTheMiddleFree) {
    ASSERT_TRUE(Prefs::Open(":memory:"));
    kitrace::PersistableStateController::Create();
    const Screen screens[] = {
        {"templates/screens/WinView",
         {"Normal/Title", "Normal/Reward", "Normal/Claim", "Normal/NoThanks", "Normal/CoinBar", "Normal/SkinProgress"}},
        {"templates/screens/StartView", {"LevelTitle", "LevelStrip", "Name", "Hint", "StartBonus", "CoinBar"}},
        {"templates/screens/LevelView", {"ProgressBar", "Retry"}},
    };
    for (const Vector2 size : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{1280, 720}}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(std::string(screen.file) + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
            uitest::UiScene s(size);
            SceneObject* root = Instantiate(TemplateRef{Template::Load(screen.file)});
            Transform* content = root->transform()->Find("Safe/Content");
            ASSERT_NE(content, nullptr);
            for (const char* part : screen.parts) {
                ASSERT_NE(content->Find(part), nullptr) << part;
                content->Find(part)->sceneObject()->SetActive(true);  // "no thanks" shows later, in the same place
            }
            s.engine.Step();
            s.engine.Step();
            std::vector<UiRect> rects;
            for (const char* part : screen.parts) {
                Transform* t = content->Find(part);
                const UiRect r = t->GetComponent<RectTransform>()->worldRect();
                EXPECT_GE(r.xMin(), -0.5f) << part;
                EXPECT_GE(r.yMin(), -0.5f) << part;
                EXPECT_LE(r.xMax(), size.x + 0.5f) << part;
                EXPECT_LE(r.yMax(), size.y + 0.5f) << part;
                if (size.x > size.y && std::string(screen.file) != "templates/screens/LevelView")
                    EXPECT_GT(r.xMin(), size.x * 0.5f) << part << " stays beside the middle of a landscape window";
                rects.push_back(r);
            }
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << screen.parts[i] << " and " << screen.parts[j];
        }
    }
    kitrace::PersistableStateController::Reset();
    Prefs::Close();
}

// On a phone the winner stands on the podium in the middle of the window: nothing the win
// screen paints (the next racer's picture, its share, the wheel) covers that spot.
TEST(ScreenLayout, TheWinScreenLeavesTheWinnersSpotFreeOnAPhone) {
    ASSERT_TRUE(Prefs::Open(":memory:"));
    kitrace::PersistableStateController::Create();
    for (const Vector2 size : {Vector2{540, 960}, Vector2{1080, 1920}}) {
        SCOPED_TRACE(size.x);
        uitest::UiScene s(size);
        SceneObject* root = Instantiate(TemplateRef{Template::Load("templates/screens/WinView")});
        Transform* normal = root->transform()->Find("Safe/Content/Normal");
        ASSERT_NE(normal, nullptr);
        s.engine.Step();
        s.engine.Step();
        // The winner's head and body (the wheel's fan rises to just below them); origin bottom-left.
        const UiRect spot{size.x * 0.42f, size.y * 0.56f, size.x * 0.16f, size.y * 0.09f};
        int painted = 0;
        for (Graphic* g : normal->sceneObject()->GetComponentsInChildren<Graphic>()) {
            const UiRect r = g->GetComponent<RectTransform>()->worldRect();
            ++painted;
            EXPECT_FALSE(Overlap(r, spot)) << g->name() << " covers the winner: " << r.x << " " << r.y << " " << r.width << " " << r.height;
        }
        EXPECT_GT(painted, 10);
    }
    kitrace::PersistableStateController::Reset();
    Prefs::Close();
}
