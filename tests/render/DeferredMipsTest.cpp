/*
 * Checks that mip levels can be held back while deferring is on and are made when it is switched
 * off. Each test texture is uploaded by binding it, then GL itself is asked for the width of a
 * level and the filter in use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DeferredMips.h"
#include "engine/render/Texture.h"
#include "tests/render/GlTestContext.h"

using namespace engine;
using namespace kitrace_test;

namespace {

class DeferredMipLevels : public GlTest {
protected:
    // Deferring is global and would leak into later tests. It is switched off while the context
    // still exists, because doing so makes the pending levels.
    void TearDown() override {
        DeferredMips::SetDeferring(false);
        GlTest::TearDown();
    }
    static std::shared_ptr<Texture> Checker(const char* name) {
        std::vector<std::uint8_t> rgba(64 * 64 * 4);
        // i / 4 is the texel and i / 256 its row; without the row term, the even width would give
        // stripes.
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = ((i / 4 + i / 256) % 2) ? 255 : 0;
        return std::make_shared<Texture>(name, 64, 64, std::move(rgba));
    }
    /// Width of a mip level of the texture and its minification filter, as GL holds them.
    static std::pair<int, int> Level(Texture& t, int level) {
        t.Bind(0);
        GLint width = 0, filter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        return {width, filter};
    }
};

TEST_F(DeferredMipLevels, HeldBackTexturesSampleTheirBaseLevelUntilDeferringStops) {
    REQUIRE_GL();
    const auto now = Checker("now");
    EXPECT_EQ(Level(*now, 1).first, 32) << "not deferring: the levels come with the upload";
    EXPECT_NE(Level(*now, 1).second, GL_LINEAR);

    DeferredMips::SetDeferring(true);
    const auto later = Checker("later");
    auto gone = Checker("gone");
    EXPECT_EQ(Level(*later, 1), std::make_pair(0, GL_LINEAR)) << "only the base level, sampled without levels";
    // Called for its bind alone, which puts the texture among the pending ones.
    Level(*gone, 0);
    EXPECT_EQ(DeferredMips::Pending(), 2u);
    gone.reset();
    EXPECT_EQ(DeferredMips::Pending(), 1u) << "a texture that went is forgotten (its name may come back)";
    // The picture is whole while it waits: a texture without its levels draws like its base.
    EXPECT_EQ(Level(*now, 1).first, 32);

    DeferredMips::SetDeferring(false);
    EXPECT_EQ(DeferredMips::Pending(), 0u);
    EXPECT_EQ(Level(*later, 1), Level(*now, 1)) << "made in one go, with the filter asked for";
    // Level 6 is the last: 64 halved six times is 1.
    EXPECT_EQ(Level(*later, 6).first, 1);
}

}  // namespace
