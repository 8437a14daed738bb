#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

/// Frames the mixer has handed to the device: the mix's own clock, which a recording follows
/// exactly (the disk driver's pace drifts from the wall clock by a percent).
std::atomic<std::uint64_t> mixedFrames{0};

void CountMixed(void*, Uint8*, int bytes) { mixedFrames += static_cast<std::uint64_t>(bytes) / (sizeof(std::int16_t) * AudioClip::kChannels); }

struct State {
    bool open = false;
    bool triedOnce = false;
    std::array<bool, AudioDevice::kLoopChannels> loopTaken{};
    AudioDevice::PlayObserver observer;
};

State& S() {
    static State s;
    return s;
}

const MixerLibrary& Mix() { return *MixerLibrary::Get(); }  // only called while a device is open

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

bool AudioDevice::Open() {
    State& s = S();
    if (s.open) return true;
    if (s.triedOnce) return false;  // said once; a second try would say it again
    s.triedOnce = true;
    std::string why;
    const MixerLibrary* mix = MixerLibrary::Get(&why);
    if (!mix) {
        // why says which library or function is missing
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else if (SDL_GetCurrentAudioDriver() && std::string(SDL_GetCurrentAudioDriver()) == "dummy") {
        // Asked for silence: opening and closing the dummy device cost 50 ms of the start.
        why = "SDL_AUDIODRIVER=dummy";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (mix->OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, 1024, nullptr, 0) != 0) {
        // No changes allowed: SDL converts for the card, so clips play in their own format.
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* driver = why.empty() ? SDL_GetCurrentAudioDriver() : nullptr;
    if (!why.empty()) {
        Log::Info("audio: no sound device ({}); the game plays without sound", why);
        return false;
    }
    mix->AllocateChannels(kChannels);
    mix->ReserveChannels(kLoopChannels);  // one-shots never take a loop's channel
    s.open = true;
    mixedFrames = 0;
    mix->SetPostMix(&CountMixed, nullptr);
    s.loopTaken.fill(false);
    Log::Info("audio: {} at {} Hz", driver ? driver : "device", AudioClip::kRate);
    return true;
}

void AudioDevice::Close() {
    State& s = S();
    if (!s.open) return;
    Log::Debug("audio: closed after {} ms of mix", mixedFrames.load() * 1000 / AudioClip::kRate);
    Mix().HaltChannel(-1);
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.triedOnce = false;
}

bool AudioDevice::IsOpen() { return S().open; }

void AudioDevice::NotifyPlay(const AudioClip& clip, bool loop) {
    State& s = S();
    // The sound goes into the next buffer the device asks for, after the frames mixed so far.
    if (s.open) Log::Debug("audio: play {} at {} ms{}", clip.name(), mixedFrames.load() * 1000 / AudioClip::kRate, loop ? " loop" : "");
    if (s.observer) s.observer(clip, loop);
}

int AudioDevice::PlayOnce(AudioClip& clip, float volume) {
    NotifyPlay(clip, false);
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    const int channel = Mix().PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix().Volume(channel, MixVolume(volume));
    return channel;
}

int AudioDevice::TakeLoopChannel() {
    State& s = S();
    for (int i = 0; i < kLoopChannels; ++i)
        if (!s.loopTaken[i]) {
            s.loopTaken[i] = true;
            return i;
        }
    return -1;
}

void AudioDevice::ReleaseLoopChannel(int channel) {
    if (channel < 0 || channel >= kLoopChannels) return;
    Halt(channel);
    S().loopTaken[channel] = false;
}

void AudioDevice::PlayLoop(int channel, AudioClip& clip, float volume) {
    NotifyPlay(clip, true);
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk || channel < 0 || !S().open) return;
    Mix().Volume(channel, MixVolume(volume));
    Mix().PlayChannel(channel, chunk, -1);
}

void AudioDevice::Halt(int channel) {
    if (channel >= 0 && S().open) Mix().HaltChannel(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (channel >= 0 && S().open) Mix().Volume(channel, MixVolume(volume));
}

void AudioDevice::SetPlayObserver(PlayObserver observer) { S().observer = std::move(observer); }

}  // namespace engine
