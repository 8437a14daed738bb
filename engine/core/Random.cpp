/*
 * Produces repeatable random numbers and hands out one generator per purpose. RandomStreams mixes
 * the run seed with a hash of the purpose, so a stream's sequence does not depend on which streams
 * were created or used before it.
 */
#include "engine/core/Random.h"

#include <map>

namespace engine {

void Rng::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to run through its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Rng::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Masking the left shift keeps it at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, still below 1.
float Rng::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Rng::Range(float minInclusive, float maxInclusive) {
    const float t = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);  // [0, 1]
    return minInclusive + (maxInclusive - minInclusive) * t;
}

int Rng::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t r;
    do r = NextU32();
    while (r >= limit);
    return minInclusive + static_cast<int>(r % span);
}

namespace {
std::uint64_t runSeed = 1;
std::map<std::string, Rng, std::less<>>& Streams() {
    static std::map<std::string, Rng, std::less<>> streams;
    return streams;
}
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}
}  // namespace

void RandomStreams::SetSeed(std::uint64_t seed) {
    runSeed = seed;
    // Reseeding in place keeps references returned by Get valid.
    for (auto& [purpose, rng] : Streams()) rng.Seed(runSeed ^ Fnv1a(purpose));
}

std::uint64_t RandomStreams::Seed() { return runSeed; }

Rng& RandomStreams::Get(std::string_view purpose) {
    auto& s = Streams();
    auto it = s.find(purpose);
    if (it == s.end()) it = s.emplace(std::string(purpose), Rng(runSeed ^ Fnv1a(purpose))).first;
    return it->second;
}

}  // namespace engine
