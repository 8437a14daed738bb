/*
 * Sets up and tears down the offscreen window and renderer that GL tests share, and reads back
 * what they draw. A failed setup leaves no renderer and a reason, which the tests use to skip.
 */
#include "tests/render/GlTestContext.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"

namespace kitrace_test {

void GlTest::SetUp() {
    engine::Time::Reset();
    engine::RenderSettings::Reset();
    engine::RenderSettings::sceneScale = 1;  // the checks read exact pixels of the full-size scene
    engine::GlWindow::UseOffscreenDriver();
    try {
        engine::GlWindow::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        o.resizable = false;
        window = engine::GlWindow::Create(o);
        renderer = std::make_unique<engine::Renderer>();
    } catch (const std::exception& e) {
        // The null renderer is what HasGl tests; width and height keep their requested values.
        skipReason = e.what();
        renderer.reset();
        window.reset();
        return;
    }
    const glm::ivec2 size = window->drawableSize();
    // The drawable may differ from the requested size, and every later read indexes by these
    // values.
    width = size.x;
    height = size.y;
    engine::Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void GlTest::TearDown() {
    // The renderer goes first, while the window's context still exists.
    renderer.reset();
    window.reset();
    engine::RenderSettings::Reset();
    engine::RenderSettings::shadowTechnique = engine::ShadowTechnique::Auto;
    engine::RenderSettings::sceneScale = 0;
    engine::Input::SetScreenSize({540, 960});
}

std::vector<std::uint8_t> GlTest::DrawFrame() {
    renderer->RenderFrame(width, height);
    frame = engine::Screenshot::ReadFramebuffer(width, height);
    return frame;
}

glm::u8vec4 GlTest::Pixel(int x, int y) const {
    // Needs an earlier DrawFrame and a point inside it. At width 270, pixel (2, 1) starts at byte
    // 1088.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
}

double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Images that can't be compared score the largest possible difference.
    if (a.size() != b.size() || a.empty()) return 255.0;
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

}  // namespace kitrace_test
