/*
 * Works the settings panel on the start screens with queued touches and checks what it saves, what
 * it shows and which touches reach the race. A test loads a level, turns an element's path into a
 * window point, taps there and steps frames until the panel has folded or unfolded. Results are
 * read from the prefs store, the switches' sprites and GameController's started flag. Because
 * choices live in the store, they outlast a screen, and loading a level again shows whether the
 * new screen picks them up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/modules/Accessibility/AccessibilitySettings.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Sound/SoundToggle.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/StartView.h"
#include "game/screens/StartViewSimple.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/ScreenFixture.h"

using namespace kitrace;
using engine::Vector2;
using OstraModules::GameFeedback::SoundToggle;
using OstraModules::Accessibility::AccessibilitySettings;
using OstraModules::GameFeedback::VibrationController;

namespace {

/// The real start screens on a 540 x 960 window, with the vibration and sound services running.
class SettingsPanel : public test::ScreenFixture<> {
protected:
    SettingsPanel() {
        VibrationController::Create(nullptr);
        OstraModules::GameFeedback::SoundController::Create(engine::Assets::Load<OstraModules::GameFeedback::SoundDatabase>("data/SoundDatabase"));
    }
    // Haptics support is global and one test turns it off, so it is put back here even when that
    // test stops early.
    ~SettingsPanel() override { engine::Haptics::SetSupported(true); }
    // Waits up to 60 frames for the touch area to be armed, so that a later tap is judged on a
    // screen ready to start the race. Running out of frames is not reported: the view is returned
    // either way.
    StartView* Load(int levelIndex) {
        LoadGame(levelIndex);
        auto* start = static_cast<StartView*>(GameController::Instance->startView.Get());
        StepUntil([&] { return start->startTouchArea->armed(); }, 60);
        return start;
    }
    /// The centre of a named element of the open start screen, in window pixels.
    Vector2 At(StartView* start, const char* path) {
        engine::Transform* t = start->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        // EXPECT_NE records a failure but carries on, and the ASSERT macros cannot be used in a
        // function that returns a value, so a missing element needs its own way out.
        if (!t) return {0, 0};
        const engine::UiRect r = t->sceneObject()->GetComponent<engine::RectTransform>()->worldRect();
        // A rect at x 20 with width 60 gives x 50.
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Press and release each get their own frame, so the UI sees a finger go down and then lift.
    // Two frames are too few for the panel to fold, which is why callers step kFold afterwards.
    void Tap(Vector2 p) {
        engine::Input::Queue({engine::PointerEvent::Kind::Down, 0, p});
        engine().Step();
        engine::Input::Queue({engine::PointerEvent::Kind::Up, 0, p});
        engine().Step();
    }
    bool Started() const { return GameController::Instance && GameController::Instance->levelIsStarted; }

    static constexpr const char* kGear = "Safe/Content/Settings";
    static constexpr int kFold = 20;  ///< frames, past the fold's 0.2 s
};

}  // namespace

TEST_F(SettingsPanel, TheGearUnfoldsTheSwitchesWhichAreSavedAndATouchOutsideOnlyFoldsIt) {
    for (int level : {0, 3}) {  // the first level's screen and the usual one
        SCOPED_TRACE(level);
        // The first pass leaves both switches saved as off. Without clearing them, the taps of the
        // second pass would turn them on and the checks for 0 would fail.
        engine::Prefs::DeleteKey(SoundToggle::IS_SOUNDS_ENABLED);
        engine::Prefs::DeleteKey(VibrationController::IS_VIBRATIONS_ENABLED);
        StartView* start = Load(level);
        ASSERT_NE(start->settingsDropdown, nullptr);
        EXPECT_FALSE(start->versionInfo->sceneObject()->activeSelf());
        Tap(At(start, kGear));
        engine().Step(kFold);
        ASSERT_FALSE(start->settingsDropdown->optionsMenuCollapsed);
        EXPECT_TRUE(start->versionInfo->sceneObject()->activeSelf()) << "the version line shows with the panel";
        EXPECT_FALSE(Started());

        Tap(At(start, "Safe/Content/Settings/Panel/Sound/State"));
        Tap(At(start, "Safe/Content/Settings/Panel/Vibration/State"));
        // The fallback of -1 tells a switch that was never saved from one saved as off, which is
        // 0.
        EXPECT_EQ(engine::Prefs::GetInt(SoundToggle::IS_SOUNDS_ENABLED, -1), 0);
        EXPECT_EQ(engine::Prefs::GetInt(VibrationController::IS_VIBRATIONS_ENABLED, -1), 0);
        EXPECT_FALSE(start->settingsDropdown->optionsMenuCollapsed) << "a tap on an option keeps the panel open";

        // The next screen shows the stored choice.
        start = Load(level);
        auto* sound = start->transform()->Find("Safe/Content/Settings/Panel/Sound/State");
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sceneObject()->GetComponent<engine::Image>()->sprite.name, "shape:cross");
        Tap(At(start, kGear));
        engine().Step(kFold);
        Tap({270, 300});  // empty screen: folds the panel, starts nothing
        // The flag changes with the tap itself, before the fold has played out.
        EXPECT_TRUE(start->settingsDropdown->optionsMenuCollapsed);
        EXPECT_FALSE(Started());
        // Lets the fold finish, so the same spot is now tapped with the panel closed and the touch
        // goes to the race.
        engine().Step(kFold);
        Tap({270, 300});
        EXPECT_TRUE(Started()) << "with the panel folded a touch starts the race again";
    }
}

TEST_F(SettingsPanel, WithoutAVibratorTheVibrationSwitchIsHidden) {
    // Must come before Load, so that the screen is built with no vibrator present.
    engine::Haptics::SetSupported(false);
    StartView* start = Load(3);
    // The row stays in the tree and can still be found; it is only inactive.
    auto* vibration = start->transform()->Find("Safe/Content/Settings/Panel/Vibration");
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(vibration->sceneObject()->activeSelf());
}

TEST_F(SettingsPanel, TheAccessibilitySwitchesAreSavedAndSurviveARestart) {
    const test::TempDir dir;  // its own: suites of other builds may run this test at the same time
    const std::string store = dir.File("accessibility-prefs.db");
    // Swaps the current store for one in a file, since the test closes and reopens it and an
    // in-memory store would come back empty.
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(store));
    StartView* start = Load(3);
    const char* paths[] = {"Safe/Content/Settings/Panel/ReduceMotion/State", "Safe/Content/Settings/Panel/ShapeMarkers/State"};
    // A missing switch gives a name that matches no shape, so it shows up as a failed comparison
    // and not a crash. The view is a parameter because start is replaced after the restart.
    auto shown = [&](StartView* view, const char* path) {
        engine::Transform* t = view->transform()->Find(path);
        return t ? t->sceneObject()->GetComponent<engine::Image>()->sprite.name : std::string("missing");
    };
    for (const char* path : paths) EXPECT_EQ(shown(start, path), "shape:cross") << path << " is off at first";
    Tap(At(start, kGear));
    engine().Step(kFold);
    Tap(At(start, paths[0]));
    EXPECT_TRUE(AccessibilitySettings::ReduceMotion());
    EXPECT_FALSE(AccessibilitySettings::ShapeMarkers()) << "each switch keeps its own choice";
    Tap(At(start, paths[1]));
    EXPECT_TRUE(AccessibilitySettings::ShapeMarkers());
    EXPECT_FALSE(Started());

    // A restart: the store is closed and opened again, and the screen shows what was chosen.
    engine::Prefs::Close();
    ASSERT_TRUE(engine::Prefs::Open(store));
    // Read before any screen is loaded again, so the values can only come from the settings and
    // not from a switch.
    EXPECT_TRUE(AccessibilitySettings::ReduceMotion());
    EXPECT_TRUE(AccessibilitySettings::ShapeMarkers());
    start = Load(3);
    for (const char* path : paths) EXPECT_EQ(shown(start, path), "shape:check") << path;
    Tap(At(start, kGear));
    engine().Step(kFold);
    Tap(At(start, paths[0]));
    EXPECT_FALSE(AccessibilitySettings::ReduceMotion()) << "a second tap switches it off again";
    // Lets go of the file before dir goes out of scope, and leaves an open store behind for
    // whatever runs after the test body.
    engine::Prefs::Close();
    engine::Prefs::Open(":memory:");
}

TEST_F(SettingsPanel, TheFirstLevelsHandPlaysThroughGearTapsAndGoesWhenTheRaceStarts) {
    // Level 0 is the one with the simple start screen; any other type gives null here.
    auto* start = dynamic_cast<StartViewSimple*>(Load(0));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(start->tutorialHand, nullptr) << "the first level's screen carries the hand";
    // Once the race starts, the hand may be destroyed together with its screen. The Ref shows
    // whether it still exists; the raw pointer is used only until then.
    const engine::Ref<TutorialHand> handRef = start->tutorialHand;
    TutorialHand* hand = handRef.Get();
    engine().Step(30);
    EXPECT_TRUE(hand->handIsActive);
    EXPECT_FLOAT_EQ(hand->canvasGroup->alpha, 1.0f) << "faded in";
    // A copy of the position, so the wait below can notice any movement away from it.
    const engine::Vector2 rest(hand->handContainer->transform()->localPosition());
    EXPECT_TRUE(StepUntil([&] { return engine::Vector2(hand->handContainer->transform()->localPosition()) != rest; }, 120))
        << "the hand drags";

    Tap(At(start, kGear));
    engine().Step(kFold);
    ASSERT_FALSE(start->settingsDropdown->optionsMenuCollapsed);
    EXPECT_TRUE(hand->handIsActive) << "using the gear keeps the hint";
    EXPECT_FLOAT_EQ(hand->canvasGroup->alpha, 1.0f);
    // Taps at the hand's own centre, where it would be hit first if it took touches; it has to let
    // them through to what lies beneath.
    EXPECT_NE(ui.Raycast(At(start, "TutorialHand/Hand")), hand->handContainer->sceneObject()) << "the hand takes no touch";
    // Folds the panel again, because a touch outside an open panel would only close it and the
    // race would not start.
    Tap(At(start, kGear));
    engine().Step(kFold);

    Tap({270, 300});
    ASSERT_TRUE(Started());
    EXPECT_FALSE(hand->handIsActive);
    engine().Step(15);
    // Both outcomes are right after 15 frames: the hand has gone with its screen, or it is still
    // there but fully transparent.
    if (handRef) EXPECT_FLOAT_EQ(handRef->canvasGroup->alpha, 0.0f) << "gone within its 0.2 s fade, before the screen's own";
}
