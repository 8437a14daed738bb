#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/progression/PersistableStateController.h"
#include "game/screens/ShopView.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"
#include "tests/ui/UiTestScene.h"

using namespace engine;

namespace {

constexpr float kMinimumPoints = 48;  ///< the smallest touch target a thumb hits reliably

/// Every screen template the game ships (its own and the publisher's placeholders), as
/// template paths.
std::vector<std::string> ScreenTemplates() {
    std::vector<std::string> out;
    const std::filesystem::path root = Assets::Root();
    for (const char* folder : {"templates/screens", "screens"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
            if (entry.path().extension() == ".json")
                out.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    return out;
}

/// Expects every active control under root to be laid out at least kMinimumPoints each way;
/// returns how many it measured.
int ExpectLargeEnough(SceneObject* root) {
    int controls = 0;
    for (Selectable* control : root->GetComponentsInChildren<Selectable>(true)) {
        auto* rt = control->GetComponent<RectTransform>();
        if (!rt || !control->isActiveAndEnabled()) continue;
        const UiRect r = rt->worldRect();
        ++controls;
        EXPECT_GE(r.width, kMinimumPoints - 0.01f) << control->sceneObject()->name << " is " << r.width << " x " << r.height;
        EXPECT_GE(r.height, kMinimumPoints - 0.01f) << control->sceneObject()->name << " is " << r.width << " x " << r.height;
    }
    return controls;
}

/// Shows the object and every hidden parent up to the root, as the screen does when it shows it.
void ShowWithParents(Transform* t) {
    for (; t; t = t->parent())
        if (!t->sceneObject()->activeSelf()) t->sceneObject()->SetActive(true);
}

}  // namespace

// Every control of every screen, hidden ones shown, measures at least 48 points each way on
// the 540 x 960 window: the laid-out rectangle that takes the touch.
TEST(TouchTargets, EveryControlOfEveryScreenIsAtLeast48PointsAt540x960) {
    ASSERT_TRUE(Prefs::Open(":memory:"));
    kitrace::PersistableStateController::Create();
    const std::vector<std::string> screens = ScreenTemplates();
    ASSERT_GE(screens.size(), 15u);
    int controls = 0;
    for (const std::string& screen : screens) {
        SCOPED_TRACE(screen);
        uitest::UiScene s({540, 960});
        const auto t = Template::Load(screen);
        // Parts (a shop button, a race marker) are measured where their screen lays them out.
        if (!t->root.contains("components") || t->root.dump().find("\"Canvas\"") == std::string::npos) continue;
        SceneObject* root = Instantiate(TemplateRef{t});
        ASSERT_NE(root, nullptr);
        for (Selectable* control : root->GetComponentsInChildren<Selectable>(true)) ShowWithParents(control->transform());
        // Laid out as it stands after its first frames; a screen that closed itself meanwhile
        // (an offer with nothing left to offer here) has nothing to measure.
        const Ref<SceneObject> alive(root);
        s.engine.Step();
        s.engine.Step();
        if (alive) controls += ExpectLargeEnough(root);
    }
    EXPECT_GE(controls, 40) << "the walk reaches the screens' controls";
    kitrace::PersistableStateController::Reset();
    Prefs::Close();
}

// The shop's item buttons exist only once the game's databases fill its grid.
class ShopTouchTargets : public kitrace::test::ScreenFixture<> {};

TEST_F(ShopTouchTargets, EveryShopItemButtonIsAtLeast48Points) {
    engine().scenes().LoadSceneNow("Game");
    engine().Step();
    auto* shop = OstraModules::UI::UIViewController::Instance->ShowView<kitrace::ShopView>(false, 0);
    ASSERT_NE(shop, nullptr);
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab == 0 ? "racers" : "colours");
        if (tab == 1) shop->InitializeColors();
        engine().Step(2);
        ASSERT_GE(shop->shopButtons.size(), 4u);
        ExpectLargeEnough(shop->sceneObject());
    }
}
