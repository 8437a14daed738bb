/*
 * Checks how the picture is fitted into a 4:5 band on a screen of another shape, from the bare
 * arithmetic up to a laid-out start screen. The first two tests call static functions with plain
 * values; the others run on the fixture's engine with a 540 x 960 window. There a console command
 * changes the mode and queues a scene reload, which the next engine step carries out, so viewports
 * are read after stepping. Camera viewports are fractions of the window, while UI rectangles are
 * in pixels. Console commands and the screen size are reached through statics, so the tests that
 * set them also take them back.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DebugConsole.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/race/GameController.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "game/modules/RecordingTools/ResolutionCameraHelper.h"
#include "game/modules/RecordingTools/ResolutionCommandHandler.h"
#include "game/modules/RecordingTools/ResolutionController.h"
#include "tests/fixtures/game/GameFixture.h"

using engine::Rect;
using engine::Vector2;
using OstraModules::RecordingTools::ResolutionCommandHandler;
using OstraModules::RecordingTools::ResolutionController;
using OstraModules::RecordingTools::ResolutionType;

namespace {

// The tolerance absorbs float rounding: the expected fractions come from the tests' own formula,
// so their last bits may differ from the controller's.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

}  // namespace

TEST(ResolutionLetterbox, FitsTheWantedRatioIntoACentredBand) {
    // An absent fitted value means the camera's rect needs no change: either the ratios already
    // agree, as 1080 / 1350 and 4 / 5 are both 0.8, or a side of the window is zero and there is
    // no picture to fit.
    struct Case { const char* what; Vector2 screen, target; Rect current; std::optional<Rect> fitted; };
    const float tall = (9.0f / 16.0f) / (4.0f / 5.0f);  // 0.703125 of the height
    const float wide = (4.0f / 5.0f) / (16.0f / 9.0f);  // 0.45 of the width
    const Case cases[] = {
        {"9:16 phone to 4:5", {540, 960}, {4, 5}, {}, Rect{0, (1 - tall) / 2, 1, tall}},
        {"16:9 desktop to 4:5", {1920, 1080}, {4, 5}, {}, Rect{(1 - wide) / 2, 0, wide, 1}},
        {"the camera's upper half stays the band's upper half", {540, 960}, {4, 5}, {0, 0.5f, 1, 0.5f},
         Rect{0, (1 - tall) / 2 + 0.5f * tall, 1, 0.5f * tall}},
        {"the screen's own ratio", {540, 960}, {540, 960}, {0, 0.5f, 1, 0.5f}, std::nullopt},
        {"the same ratio in other numbers", {1080, 1350}, {4, 5}, {}, std::nullopt},
        {"a window of no height", {540, 0}, {4, 5}, {}, std::nullopt},
        {"a window of no width", {0, 960}, {4, 5}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fitted = ResolutionController::FittedViewport(c.screen, c.target, c.current);
        // Has to come before the dereference below, and as an ASSERT it ends the test on a
        // mismatch, so an absent optional is not read.
        ASSERT_EQ(fitted.has_value(), c.fitted.has_value());
        if (fitted) ExpectRect(*fitted, *c.fitted);
    }
}

// The match is on the exact text: case counts, a trailing space is not trimmed, and "01" is
// refused although a number parser would read it as 1.
TEST(ResolutionLetterbox, ReadsTheModeByNameOrNumberAndNothingElse) {
    EXPECT_EQ(ResolutionController::ParseResolutionType("standard"), ResolutionType::standard);
    EXPECT_EQ(ResolutionController::ParseResolutionType("0"), ResolutionType::standard);
    EXPECT_EQ(ResolutionController::ParseResolutionType("fourFive"), ResolutionType::fourFive);
    EXPECT_EQ(ResolutionController::ParseResolutionType("1"), ResolutionType::fourFive);
    for (const char* bad : {"", "2", "-1", "FourFive", "4:5", "01", "standard "})
        EXPECT_EQ(ResolutionController::ParseResolutionType(bad), std::nullopt) << '"' << bad << '"';
}

// Gives each test a portrait window of 540 x 960, whose 9:16 ratio is narrower than 4:5, so the
// band keeps the full width and loses height.
class ResolutionCommands : public kitrace::test::GameFixture {
protected:
    // The old size is read in the initialiser list, before the body overwrites it; swapping the
    // two would save the test's own size and leak it into later tests.
    ResolutionCommands() : savedScreen_(engine::Input::screenSize()) { engine::Input::SetScreenSize({540, 960}); }
    ~ResolutionCommands() override { engine::Input::SetScreenSize(savedScreen_); }
    Vector2 savedScreen_;
};

TEST_F(ResolutionCommands, FourFiveReloadsTheGameSceneIntoTheBandAndStandardLeavesTheCameraAlone) {
    engine().scenes().LoadSceneNow("Game");
    // Created without a view controller, so this test covers the scene's main camera alone;
    // RecordingFrame below adds the screens.
    auto* controller = ResolutionController::Create(nullptr, nullptr);
    engine::DebugConsole::Register(ResolutionCommandHandler::Name(), ResolutionCommandHandler::Commands());
    engine().Step();
    ExpectRect(engine::Camera::main()->rect, Rect{0, 0, 1, 1});
    EXPECT_EQ(controller->aspectRatio, Vector2(540, 960));

    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType fourFive"), "");
    EXPECT_TRUE(engine().scenes().HasPendingLoad());
    // Taken while the load is still pending, so the step that follows must raise the count by
    // exactly one: the command itself loads nothing, and the reload does not repeat.
    const int loads = engine().scenes().loadCount();
    engine().Step();
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
    const float tall = (9.0f / 16.0f) / (4.0f / 5.0f);
    ExpectRect(engine::Camera::main()->rect, Rect{0, (1 - tall) / 2, 1, tall});
    ASSERT_NE(controller->blackBackgroundCamera, nullptr) << "the black camera survives the reload";

    // The number form does the same as the name. The reloaded scene brings its camera back at the
    // full window, and standard mode leaves it so.
    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType 0"), "");
    engine().Step();
    ExpectRect(engine::Camera::main()->rect, Rect{0, 0, 1, 1});

    // A refused argument answers with a message instead of the empty string, queues no reload and
    // keeps the mode set before.
    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType square"),
              "SetResolutionType: \"square\" is not a resolution type (standard, fourFive, 0 or 1)");
    EXPECT_FALSE(engine().scenes().HasPendingLoad());
    EXPECT_EQ(controller->resolutionType, ResolutionType::standard);
    engine::DebugConsole::Unregister(ResolutionCommandHandler::Name());
}

TEST_F(ResolutionCommands, ReloadSceneReloadsTheGameSceneButNeverTheBootScene) {
    engine().scenes().LoadSceneNow("Game");
    EXPECT_EQ(ResolutionCommandHandler::ReloadScene(), "");
    EXPECT_TRUE(engine().scenes().HasPendingLoad());
    // Carries out the queued reload, so that the last check can blame a pending load on the boot
    // scene's request alone.
    engine().Step();
    engine().scenes().LoadSceneNow("Boot");
    EXPECT_EQ(ResolutionCommandHandler::ReloadScene(),
              "ReloadScene: the boot scene is not reloaded (it would run the start-up again)");
    EXPECT_FALSE(engine().scenes().HasPendingLoad());
}

namespace {

/// The real game scene on a 540 x 960 window with the view controller and the recording tools.
class RecordingFrame : public ResolutionCommands {
protected:
    // The UI system is given its own screen size besides the one in Input, and both must agree for
    // the pixel checks. The saved state is created before its Instance is dereferenced, and the
    // controller receives the view controller so that it can handle the screens too.
    RecordingFrame() {
        ui.SetScreenSize({540, 960});
        engine().AddSystem(&input);
        engine().AddSystem(&ui);
        kitrace::PersistableStateController::Create();
        kitrace::PersistableState::Instance()->levelIndex = 3;
        controller = ResolutionController::Create(OstraModules::UI::UIViewController::Create(), nullptr);
        engine::DebugConsole::Register(ResolutionCommandHandler::Name(), ResolutionCommandHandler::Commands());
    }
    // The engine was handed the addresses of two members, so they are removed here, before the
    // members themselves are destroyed.
    ~RecordingFrame() override {
        engine::DebugConsole::Unregister(ResolutionCommandHandler::Name());
        engine().RemoveSystem(&ui);
        engine().RemoveSystem(&input);
    }
    // Looks the screen up afresh at each call, because a reload replaces the scene's objects; null
    // while there is no game controller.
    kitrace::StartView* StartScreen() {
        auto* game = kitrace::GameController::Instance.Get();
        return game ? static_cast<kitrace::StartView*>(game->startView.Get()) : nullptr;
    }
    engine::InputSystem input;
    engine::UiSystem ui;
    ResolutionController* controller = nullptr;
};

}  // namespace

TEST_F(RecordingFrame, FourFiveLaysEveryScreenOutInsideTheBandAndStandardLeavesItsCanvasAlone) {
    engine().scenes().LoadSceneNow("Game");
    engine().Step(2);
    ASSERT_NE(StartScreen(), nullptr);
    auto* canvas = StartScreen()->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay) << "standard: the screen's own setup";
    ExpectRect(controller->mainUICamera->rect, Rect{0, 0, 1, 1});

    const float tall = (9.0f / 16.0f) / (4.0f / 5.0f);
    // In pixels the band runs from y = 142.5 to 817.5, a height of 675, and 540 / 675 is the
    // wanted 0.8. Being centred, it has the same limits whether y is counted from the top or from
    // the bottom.
    const engine::UiRect band{0, 960 * (1 - tall) / 2, 540, 960 * tall};
    // Twice: each reload fits the screens' camera again from the whole window.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType fourFive"), "");
        engine().Step(2);
        kitrace::StartView* start = StartScreen();
        ASSERT_NE(start, nullptr);
        // Fitting the already fitted rect again would give a height of about 0.49 on the second
        // pass; this expects 0.703125 both times.
        ExpectRect(controller->mainUICamera->rect, Rect{0, (1 - tall) / 2, 1, tall});
        canvas = start->GetComponent<engine::Canvas>();
        // An overlay canvas covers the whole window whatever the cameras show, so the screen has
        // to be drawn through the fitted camera to stay in the band.
        EXPECT_EQ(canvas->renderMode, engine::CanvasRenderMode::ScreenSpaceCamera);
        EXPECT_EQ(canvas->worldCamera.Get(), controller->mainUICamera.Get());
        for (auto* adapter : start->sceneObject()->GetComponentsInChildren<engine::SafeArea>(true))
            EXPECT_FALSE(adapter->enabled()) << "the band has no notch";
        // The rectangles read below are results of a layout run, so one is forced after the
        // reload.
        ui.Layout();
        engine::Transform* content = start->transform()->Find("Safe/Content");
        ASSERT_NE(content, nullptr);
        const engine::UiRect column = content->GetComponent<engine::RectTransform>()->worldRect();
        EXPECT_NEAR(column.center().x, 270, 0.5f) << "the column stands in the middle of the band";
        // Each part may overstep the band by half a pixel, which leaves room for rounding:
        // vertically from 142 to 818.
        for (const char* part : {"LevelTitle", "LevelStrip", "Name", "StartBonus", "CoinBar", "Shop", "Settings"}) {
            const engine::UiRect r = content->Find(part)->GetComponent<engine::RectTransform>()->worldRect();
            EXPECT_GE(r.xMin(), band.xMin() - 0.5f) << part;
            EXPECT_GE(r.yMin(), band.yMin() - 0.5f) << part;
            EXPECT_LE(r.xMax(), band.xMax() + 0.5f) << part;
            EXPECT_LE(r.yMax(), band.yMax() + 0.5f) << part;
        }
    }

    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType standard"), "");
    engine().Step(2);
    ExpectRect(controller->mainUICamera->rect, Rect{0, 0, 1, 1});
    EXPECT_EQ(StartScreen()->GetComponent<engine::Canvas>()->renderMode, engine::CanvasRenderMode::ScreenSpaceOverlay);
}

TEST_F(ResolutionCommands, AnExtraCameraWithTheHelperComesUpInsideTheFrame) {
    using OstraModules::RecordingTools::ResolutionCameraHelper;
    // The viewport is set before the helper is added, since the helper works from the rect the
    // camera has. The rect is read back without an engine step, so the fitting must be done by the
    // time the helper has been added.
    auto extraCamera = [] {
        engine::SceneObject* o = engine::SceneObject::Create("Extra");
        auto* camera = o->AddComponent<engine::Camera>();
        camera->rect = Rect{0, 0.5f, 1, 0.5f};  // the upper half of the screen
        o->AddComponent<ResolutionCameraHelper>();
        return camera;
    };
    // Guards the first case: a controller left over from another test would make it meaningless.
    EXPECT_EQ(ResolutionController::Instance.Get(), nullptr);
    {
        SCOPED_TRACE("without the tools a camera keeps its viewport");
        ExpectRect(extraCamera()->rect, Rect{0, 0.5f, 1, 0.5f});
    }

    auto* controller = ResolutionController::Create(nullptr, nullptr);
    {
        SCOPED_TRACE("standard");
        ExpectRect(extraCamera()->rect, Rect{0, 0.5f, 1, 0.5f});
    }
    // Changes the mode directly, without the console; the camera made afterwards has to pick it up
    // from the controller.
    controller->ChangeResolution(ResolutionType::fourFive);
    const float tall = (9.0f / 16.0f) / (4.0f / 5.0f);
    SCOPED_TRACE("fourFive: the upper half of the band");
    // The half above the middle becomes y = 0.1484375 + 0.3515625 = 0.5 with height 0.3515625, so
    // it ends at the band's top edge, 0.8515625, not at the window's.
    ExpectRect(extraCamera()->rect, Rect{0, (1 - tall) / 2 + 0.5f * tall, 1, 0.5f * tall});
}
