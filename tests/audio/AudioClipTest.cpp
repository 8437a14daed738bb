/*
 * Checks that AudioClip brings 16-bit sound to the mixer's rate in stereo, first on small tables
 * of samples, then on two of the game's own WAV files. The second test decodes each file with SDL
 * directly and compares those samples with what LoadWav returns, so the raw file is the reference.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

struct UpsampleCase {
    const char* what;
    int channels, rate;
    std::vector<std::int16_t> in, out;
};

TEST(AudioClip, UpsamplesDividingRatesToTheMixersStereoInStraightLines) {
    // An empty out means the conversion is declined. Rounding applies to the step from the earlier
    // frame, not to the resulting value: from -32768 to 32767 half the distance is 32767.5, which
    // rounds to 32768 and gives 0, where rounding -0.5 itself would give -1.
    const std::vector<UpsampleCase> cases = {
        {"mono at half rate: both sides, the midpoint between, the last frame held", 1, 22050, {0, 100},
         {0, 0, 50, 50, 100, 100, 100, 100}},
        {"stereo at the mixer's rate is kept as it is", 2, 44100, {1, -2, 3, -4}, {1, -2, 3, -4}},
        {"stereo at half rate keeps its sides apart", 2, 22050, {10, -10, 20, -20},
         {10, -10, 15, -15, 20, -20, 20, -20}},
        {"a quarter rate rounds the steps to nearest, halves away from zero", 1, 11025, {0, -3},
         {0, 0, -1, -1, -2, -2, -2, -2, -3, -3, -3, -3, -3, -3, -3, -3}},
        {"full scale to full scale does not wrap", 1, 22050, {-32768, 32767},
         {-32768, -32768, 0, 0, 32767, 32767, 32767, 32767}},
        {"a rate that does not divide the mixer's is left to SDL", 1, 48000, {5, 6}, {}},
        {"more than two channels are left to SDL", 3, 22050, {1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        // Samples are interleaved, so a frame is one sample per channel: four stereo samples are
        // two frames.
        const std::size_t frames = c.in.size() / static_cast<std::size_t>(c.channels);
        EXPECT_EQ(AudioClip::UpsampleToMix(c.in.data(), frames, c.channels, c.rate), c.out) << c.what;
    }
}

TEST(AudioClip, TheGamesSoundsLoadAtTheMixersRateWithTheirOwnSamples) {
    // The effects are written at half the mixer's rate and the music at a quarter.
    for (const char* name : {"sounds/Button.wav", "sounds/Music.wav"}) {
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        ASSERT_TRUE(SDL_LoadWAV(engine::Assets::PathOf(name).string().c_str(), &spec, &data, &bytes)) << name;
        std::vector<std::int16_t> file(bytes / 2);
        std::memcpy(file.data(), data, file.size() * 2);
        // SDL owns the decoded buffer, so the samples are copied out before it is freed.
        SDL_FreeWAV(data);
        ASSERT_EQ(spec.channels, 1) << name;
        const std::size_t factor = static_cast<std::size_t>(AudioClip::kRate / spec.freq);

        const auto clip = AudioClip::LoadWav(name);
        ASSERT_EQ(clip->samples().size(), file.size() * factor * AudioClip::kChannels) << name;
        // Source frame f must reappear unchanged at output frame f * factor, on both sides. With
        // factor 2, frame 97 is at indices 388 and 389.
        for (std::size_t f = 0; f < file.size(); f += 97) {
            EXPECT_EQ(clip->samples()[f * factor * 2], file[f]) << name << " frame " << f;
            EXPECT_EQ(clip->samples()[f * factor * 2 + 1], file[f]) << name << " frame " << f;
        }
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(file.size()) / static_cast<float>(spec.freq)) << name;
    }
}

}  // namespace
