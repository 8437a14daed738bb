/*
 * Bakes a TrueType file into a one-channel glyph atlas on the CPU, then measures text and binds
 * the atlas as a texture. The constructor makes no GL calls; the texture is created at the first
 * Bind, which needs a current context. Text is decoded from UTF-8 to code points, which index
 * straight into the glyph table.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace engine {

namespace {
// The baked range, both ends included: 224 glyphs, stored at code point minus kFirst, so 'A' (65)
// sits at index 33.
constexpr std::uint32_t kFirst = 32, kLast = 255;
}

Font::Font(const std::string& path, float bakedPixelHeight) : path_(path), size_(bakedPixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + path);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw std::runtime_error("not a TrueType font: " + path);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&info, size_);

    atlas_.assign(static_cast<std::size_t>(atlasW_) * static_cast<std::size_t>(atlasH_), 0);
    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pc;
    // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, atlas_.data(), atlasW_, atlasH_, 0, 1, nullptr))
        throw std::runtime_error("cannot pack the font " + path);
    stbtt_PackSetOversampling(&pc, 2, 2);  // crisp when scaled down to small labels
    const int allPacked = stbtt_PackFontRange(&pc, ttf.data(), 0, size_, static_cast<int>(kFirst),
                                              static_cast<int>(packed.size()), packed.data());
    stbtt_PackEnd(&pc);
    // Tested only after PackEnd, so the packer's own memory is released before the throw.
    if (!allPacked) throw std::runtime_error("the glyphs of " + path + " do not fit the font atlas");
    for (std::size_t i = 0; i < packed.size(); ++i) {
        // The pen restarts at 0 for each glyph, so quads are stored relative to the pen on the
        // baseline and the advance is kept separately.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), atlasW_, atlasH_, static_cast<int>(i), &x, &y, &q, 0);
        glyphs_.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance});
    }
}

// Loads on first use and keeps the font for the life of the program. The environment variable
// comes first. Missing files are passed over, but one that exists and fails to load throws without
// trying the next.
Font& Font::Default() {
    static std::unique_ptr<Font> font;
    if (font) return *font;
    std::vector<std::string> candidates;
    if (const char* env = std::getenv("KITRACE_FONT")) candidates.push_back(env);
    candidates.push_back("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    for (const auto& c : candidates)
        if (std::filesystem::exists(c)) {
            font = std::make_unique<Font>(c, 48.0f);
            return *font;
        }
    throw std::runtime_error("no font found (install fonts-comfortaa or set KITRACE_FONT)");
}

const Font::Glyph* Font::Find(std::uint32_t cp) const {
    if (cp < kFirst || cp > kLast) return nullptr;
    return &glyphs_[cp - kFirst];
}

// Sums advances in baked pixels, without kerning, so a caller drawing at another size must scale
// the result. '?' is inside the baked range, so the fallback is always found.
float Font::Measure(std::string_view utf8) const {
    float w = 0;
    for (std::uint32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = Find(cp);
        if (!g) g = Find('?');
        w += g->advance;
    }
    return w;
}

GLuint Font::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (!texture_) {
        texture_ = GlTexture(gl::NewTexture());
        glBindTexture(GL_TEXTURE_2D, texture_.get());
        // Atlas rows are tightly packed bytes, while GL assumes rows aligned to 4 by default.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasW_, atlasH_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
        gl::SetLinearClamped();
    }
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    return texture_.get();
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // can't start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0)) {
            out.push_back('?');  // a broken sequence shows, rather than swallowing the rest
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each continuation adds six. C3 A9 gives 3, then 3 *
        // 64 + 41 = 233, an accented e.
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(ok ? cp : '?');
        // After a bad continuation only the lead byte is skipped, so C3 41 yields '?' and then
        // 'A'.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace engine
