#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/DebugConsole.h"
#include "game/modules/RecordingTools/ResolutionCommandHandler.h"
#include "game/modules/RecordingTools/ResolutionController.h"
#include "tests/fixtures/game/GameFixture.h"

using engine::Rect;
using engine::Vector2;
using OstraModules::RecordingTools::ResolutionCommandHandler;
using OstraModules::RecordingTools::ResolutionController;
using OstraModules::RecordingTools::ResolutionType;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

}  // namespace

TEST(ResolutionLetterbox, FitsTheWantedRatioIntoACentredBand) {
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
        ASSERT_EQ(fitted.has_value(), c.fitted.has_value());
        if (fitted) ExpectRect(*fitted, *c.fitted);
    }
}

TEST(ResolutionLetterbox, ReadsTheModeByNameOrNumberAndNothingElse) {
    EXPECT_EQ(ResolutionController::ParseResolutionType("standard"), ResolutionType::standard);
    EXPECT_EQ(ResolutionController::ParseResolutionType("0"), ResolutionType::standard);
    EXPECT_EQ(ResolutionController::ParseResolutionType("fourFive"), ResolutionType::fourFive);
    EXPECT_EQ(ResolutionController::ParseResolutionType("1"), ResolutionType::fourFive);
    for (const char* bad : {"", "2", "-1", "FourFive", "4:5", "01", "standard "})
        EXPECT_EQ(ResolutionController::ParseResolutionType(bad), std::nullopt) << '"' << bad << '"';
}

class ResolutionCommands : public kitrace::test::GameFixture {
protected:
    ResolutionCommands() : savedScreen_(engine::Input::screenSize()) { engine::Input::SetScreenSize({540, 960}); }
    ~ResolutionCommands() override { engine::Input::SetScreenSize(savedScreen_); }
    Vector2 savedScreen_;
};

TEST_F(ResolutionCommands, FourFiveReloadsTheGameSceneIntoTheBandAndStandardLeavesTheCameraAlone) {
    engine().scenes().LoadSceneNow("Game");
    auto* controller = ResolutionController::Create(nullptr, nullptr);
    engine::DebugConsole::Register(ResolutionCommandHandler::Name(), ResolutionCommandHandler::Commands());
    engine().Step();
    ExpectRect(engine::Camera::main()->rect, Rect{0, 0, 1, 1});
    EXPECT_EQ(controller->aspectRatio, Vector2(540, 960));

    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType fourFive"), "");
    EXPECT_TRUE(engine().scenes().HasPendingLoad());
    const int loads = engine().scenes().loadCount();
    engine().Step();
    EXPECT_EQ(engine().scenes().loadCount(), loads + 1);
    const float tall = (9.0f / 16.0f) / (4.0f / 5.0f);
    ExpectRect(engine::Camera::main()->rect, Rect{0, (1 - tall) / 2, 1, tall});
    ASSERT_NE(controller->blackBackgroundCamera, nullptr) << "the black camera survives the reload";

    EXPECT_EQ(engine::DebugConsole::Execute("SetResolutionType 0"), "");
    engine().Step();
    ExpectRect(engine::Camera::main()->rect, Rect{0, 0, 1, 1});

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
    engine().Step();
    engine().scenes().LoadSceneNow("Boot");
    EXPECT_EQ(ResolutionCommandHandler::ReloadScene(),
              "ReloadScene: the boot scene is not reloaded (it would run the start-up again)");
    EXPECT_FALSE(engine().scenes().HasPendingLoad());
}
