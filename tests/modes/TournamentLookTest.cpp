#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Application.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

/// Opens a screen template offscreen at 540x960 and writes frame `frames` as a PNG.
std::string Render(const std::string& templatePath, int frames) {
    const std::string dir = KITRACE_BINARY_DIR "/screens-look";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/" + std::filesystem::path(templatePath).filename().string() + ".png";
    std::filesystem::remove(file);
    InputSystem input;
    UiSystem ui;
    Engine engine;
    Input::Reset();
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    AddOverlayPainter(&ui.overlay());
    Instantiate(TemplateRef{Template::Load(templatePath)});
    AppOptions options;
    options.screenshot = file;
    options.frames = frames;
    options.width = 540;
    options.height = 960;
    const int rc = RunApplication(engine, options);
    RemoveOverlayPainter(&ui.overlay());
    EXPECT_EQ(rc, 0);
    return file;
}

/// (r, g, b) at x, y from the top-left.
std::array<int, 3> At(const std::string& file, int x, int y) {
    int w = 0, h = 0, n = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data(stbi_load(file.c_str(), &w, &h, &n, 3), stbi_image_free);
    if (!data || x >= w || y >= h) return {-1, -1, -1};
    const unsigned char* p = data.get() + (static_cast<std::size_t>(y) * w + x) * 3;
    return {p[0], p[1], p[2]};
}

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
