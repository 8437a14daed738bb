/*
 * Sends an RGBA8 image and its smaller levels to the texture bound to GL_TEXTURE_2D. Level 0 is
 * the caller's image; the rest come either from GL or from repeated halving on the CPU, each level
 * made from the one before.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

#include <epoxy/gl.h>

namespace engine {

std::vector<std::uint8_t> MipChain::Halve(int width, int height, const std::uint8_t* rgba) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Clamping lets a side of length 1 use its single row or column twice. An odd size drops
        // its last one: width 5 gives 2 texels, from columns 0-1 and 2-3.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            auto at = [&](int px, int py) { return rgba + (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4; };
            const std::uint8_t* a = at(x0, y0);
            const std::uint8_t* b = at(x1, y0);
            const std::uint8_t* c = at(x0, y1);
            const std::uint8_t* d = at(x1, y1);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives 1 rather than 0. The sum is an int, so
            // four times 255 does not overflow.
            for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

void MipChain::Upload(int width, int height, const std::uint8_t* rgba, bool software) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are tightly packed; a row length left over from another upload would skew the image.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!software) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    std::vector<std::uint8_t> level;
    // Runs down to 1 x 1, as a complete mip chain requires: 8 x 2 gives 4 x 1, 2 x 1, 1 x 1.
    for (int l = 1; width > 1 || height > 1; ++l) {
        // Halve needs the source's size, so width and height shrink only afterwards. It returns a
        // new vector, so reading from `level` while replacing it is fine.
        level = Halve(width, height, level.empty() ? rgba : level.data());
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

}  // namespace engine
