#pragma once
#include <functional>
#include <string>

namespace engine {

class AudioClip;

/// The sound card behind SDL2_mixer. Nothing opens it but the program's windowed run: tests and
/// headless runs stay silent and never touch the audio system. Without a device (or with
/// SDL_AUDIODRIVER=dummy) it says so in one log line and every play is silent; nothing fails.
/// SDL_AUDIODRIVER=disk records the mix to SDL_DISKAUDIOFILE.
class AudioDevice {
public:
    static constexpr int kLoopChannels = 8;   ///< held for looping sources, one each
    static constexpr int kChannels = 32;      ///< loops plus overlapping one-shots

    static bool Open();
    static void Close();
    static bool IsOpen();

    /// A free one-shot channel plays clip once at volume 0..1; -1 when silent or none is free.
    static int PlayOnce(AudioClip& clip, float volume);
    /// A looping channel of its own for a source, or -1 (silent, or all taken).
    static int TakeLoopChannel();
    static void ReleaseLoopChannel(int channel);
    /// Plays clip on channel for ever (a channel from TakeLoopChannel).
    static void PlayLoop(int channel, AudioClip& clip, float volume);
    static void Halt(int channel);
    static void SetVolume(int channel, float volume);

    /// Told of every play, device or not (tests). While a device is open each play is also a log
    /// line "audio: play <clip> at <ms> ms": the position in the mix (what a recording holds)
    /// after which the sound starts, within one buffer (23 ms).
    using PlayObserver = std::function<void(const AudioClip& clip, bool loop)>;
    static void SetPlayObserver(PlayObserver observer);
    static void NotifyPlay(const AudioClip& clip, bool loop);
};

}  // namespace engine
