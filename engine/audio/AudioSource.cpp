/*
 * Play, Stop and the setters change the source's own state first, then pass it to AudioDevice,
 * whose channel calls do nothing for channel -1. A loop's channel is taken on the first looping
 * Play, kept through Stop, and given back in OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::OnDestroy() {
    Stop();
    AudioDevice::ReleaseLoopChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    playing_ = true;
    endsAt_ = Time::timeAsDouble + clip->length();
    if (loop) {
        // When all loop channels are taken this stays -1, and the next Play tries again.
        if (channel_ < 0) channel_ = AudioDevice::TakeLoopChannel();
        AudioDevice::PlayLoop(channel_, *clip, Audible());
    } else if (!mute_) {
        AudioDevice::PlayOnce(*clip, Audible());
    }
}

void AudioSource::Stop() {
    playing_ = false;
    AudioDevice::Halt(channel_);
}

// A 2 s clip played at time 10 reads true until 12, then false with playing_ still set.
bool AudioSource::isPlaying() const { return playing_ && (loop || Time::timeAsDouble < endsAt_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || mute_ || !isActiveAndEnabled()) return;
    AudioDevice::PlayOnce(*oneShot, volume_ * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (playing_ && loop) AudioDevice::SetVolume(channel_, Audible());
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    // Volume 0 rather than a halt lets the loop run on, so unmuting doesn't restart it.
    if (playing_ && loop) AudioDevice::SetVolume(channel_, Audible());
}

ENGINE_COMPONENT(AudioSource, Component) { b.Field("clip", &AudioSource::clip).Field("loop", &AudioSource::loop); }

}  // namespace engine
