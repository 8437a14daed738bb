/*
 * Paints small square RGBA textures from formulas chosen by name. Make pairs a name with a size
 * and a shade function, and Paint stores both in a callback given to the Texture. When that
 * callback runs, PaintPixels calls the shade once per pixel and converts the result to bytes. The
 * shades depend only on u and v, with no random state, so painting again gives the same pixels.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using Shade = std::function<Vector4(float u, float v)>;

std::vector<std::uint8_t> PaintPixels(int size, const Shade& shade) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: a size of 4 gives u = 0.125, 0.375, 0.625 and 0.875, never
            // 0 or 1. The clamp keeps the byte conversion below in range.
            const Vector4 c = glm::clamp(shade((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                               (static_cast<float>(y) + 0.5f) / static_cast<float>(size)),
                                         0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    return px;
}

// Painted when first drawn: a headless run never needs the pixels.
std::shared_ptr<Texture> Paint(const std::string& name, int size, Shade shade) {
    // The callback owns copies of size and shade because it can run long after Paint has returned.
    return std::make_shared<Texture>(name, size, size, [size, shade = std::move(shade)] { return PaintPixels(size, shade); });
}

float Hash(int x, int y) {
    // Unsigned arithmetic, so overflow simply wraps. The low 16 bits are scaled to 0..1, both ends
    // included.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

/// Value noise on a lattice of `cells` per side that wraps, so the texture tiles.
float Noise(float u, float v, int cells) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The second modulo handles negative indices: with 8 cells, -1 becomes 7 and 8 becomes 0, so
    // opposite edges share lattice values.
    auto at = [cells](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells); };
    // Smoothed weights have zero slope at the lattice points, which hides creases between cells.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

/// 1 inside [a, b] with soft edges of width e.
float Band(float t, float a, float b, float e) {
    // The ramps are centred on the edges. With a = 0.2 and e = 0.03 the result is 0 at 0.185, 0.5
    // at 0.2 and 1 at 0.215.
    return std::clamp((t - a) / e + 0.5f, 0.0f, 1.0f) * std::clamp((b - t) / e + 0.5f, 0.0f, 1.0f);
}

Vector4 Mix(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }

Vector4 Road(float u, float v) {
    const float grain = 0.5f * Noise(u, v, 64) + 0.5f * Noise(u, v, 16);
    Vector4 c = Mix(Vector4(0.36f, 0.38f, 0.44f, 1), Vector4(0.44f, 0.46f, 0.52f, 1), grain);
    // One and a half pixels at the 256 size Make uses for this texture; change the two together.
    const float e = 1.5f / 256.0f;
    float paint = std::max(Band(u, 0.03f, 0.06f, e), Band(u, 0.94f, 0.97f, e));
    // Each dash covers half of v and stays clear of both ends, so the gap carries across the tile
    // border. Taking the maximum keeps paint within 0..1.
    for (float lane : {0.25f, 0.5f, 0.75f})
        paint = std::max(paint, Band(u, lane - 0.012f, lane + 0.012f, e) * Band(v, 0.15f, 0.65f, e));
    return Mix(c, Vector4(0.97f, 0.97f, 0.95f, 1), paint);
}

Vector4 Checker(float u, float v) {
    // An even number of squares keeps the pattern alternating from one tile to the next.
    const int cx = static_cast<int>(u * 8), cy = static_cast<int>(v * 8);
    return ((cx + cy) & 1) ? Vector4(0.16f, 0.16f, 0.2f, 1) : Vector4(0.98f, 0.98f, 0.98f, 1);
}

Vector4 Water(float u, float v) {
    const float k = 2.0f * math::kPi;
    // Whole wave counts (2 along u, 3 along v) let the sine wrap at the tile edge; the noise only
    // bends the crests.
    const float w = std::sin(k * (2 * u + 3 * v) + 3.0f * Noise(u, v, 8)) * 0.5f + 0.5f;
    // The high power leaves just the crests: w = 0.5 drops to about 0.016.
    const float ripple = std::pow(w, 6.0f);
    const float depth = Noise(u, v, 4);
    Vector4 c = Mix(Vector4(0.16f, 0.55f, 0.9f, 1), Vector4(0.24f, 0.7f, 0.95f, 1), depth);
    return Mix(c, Vector4(0.85f, 0.96f, 1, 1), ripple * 0.7f);
}

Vector4 Grass(float u, float v) {
    const float blades = Noise(u * 1.0f, v, 64);
    const float patches = Noise(u, v, 6);
    Vector4 c = Mix(Vector4(0.36f, 0.72f, 0.26f, 1), Vector4(0.48f, 0.82f, 0.3f, 1), patches);
    // Blade noise below 0.55 adds nothing, and from 0.8 up the darker green is full.
    return Mix(c, Vector4(0.3f, 0.62f, 0.22f, 1), std::clamp((blades - 0.55f) * 4.0f, 0.0f, 1.0f));
}

Vector4 Chevron(float u, float v) {
    // Two arrows per tile, pointing along +v.
    const float t = std::fmod(v * 2.0f + std::fabs(u - 0.5f) * 1.2f, 1.0f);
    const float a = Band(t, 0.2f, 0.5f, 0.03f) * Band(u, 0.12f, 0.88f, 0.02f);
    return {1, 1, 1, a};
}

Vector4 Circle(float u, float v) {
    const float r = glm::length(Vector2(u - 0.5f, v - 0.5f)) * 2.0f;
    // r is 1 at the middle of each side and about 1.41 in the corners, where the clamp gives clear
    // pixels.
    const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
    return {1, 1, 1, a * a * (3 - 2 * a)};
}

// A shadow seen from above: a flat dark core that softens over the outer half.
Vector4 Blob(float u, float v) {
    const float r = glm::length(Vector2(u - 0.5f, v - 0.5f)) * 2.0f;
    // Alpha is full up to r = 0.45 and reaches 0 at r = 1. The colour itself is white, so the
    // darkness has to come from a tint.
    const float t = std::clamp((1.0f - r) / 0.55f, 0.0f, 1.0f);
    return {1, 1, 1, t * t * (3 - 2 * t)};
}

Vector4 Confetti(float u, float v) {
    const float a = Band(u, 0.12f, 0.88f, 0.08f) * Band(v, 0.25f, 0.75f, 0.08f);
    return {1, 1, 1, a};
}

}  // namespace

// Each call makes a new Texture; nothing is cached here.
std::shared_ptr<Texture> ProceduralTextures::Make(const std::string& name) {
    if (name == "white") return Paint(name, 4, [](float, float) { return Vector4(1); });
    if (name == "road") return Paint(name, 256, Road);
    if (name == "checker") return Paint(name, 64, Checker);
    if (name == "water") return Paint(name, 256, Water);
    if (name == "grass") return Paint(name, 256, Grass);
    if (name == "chevron") return Paint(name, 128, Chevron);
    if (name == "circle") return Paint(name, 64, Circle);
    if (name == "confetti") return Paint(name, 32, Confetti);
    if (name == "blob") return Paint(name, 64, Blob);
    return nullptr;
}

// Written out by hand, so a name added to Make must be added here too.
std::string ProceduralTextures::NameList() { return "white, road, checker, water, grass, chevron, circle, confetti, blob"; }

}  // namespace engine
