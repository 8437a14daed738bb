// The sound service: the saved switch, loops and their fades, the toggle, the screens' music.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Sound/SoundToggle.h"
#include "tests/fixtures/game/GameFixture.h"

using OstraModules::GameFeedback::SoundController;
using OstraModules::GameFeedback::SoundDatabase;
using OstraModules::GameFeedback::SoundToggle;

namespace {

// At 60 frames a second a 0.2 s fade takes 12 frames, so 20 leave a margin.
constexpr int kPastFade = 20;  ///< frames, past the 0.2 s fades

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(name, std::vector<std::int16_t>(2 * engine::AudioClip::kRate, 100));
}

// Plays through a bank with just two clips, and records what reaches the audio device, so tests
// can tell a sound that was started from one that was merely asked for.
class Sound : public kitrace::test::GameFixture {
protected:
    Sound() {
        bank = std::make_shared<SoundDatabase>();
        bank->pickUp = Clip("PickUp");
        bank->music = Clip("Music");
        // A loop is written with a trailing "~", a one-shot by its bare name. The observer
        // captures this, so the destructor must clear it before the fixture goes.
        engine::AudioDevice::SetPlayObserver([this](const engine::AudioClip& c, bool loop) { played.push_back(c.name() + (loop ? "~" : "")); });
    }
    ~Sound() override {
        engine::AudioDevice::SetPlayObserver(nullptr);
        // Leaves no service behind; the toggle test depends on starting without one.
        SoundController::Instance = nullptr;
    }
    SoundController* Make() { return SoundController::Create(bank); }
    // Counts the loop sources that still exist, including those that are fading out or muted; a
    // source drops out of the count once it is destroyed.
    int Loops(SoundController* c) {
        int n = 0;
        for (engine::Transform* t : c->transform()->children()) n += t->sceneObject()->name == "LoopingAudioSource";
        return n;
    }

    std::shared_ptr<SoundDatabase> bank;
    std::vector<std::string> played;
};

}  // namespace

TEST_F(Sound, TheStoredSwitchReadsOnlyOneAsOn) {
    struct Case { std::optional<int> stored; bool on; };
    for (const Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // Clears the previous row's value first, so the row without a stored number really tests
        // an absent key, which counts as on.
        engine::Prefs::DeleteKey(SoundController::IS_SOUNDS_ENABLED);
        if (c.stored) engine::Prefs::SetInt(SoundController::IS_SOUNDS_ENABLED, *c.stored);
        EXPECT_EQ(SoundController::IsSoundsEnabled(), c.on);
    }
}

TEST_F(Sound, StartingOrStoppingOneLoopNeverLeavesAnotherPlaying) {
    SoundController* sound = Make();
    ASSERT_EQ(sound->sceneObject()->name, "SoundController");
    ASSERT_TRUE(sound->mainAudioSource);
    // Held as a Ref because the source is destroyed at the end of its fade-out: the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<engine::AudioSource> a = sound->PlayLoopingSound(Clip("A"));
    engine().Step(kPastFade);
    ASSERT_TRUE(a && a->isPlaying());
    EXPECT_FLOAT_EQ(a->volume(), 1.0f);

    // A fades out; B starting at once must not cut that fade short and strand A.
    sound->StopLoopingSound(a.Get());
    // Three frames are 0.05 s, a quarter of the fade, so A is still fading when B starts, and B is
    // still fading in when it is stopped.
    engine().Step(3);
    engine::Ref<engine::AudioSource> b = sound->PlayLoopingSound(Clip("B"));
    engine().Step(3);
    // And B stopping while C starts leaves C fading in to full.
    engine::Ref<engine::AudioSource> c = sound->PlayLoopingSound(Clip("C"));
    sound->StopLoopingSound(b.Get());
    engine().Step(kPastFade);
    EXPECT_FALSE(a) << "A's fade-out ran to its end and took its source";
    EXPECT_FALSE(b);
    ASSERT_TRUE(c && c->isPlaying());
    EXPECT_FLOAT_EQ(c->volume(), 1.0f);
    // C alone remains. A shared fade that each new call replaced would leave A or B here at some
    // partial volume.
    EXPECT_EQ(Loops(sound), 1);
    EXPECT_EQ(played, (std::vector<std::string>{"A~", "B~", "C~"}));
}

