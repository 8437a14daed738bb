#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleavedStereo)
    : name_(std::move(name)), samples_(std::move(interleavedStereo)) {}

AudioClip::~AudioClip() {
    if (chunk_) MixerLibrary::Get()->FreeChunk(chunk_);  // the chunk only points at our samples
}

int AudioClip::Peak() const {
    int peak = 0;
    for (std::int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return std::min(peak, 32767);
}

Mix_Chunk* AudioClip::Chunk() {
    if (!chunk_ && AudioDevice::IsOpen() && !samples_.empty())
        // The mixer runs in exactly the clips' format, so it reads the samples where they are.
        chunk_ = MixerLibrary::Get()->QuickLoadRaw(reinterpret_cast<Uint8*>(samples_.data()), static_cast<Uint32>(samples_.size() * sizeof(std::int16_t)));
    return chunk_;
}

std::vector<std::int16_t> AudioClip::UpsampleToMix(const std::int16_t* in, std::size_t frames, int channels, int rate) {
    if ((channels != 1 && channels != 2) || rate <= 0 || kRate % rate != 0) return {};
    const std::size_t factor = static_cast<std::size_t>(kRate / rate);
    std::vector<std::int16_t> out(frames * factor * kChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t next = f + 1 < frames ? f + 1 : f;  // the last frame holds
        for (int c = 0; c < kChannels; ++c) {
            const int from = in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c % channels)];
            const int to = in[next * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c % channels)];
            for (std::size_t k = 0; k < factor; ++k) {
                // Exact in integers: the ends are samples, the steps between them round to nearest.
                const long step = static_cast<long>(to - from) * static_cast<long>(k);
                const long half = static_cast<long>(factor) / 2;
                const long offset = (step >= 0 ? step + half : step - half) / static_cast<long>(factor);
                out[((f * factor) + k) * kChannels + static_cast<std::size_t>(c)] = static_cast<std::int16_t>(from + offset);
            }
        }
    }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& relativeFile) {
    const std::string path = Assets::PathOf(relativeFile).string();
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // Reading a WAV needs no audio device (SDL_LoadWAV works before any init).
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) throw AssetError(relativeFile, "", std::string("a WAV file SDL reads (") + SDL_GetError() + ")");
    std::string name = relativeFile;
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    if (spec.format == AUDIO_S16SYS) {
        // Our sounds are 16-bit at a half or a quarter of the mixer's rate: SDL's resampler spent
        // about 40 ms of the start on them, a straight line between samples costs next to nothing.
        const std::size_t frames = bytes / sizeof(std::int16_t) / std::max<std::size_t>(spec.channels, 1);
        std::vector<std::int16_t> in(frames * std::max<std::size_t>(spec.channels, 1));
        std::memcpy(in.data(), data, in.size() * sizeof(std::int16_t));
        std::vector<std::int16_t> samples = UpsampleToMix(in.data(), frames, spec.channels, spec.freq);
        if (!samples.empty() || frames == 0) {
            SDL_FreeWAV(data);
            return std::make_shared<AudioClip>(name, std::move(samples));
        }
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kRate) < 0) {
        SDL_FreeWAV(data);
        throw AssetError(relativeFile, "", std::string("a sample format SDL converts (") + SDL_GetError() + ")");
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) throw AssetError(relativeFile, "", std::string("samples SDL converts (") + SDL_GetError() + ")");
    const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
    std::vector<std::int16_t> samples(outBytes / sizeof(std::int16_t) / kChannels * kChannels);
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(name, std::move(samples));
}

namespace {
// "@sounds/Pickup" in data names assets/sounds/Pickup.wav.
const bool registered = [] {
    Assets::RegisterLoader<AudioClip>([](const std::string& name) { return AudioClip::LoadWav(name + ".wav"); });
    return true;
}();
}  // namespace

}  // namespace engine
