#pragma once
// Renders a screen template offscreen and reads the pixels back, for tests of how screens look.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Application.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiSystem.h"

namespace kitrace::test {

/// A PNG's pixels as RGB.
struct Pixels {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    explicit Pixels(const std::string& file) {
        int n = 0;
        data.reset(stbi_load(file.c_str(), &w, &h, &n, 3));
    }
    /// (r, g, b) at x, y from the top-left; (-1, -1, -1) outside the picture.
    std::array<int, 3> At(int x, int y) const {
        if (!data || x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const unsigned char* p = data.get() + (static_cast<std::size_t>(y) * w + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

/// Opens a screen template offscreen at 540x960 (after `prepare`, when given, has adjusted its
/// copy) and writes frame `frames` as a PNG; returns the file.
inline std::string RenderScreen(const std::string& templatePath, int frames,
                                void (*prepare)(engine::SceneObject*) = nullptr) {
    const std::string dir = KITRACE_BINARY_DIR "/screens-look";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/" + std::filesystem::path(templatePath).filename().string() + ".png";
    std::filesystem::remove(file);
    engine::InputSystem input;
    engine::UiSystem ui;
    engine::Engine engine;
    engine::Input::Reset();
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    engine::AddOverlayPainter(&ui.overlay());
    engine::SceneObject* root = engine::Instantiate(engine::TemplateRef{engine::Template::Load(templatePath)});
    if (prepare) prepare(root);
    engine::AppOptions options;
    options.screenshot = file;
    options.frames = frames;
    options.width = 540;
    options.height = 960;
    const int rc = engine::RunApplication(engine, options);
    engine::RemoveOverlayPainter(&ui.overlay());
    EXPECT_EQ(rc, 0);
    return file;
}

}  // namespace kitrace::test
