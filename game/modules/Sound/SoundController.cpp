/*
 * Plays one-shot effects through one shared audio source and gives each loop a child source of its
 * own, whose volume is moved by a fade task running on that source. The on/off choice lives in the
 * preferences: a new source takes its mute state from it, and a change of the switch is passed to
 * the child sources. Music is one such loop plus a remembered wish, so it can start once sound is
 * switched on. The static entry points go through Instance and do nothing until Initialize has set
 * it.
 */
#include "game/modules/Sound/SoundController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/modules/AnimationHelper.h"

namespace OstraModules::GameFeedback {

SoundController* SoundController::Create(std::shared_ptr<SoundDatabaseBase> soundDatabase) {
    engine::SceneObject* o = engine::SceneObject::Create("SoundController");
    auto* controller = o->AddComponent<SoundController>();
    controller->Initialize(std::move(soundDatabase));
    return controller;
}

void SoundController::Initialize(std::shared_ptr<SoundDatabaseBase> initSoundDatabase) {
    engine::DontDestroyOnLoad(sceneObject());
    SoundDatabase = std::move(initSoundDatabase);
    mainAudioSource = CreateAudioSource("MainAudioSource");
    Instance = this;
    // Every screen button clicks, wherever it is; the switch itself is heard as it turns on.
    engine::Button::onAnyPress = [] { Play(&SoundDatabase::button); };
}

void SoundController::OnDestroy() {
    // Instance may already read as none while this one goes; another live controller keeps its click.
    if (!Instance || Instance.Get() == this) engine::Button::onAnyPress = nullptr;
}

engine::AudioSource* SoundController::CreateAudioSource(const std::string& audioSourceName) {
    engine::SceneObject* o = engine::SceneObject::Create(audioSourceName);
    // ApplyMute looks only at the direct children of this object, so a source parented elsewhere
    // would miss later changes of the switch.
    o->transform()->SetParent(transform(), false);
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetMute(!IsSoundsEnabled());
    return source;
}

bool SoundController::IsSoundsEnabled() { return engine::Prefs::GetInt(IS_SOUNDS_ENABLED, 1) == 1; }

void SoundController::SetSoundsEnabled(bool enabled) {
    engine::Prefs::SetInt(IS_SOUNDS_ENABLED, enabled ? 1 : 0);
    ApplyMute(!enabled);
    // A clip asked for while sound was off has left only the wish in wantedMusic_, so it is
    // started here. If music_ still exists, the unmuting above is enough.
    if (enabled && wantedMusic_ && !music_) PlayMusic(wantedMusic_);
}

void SoundController::ToggleSound() { SetSoundsEnabled(!IsSoundsEnabled()); }

void SoundController::ApplyMute(bool muted) {
    for (engine::Transform* child : transform()->children())
        if (auto* source = child->sceneObject()->GetComponent<engine::AudioSource>()) source->SetMute(muted);
}

void SoundController::PlaySound(const SoundDatabase::Clip& audioClip) {
    if (!IsSoundsEnabled() || !audioClip || !mainAudioSource) return;
    const double now = engine::Time::timeAsDouble;
    // An existing entry is left as it is, so first is true only for a clip that has not played
    // yet, and that one goes straight to PlayOneShot.
    auto [it, first] = lastPlayed_.try_emplace(audioClip.get(), now);
    if (!first) {
        // A 0.4 s clip may repeat after max(0.06, 0.2) = 0.2 s, a 0.05 s clip after 0.06 s. A
        // refused request leaves the stored time alone; if it moved the time on, a steady stream
        // of requests would keep the clip silent.
        if (now - it->second < std::max<double>(kMinRepeatSeconds, 0.5 * audioClip->length())) return;
        it->second = now;
    }
    mainAudioSource->PlayOneShot(audioClip);
}

engine::AudioSource* SoundController::PlayLoopingSound(const SoundDatabase::Clip& audioClip, float volume) {
    if (!IsSoundsEnabled() || !audioClip) return nullptr;
    engine::AudioSource* source = CreateAudioSource("LoopingAudioSource");
    source->loop = true;
    source->clip = audioClip;
    // Silent before Play, so that nothing is heard at another volume before the fade sets its
    // first value.
    source->SetVolume(0.0f);
    source->Stop();
    source->Play();
    StartFade(source, FadeAudioSource(engine::Ref<engine::AudioSource>(source), 0.0f, volume));
    return source;
}

void SoundController::StopLoopingSound(engine::AudioSource* loopingAudioSource) {
    // Also with sound off: a loop started before the switch would otherwise never end.
    if (!loopingAudioSource) return;
    StartFade(loopingAudioSource, FadeAndStopSound(engine::Ref<engine::AudioSource>(loopingAudioSource)));
}

void SoundController::StartFade(engine::AudioSource* source, engine::Task fade) {
    // Two fades on one source would both write its volume, and a leftover FadeAndStopSound would
    // destroy a source that is meant to keep playing.
    source->StopAllTasks();
    source->StartTask(std::move(fade));
}

engine::Task SoundController::FadeAudioSource(engine::Ref<engine::AudioSource> audioSource, float startVolume, float endVolume) {
    // The lambda holds a Ref and tests it on each step, because the source can be destroyed while
    // the fade is still running.
    engine::Task fade = AnimationHelper::Animate(kFadeSeconds, [audioSource, startVolume, endVolume](float t) {
        if (audioSource) audioSource->SetVolume(engine::math::Lerp(startVolume, endVolume, engine::math::Clamp01(t)));
    }, nullptr, 0.0f, 1.0f);
    co_await std::move(fade);
}

engine::Task SoundController::FadeAndStopSound(engine::Ref<engine::AudioSource> loopingAudioSource) {
    if (!loopingAudioSource) co_return;
    engine::Task fade = FadeAudioSource(loopingAudioSource, loopingAudioSource->volume(), 0.0f);
    co_await std::move(fade);
    // Tested again because the source may have gone during the wait. Only after the full fade is
    // the whole scene object removed, not just the component.
    if (!loopingAudioSource) co_return;
    loopingAudioSource->Stop();
    engine::Destroy(loopingAudioSource->sceneObject());
}

void SoundController::PlayMusic(SoundDatabase::Clip clip) {
    wantedMusic_ = clip;
    if (!clip) return;
    if (music_ && music_->clip == clip) {
        // Asked again while it fades out (a screen closing as the next opens): fade back in.
        StartFade(music_.Get(), FadeAudioSource(music_, music_->volume(), kMusicVolume));
        return;
    }
    // StopMusic clears wantedMusic_ as well, so the wish has to be written again after it.
    StopMusic();
    wantedMusic_ = clip;
    // With sound off this gives null: music_ stays empty while wantedMusic_ is set, which is the
    // state SetSoundsEnabled looks for.
    music_ = PlayLoopingSound(clip, kMusicVolume);
}

void SoundController::StopMusic() {
    wantedMusic_.reset();
    if (music_) StopLoopingSound(music_.Get());
    music_ = nullptr;
}

// The pointer to member lets a caller name a clip, such as &SoundDatabase::button, without holding
// the bank. A bank of another type makes the cast give null, and nothing plays.
void SoundController::Play(SoundDatabase::Clip SoundDatabase::*clip) {
    SoundController* controller = Instance.Get();
    // The word struct is needed: inside this class the plain name SoundDatabase means the data
    // member, which hides the type.
    const auto* bank = controller ? controller->GetSoundDatabase<struct SoundDatabase>() : nullptr;
    if (bank) controller->PlaySound(bank->*clip);
}

void SoundController::PlayScreenMusic() {
    SoundController* controller = Instance.Get();
    const auto* bank = controller ? controller->GetSoundDatabase<struct SoundDatabase>() : nullptr;
    if (bank) controller->PlayMusic(bank->music);
}

void SoundController::StopScreenMusic() {
    if (SoundController* controller = Instance.Get()) controller->StopMusic();
}

}  // namespace OstraModules::GameFeedback

using OstraModules::GameFeedback::SoundController;
ENGINE_COMPONENT(SoundController, engine::Component) {}
