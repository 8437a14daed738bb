#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/render/GlTestContext.h"
#include "tests/render/ShowcaseScene.h"

using namespace engine;
using namespace kitrace_test;

namespace {

const char* kReference = KITRACE_SOURCE_DIR "/tests/fixtures/render/showcase.png";

class RenderImage : public GlTest {};

// The whole pipeline against a stored picture: meshes, textures, soft shadows, sky, fog.
// KITRACE_UPDATE_REFERENCES=1 rewrites the picture (look at it before committing).
TEST_F(RenderImage, ShowcaseMatchesReference) {
    REQUIRE_GL();
    RenderSettings::shadowTechnique = ShadowTechnique::Map;  // the picture holds the map's shadows on any device
    BuildShowcaseScene();
    const auto pixels = DrawFrame();
    const std::string actual = KITRACE_BINARY_DIR "/render-showcase-actual.png";
    ASSERT_TRUE(Screenshot::WritePng(actual, width, height, pixels));
    if (const char* update = std::getenv("KITRACE_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        ASSERT_TRUE(Screenshot::WritePng(kReference, width, height, pixels));
        GTEST_SKIP() << "reference rewritten: " << kReference;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> reference;
    ASSERT_TRUE(Screenshot::ReadPng(kReference, w, h, reference)) << "missing " << kReference;
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    // Drivers differ a little in filtering and rounding; a wrong shadow, sky or winding costs far more.
    EXPECT_LT(MeanDifference(pixels, reference), 3.0) << "compare " << actual << " with " << kReference;
}

}  // namespace
