#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/ui/ScreenSettle.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using engine::ScreenSettle;

namespace {

class FirstScreenSettle : public test::GameFixture {
protected:
    FirstScreenSettle() {
        ScreenSettle::Reset();
        ui.SetScreenSize({540, 960});
        engine().AddSystem(&ui);
        PersistableStateController::Create();
        OstraModules::UI::UIViewController::Create();
    }
    ~FirstScreenSettle() override {
        engine().RemoveSystem(&ui);
        ScreenSettle::Reset();
    }
    engine::UiSystem ui;
};

// The window logs when the start screen first shows complete; both start screens (the first
// level's plain one and the later one) announce themselves, and a frame whose paint still left
// glyphs to rasterise does not count.
TEST_F(FirstScreenSettle, EitherStartScreenSettlesOnceOnTheFirstFrameWithNothingLeft) {
    for (int levelIndex : {0, 2}) {
        ScreenSettle::Reset();
        EXPECT_FALSE(ScreenSettle::TakeSettled()) << "nothing shown yet";
        PersistableState::Instance()->levelIndex = levelIndex;
        engine().scenes().LoadSceneNow("Game");
        engine().Step();
        ScreenSettle::PaintLeftWork();
        EXPECT_FALSE(ScreenSettle::TakeSettled()) << "level index " << levelIndex;
        engine().Step();
        EXPECT_TRUE(ScreenSettle::TakeSettled()) << "level index " << levelIndex;
        engine().Step();
        EXPECT_FALSE(ScreenSettle::TakeSettled()) << "once per run";
    }
}

}  // namespace