TEST_F(Sound, SwitchingOffMutesRunningLoopsWhichStillStopWhenAsked) {
    SoundController* sound = Make();
    engine::Ref<engine::AudioSource> loop = sound->PlayLoopingSound(Clip("Engine"));
    engine().Step(kPastFade);
    sound->ToggleSound();
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(engine::Prefs::GetInt(SoundController::IS_SOUNDS_ENABLED, -1), 0);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->mute());
    EXPECT_EQ(sound->PlayLoopingSound(Clip("Other")), nullptr);  // nothing new while off
    // Its silence is proved by the list at the end, which holds neither PickUp nor Other.
    sound->PlaySound(bank->pickUp);
    EXPECT_EQ(Loops(sound), 1);

    sound->StopLoopingSound(loop.Get());
    engine().Step(kPastFade);
    EXPECT_FALSE(loop) << "a loop started before the switch went off still ends";
    EXPECT_EQ(Loops(sound), 0);

    engine::Ref<engine::AudioSource> next;
    sound->ToggleSound();
    next = sound->PlayLoopingSound(Clip("Next"));
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->mute());
    EXPECT_EQ(played, (std::vector<std::string>{"Engine~", "Next~"}));
}

TEST_F(Sound, TheScreensMusicPlaysOnceAndComesBackWhenSoundIsSwitchedOn) {
    SoundController* sound = Make();
    // With no frame between the two calls, the second must recognise the loop even though it has
    // barely begun to fade in.
    SoundController::PlayScreenMusic();
    SoundController::PlayScreenMusic();  // the next screen asks again: the same loop goes on
    engine().Step(kPastFade);
    ASSERT_NE(sound->music(), nullptr);
    EXPECT_FLOAT_EQ(sound->music()->volume(), SoundController::kMusicVolume);
    EXPECT_EQ(Loops(sound), 1);

    sound->SetSoundsEnabled(false);
    // Stopping has to withdraw the wish for music as well as end the source, and it must work
    // while everything is muted.
    SoundController::StopScreenMusic();  // the race starts while sound is off
    engine().Step(kPastFade);
    EXPECT_EQ(Loops(sound), 0);
    SoundController::PlayScreenMusic();  // the win screen: silent, but wanted
    EXPECT_EQ(Loops(sound), 0);
    // The request made while sound was off is remembered and honoured here. That is the second
    // "Music~" in the list; the first comes from the two calls at the start.
    sound->SetSoundsEnabled(true);
    EXPECT_EQ(Loops(sound), 1);
    EXPECT_EQ(played, (std::vector<std::string>{"Music~", "Music~"}));
}

TEST_F(Sound, OneShotsFollowTheSwitchAndARepeatBeforeHalfTheClipHasPlayedIsDropped) {
    SoundController* sound = Make();  // the bank's clips last 2 s
    SoundController::Play(&SoundDatabase::pickUp);
    SoundController::Play(&SoundDatabase::pickUp);  // the same frame: one sound
    SoundController::Play(&SoundDatabase::boost);   // no clip in the bank: nothing
    // Half of a 2 s clip is 60 frames. The repeat after 54 is dropped; 8 more make 62, about 1.03
    // s, and the next one plays.
    engine().Step(54);                              // 0.9 s: not yet half
    SoundController::Play(&SoundDatabase::pickUp);
    engine().Step(8);
    SoundController::Play(&SoundDatabase::pickUp);
    sound->SetSoundsEnabled(false);
    // Well over half a clip passes again, so the repeat rule cannot explain the silence that
    // follows: it is the switch.
    engine().Step(70);
    SoundController::Play(&SoundDatabase::pickUp);
    EXPECT_EQ(played, (std::vector<std::string>{"PickUp", "PickUp"}));
}

TEST_F(Sound, TheToggleHidesWithoutTheServiceAndElseFlipsTheSwitch) {
    auto makeToggle = [] {
        engine::SceneObject* o = engine::SceneObject::Create("Sound");
        auto* button = o->AddComponent<engine::Button>();
        o->AddComponent<engine::Image>();
        auto* toggle = o->AddComponent<SoundToggle>();
        toggle->soundOn.name = "on";
        toggle->soundOff.name = "off";
        toggle->toggleButton = button;
        // The fields are filled in after AddComponent, so Awake is called by hand to let the
        // toggle see its button and sprites.
        toggle->Awake();  // as a template copy would, with the fields set
        return toggle;
    };
    // Made before the service exists, it hides its whole object instead of showing a switch that
    // does nothing.
    SoundToggle* early = makeToggle();
    EXPECT_FALSE(early->sceneObject()->activeSelf());

    Make();
    SoundToggle* toggle = makeToggle();
    ASSERT_TRUE(toggle->sceneObject()->activeSelf());
    auto* image = toggle->sceneObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite.name, "on");
    // Goes through the button rather than calling the toggle, so the wiring done in Awake is
    // tested along with the sprite and the saved value.
    toggle->toggleButton->Press();
    EXPECT_EQ(image->sprite.name, "off");
    EXPECT_EQ(engine::Prefs::GetInt(SoundController::IS_SOUNDS_ENABLED, -1), 0);
}
