#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/modules/Sound/SoundDatabase.h"

namespace OstraModules::GameFeedback {

/// The long-lived sound service: one shared source for one-shots, a source of its own for each
/// loop (faded in and out over 0.2 s), and the player's saved on/off choice.
///
/// Each fade runs on its own source, so starting or stopping one loop never cuts short another
/// loop's fade-out (which would leave that loop playing for ever). Stopping a loop works whatever
/// the switch says; switching sound off mutes every running loop and on again unmutes them.
class SoundController : public engine::Component {
public:
    static inline engine::Ref<SoundController> Instance;
    static constexpr const char* IS_SOUNDS_ENABLED = "IS_SOUNDS_ENABLED";
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kMusicVolume = 0.35f;  ///< the screens' loop stays under the effects
    /// A clip is not started again before half of it (and at least this) has played: a shower
    /// of coins or a row of boost rings rings as a few, and never piles up into clipping.
    static constexpr float kMinRepeatSeconds = 0.06f;

    engine::Ref<engine::AudioSource> mainAudioSource;
    std::shared_ptr<SoundDatabaseBase> SoundDatabase;

    bool WantsFrameHooks() const override { return false; }
    void OnDestroy() override;

    /// A scene object "SoundController" kept across scene loads, initialised with the bank.
    static SoundController* Create(std::shared_ptr<SoundDatabaseBase> soundDatabase);
    void Initialize(std::shared_ptr<SoundDatabaseBase> initSoundDatabase);
    engine::AudioSource* CreateAudioSource(const std::string& audioSourceName);
    template <class T> T* GetSoundDatabase() const { return dynamic_cast<T*>(SoundDatabase.get()); }

    /// Absent means on; any stored value but 1 means off.
    static bool IsSoundsEnabled();
    /// Stores the choice and applies it to the running loops (and the screens' music).
    void SetSoundsEnabled(bool enabled);
    void ToggleSound();

    void PlaySound(const SoundDatabase::Clip& audioClip);
    /// A new looping source fading in; none while sound is off. Keep it to stop it.
    engine::AudioSource* PlayLoopingSound(const SoundDatabase::Clip& audioClip, float volume = 1.0f);
    /// Fades the loop out and destroys its source.
    void StopLoopingSound(engine::AudioSource* loopingAudioSource);

    /// The screens' music: one loop at kMusicVolume, started again when sound is switched back
    /// on while a screen wants it. The same clip already playing goes on without a restart.
    void PlayMusic(SoundDatabase::Clip clip);  // by value: callers may pass wantedMusic_ itself
    void StopMusic();
    engine::AudioSource* music() const { return music_.Get(); }

    /// One-shot of the bank's clip, when there is a controller and a game bank.
    static void Play(SoundDatabase::Clip SoundDatabase::*clip);
    /// The screens' music from the bank; StopScreenMusic ends it.
    static void PlayScreenMusic();
    static void StopScreenMusic();

private:
    static engine::Task FadeAudioSource(engine::Ref<engine::AudioSource> audioSource, float startVolume, float endVolume);
    /// From the volume the source has reached (a fade-in cut short does not jump up first).
    static engine::Task FadeAndStopSound(engine::Ref<engine::AudioSource> loopingAudioSource);
    /// A fade owned by the source itself: a new fade of the same source replaces the old one.
    static void StartFade(engine::AudioSource* source, engine::Task fade);
    void ApplyMute(bool muted);

    engine::Ref<engine::AudioSource> music_;
    SoundDatabase::Clip wantedMusic_;
    std::map<const engine::AudioClip*, double> lastPlayed_;  ///< game time each one-shot last played
};

}  // namespace OstraModules::GameFeedback
