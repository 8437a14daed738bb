#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine {

/// The mixer's functions, taken from its library when a sound device is first opened.
struct MixerLibrary {
    decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_SetPostMix) SetPostMix = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;

    /// The bound functions, or nullptr (and `why` says why) when the library or one of them is
    /// missing. Opens the library on the first call only.
    static const MixerLibrary* Get(std::string* why = nullptr);
};

}  // namespace engine
