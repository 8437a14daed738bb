#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"

namespace kitrace_test {

/// An offscreen GL context and renderer for render tests, on a fresh engine. Tests call
/// RequireGl() first: without a context (no Mesa EGL) they skip with the reason.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Skips the test when no context could be made.
    bool HasGl() const { return renderer != nullptr; }
    /// Draws every camera into the window's framebuffer and reads it back (bottom row first).
    std::vector<std::uint8_t> DrawFrame();
    /// RGBA of one pixel of the last DrawFrame, origin bottom-left.
    glm::u8vec4 Pixel(int x, int y) const;

    int width = 270, height = 480;
    engine::Engine engine;
    std::unique_ptr<engine::GlWindow> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::string skipReason;
    std::vector<std::uint8_t> frame;
};

#define REQUIRE_GL()                                              \
    do {                                                          \
        if (!HasGl()) GTEST_SKIP() << "no GL context: " << skipReason; \
    } while (0)

/// Mean absolute difference per channel (0..255) of two images of the same size.
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace kitrace_test
