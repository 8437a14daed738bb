#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Application.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiSystem.h"
#include "tests/screens/ScreenShot.h"

using namespace engine;

namespace {

std::string Render(const std::string& templatePath, int frames) { return kitrace::test::RenderScreen(templatePath, frames); }

/// (r, g, b) at x, y from the top-left.
std::array<int, 3> At(const std::string& file, int x, int y) { return kitrace::test::Pixels(file).At(x, y); }

}  // namespace

// The lost round's screen: a red shade, the green revive button low in the middle, and no
// "no thanks" in the first seconds.
TEST(TournamentLook, TheFailedRoundShowsReviveAndHoldsNoThanksBack) {
    const std::string file = Render("templates/screens/TournamentFailRoundView", 30);
    const auto shade = At(file, 20, 20);
    EXPECT_GT(shade[0], shade[2] + 30) << "red shade";
    const auto revive = At(file, 420, 720);
    EXPECT_GT(revive[1], revive[0] + 40) << "green revive button";
    const auto noThanks = At(file, 150, 810);
    const auto beside = At(file, 40, 810);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(noThanks[i], beside[i], 12) << "no-thanks button hidden, channel " << i;
}

// Between rounds the band crosses the middle of the screen, the top stays clear of it.
TEST(TournamentLook, TheInBetweenBandCrossesTheMiddle) {
    const std::string file = Render("templates/screens/TournamentInBetweenRoundView", 30);
    const auto band = At(file, 20, 480);
    const auto top = At(file, 20, 40);
    EXPECT_GT(band[2], band[0] + 60) << "blue band";
    EXPECT_GT(band[2] - band[0], top[2] - top[0] + 20) << "the band is bluer than the shade above it";
}
