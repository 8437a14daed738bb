#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// Uploads an RGBA8 image with its whole mip chain to the bound 2D texture. A GPU makes the
/// smaller levels itself; a software rasteriser's mip generation draws through a blit program
/// it builds on first use (about 100 ms before the first picture), so there the levels are
/// averaged on the CPU, where the texture lives anyway.
class MipChain {
public:
    static void Upload(int width, int height, const std::uint8_t* rgba, bool software);
    /// The next level: each texel the average of the (up to) 2 x 2 texels it covers, sizes
    /// halved and rounded down, never below 1.
    static std::vector<std::uint8_t> Halve(int width, int height, const std::uint8_t* rgba);
};

}  // namespace engine
