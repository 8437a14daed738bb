#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlObject.h"

namespace engine {

/// A TrueType font baked once into a single-channel atlas (Latin-1), for text drawn by the
/// renderer (world labels). Sizes other than the baked one are scaled.
class Font {
public:
    /// The game font (Comfortaa Bold; DejaVu Sans Bold as a fallback, or $KITRACE_FONT).
    /// Throws std::runtime_error when none can be read.
    static Font& Default();
    Font(const std::string& path, float bakedPixelHeight);

    struct Glyph {
        float x0, y0, x1, y1;  ///< quad relative to the pen, pixels at the baked size, y down
        float u0, v0, u1, v1;
        float advance;
    };
    /// Null for characters the atlas lacks (drawn as '?').
    const Glyph* Find(std::uint32_t codepoint) const;
    float bakedSize() const { return size_; }
    float ascent() const { return ascent_; }
    /// Width in pixels at the baked size.
    float Measure(std::string_view utf8) const;
    GLuint Bind(int unit);
    const std::string& path() const { return path_; }

    static std::vector<std::uint32_t> DecodeUtf8(std::string_view s);

private:
    std::string path_;
    float size_, ascent_ = 0;
    int atlasW_ = 2048, atlasH_ = 1024;
    std::vector<std::uint8_t> atlas_;
    std::vector<Glyph> glyphs_;  ///< codepoints 32..255
    GlTexture texture_;
};

}  // namespace engine
