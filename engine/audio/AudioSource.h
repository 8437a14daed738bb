#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays clips where the game wants them: one-shots that overlap (PlayOneShot), or its own clip
/// with Play, looping when `loop` is set. Its state (playing, volume, mute) is kept whether or
/// not a device is open, so the game behaves the same with and without sound. A source that is
/// disabled or destroyed falls silent.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    bool WantsFrameHooks() const override { return false; }
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

    /// Plays clip from its start (again, when it was playing).
    void Play();
    void Stop();
    /// True from Play until Stop, or for a clip that does not loop until it has played through
    /// (game time).
    bool isPlaying() const;
    /// Plays a clip once over whatever else plays; volumeScale times the source's volume.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    float volume() const { return volume_; }
    void SetVolume(float v);  ///< 0 to 1
    bool mute() const { return mute_; }
    /// A muted source keeps playing without being heard (and plays no one-shots).
    void SetMute(bool m);

private:
    float Audible() const { return mute_ ? 0.0f : volume_; }

    float volume_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;
    double endsAt_ = 0.0;  ///< game time a clip that does not loop ends
    int channel_ = -1;     ///< the device's loop channel, while Play runs
};

}  // namespace engine
