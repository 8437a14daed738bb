/*
 * Supplies the mixer's functions as one table of pointers, linked in on the web and bound by name
 * from a shared library elsewhere.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/SharedLibrary.h"
#endif

namespace engine {

const MixerLibrary* MixerLibrary::Get(std::string* why) {
#ifdef __EMSCRIPTEN__
    // A page opens no libraries: the web build links the mixer in.
    (void)why;
    // Filled by position, so this order must match the order of the struct's fields.
    static const MixerLibrary linked{::Mix_OpenAudioDevice, ::Mix_CloseAudio, ::Mix_AllocateChannels, ::Mix_ReserveChannels,
                                     ::Mix_SetPostMix,      ::Mix_HaltChannel, ::Mix_PlayChannel,      ::Mix_Volume,
                                     ::Mix_QuickLoad_RAW,   ::Mix_FreeChunk};
    return &linked;
#else
    static SharedLibrary library({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer-2.0.so", "libSDL2_mixer.so"});
    // A static initializer runs once, so a failed bind is remembered too and later calls return
    // nullptr without trying again.
    static const MixerLibrary* bound = [] () -> const MixerLibrary* {
        static MixerLibrary m;
        // The chain stops at the first function that fails to bind; a partly filled table is never
        // handed out.
        const bool all = library.Bind(m.OpenAudioDevice, "Mix_OpenAudioDevice") && library.Bind(m.CloseAudio, "Mix_CloseAudio") &&
                         library.Bind(m.AllocateChannels, "Mix_AllocateChannels") &&
                         library.Bind(m.ReserveChannels, "Mix_ReserveChannels") && library.Bind(m.SetPostMix, "Mix_SetPostMix") &&
                         library.Bind(m.HaltChannel, "Mix_HaltChannel") && library.Bind(m.PlayChannel, "Mix_PlayChannel") &&
                         library.Bind(m.Volume, "Mix_Volume") && library.Bind(m.QuickLoadRaw, "Mix_QuickLoad_RAW") &&
                         library.Bind(m.FreeChunk, "Mix_FreeChunk");
        return all ? &m : nullptr;
    }();
    // Outside the initializer, so every failing call that passes why gets the reason, not just the
    // first.
    if (!bound && why) *why = "the sound mixer library: " + library.error();
    return bound;
#endif
}

}  // namespace engine
