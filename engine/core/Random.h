#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A small, fast generator with the same sequence on every platform (PCG32). Distributions are
/// our own so results do not depend on the standard library's implementation.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    float Value();                         ///< [0, 1)
    float Range(float minInclusive, float maxInclusive);
    int Range(int minInclusive, int maxExclusive);  ///< minInclusive when the range is empty

private:
    std::uint64_t state_ = 0, inc_ = 0;
};

/// One generator per purpose ("levelbuilder", "ai", ...), all derived from one run seed, so a run
/// with the same seed is repeatable frame for frame and one purpose cannot disturb another.
class RandomStreams {
public:
    static void SetSeed(std::uint64_t seed);  ///< reseeds every stream
    static std::uint64_t Seed();
    static Rng& Get(std::string_view purpose);
};

}  // namespace engine
