#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiSystem.h"
#include "game/modules/Sound/SoundController.h"
#include "game/modules/Sound/SoundToggle.h"
#include "game/modules/Vibration/VibrationController.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using engine::Vector2;
using OstraModules::GameFeedback::SoundToggle;
using OstraModules::GameFeedback::VibrationController;

namespace {

/// The real start screens on a 540 x 960 window, with the vibration and sound services running.
class SettingsPanel : public test::GameFixture {
protected:
    SettingsPanel() {
        engine::Input::Reset();
        engine::Input::SetScreenSize({540, 960});
        ui.SetScreenSize({540, 960});
        engine().AddSystem(&input);
        engine().AddSystem(&ui);
        PersistableStateController::Create();
        OstraModules::UI::UIViewController::Create();
        VibrationController::Create(nullptr);
        OstraModules::GameFeedback::SoundController::Create(engine::Assets::Load<OstraModules::GameFeedback::SoundDatabase>("data/SoundDatabase"));
    }
    ~SettingsPanel() override {
        engine().RemoveSystem(&ui);
        engine().RemoveSystem(&input);
        engine::Input::Reset();
        engine::Haptics::SetSupported(true);
    }
    StartView* Load(int levelIndex) {
        PersistableState::Instance()->levelIndex = levelIndex;
        engine().scenes().LoadSceneNow("Game");
        engine().Step();
        auto* start = static_cast<StartView*>(GameController::Instance->startView.Get());
        StepUntil([&] { return start->startTouchArea->armed(); }, 60);
        return start;
    }
    /// The centre of a named element of the open start screen, in window pixels.
    Vector2 At(StartView* start, const char* path) {
        engine::Transform* t = start->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return {0, 0};
        const engine::UiRect r = t->sceneObject()->GetComponent<engine::RectTransform>()->worldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    void Tap(Vector2 p) {
        engine::Input::Queue({engine::PointerEvent::Kind::Down, 0, p});
        engine().Step();
        engine::Input::Queue({engine::PointerEvent::Kind::Up, 0, p});
        engine().Step();
    }
    bool Started() const { return GameController::Instance && GameController::Instance->levelIsStarted; }

    static constexpr const char* kGear = "Safe/Content/Settings";
    static constexpr int kFold = 20;  ///< frames, past the fold's 0.2 s
    engine::InputSystem input;
    engine::UiSystem ui;
};

}  // namespace

TEST_F(SettingsPanel, TheGearUnfoldsTheSwitchesWhichAreSavedAndATouchOutsideOnlyFoldsIt) {
    for (int level : {0, 3}) {  // the first level's screen and the usual one
        SCOPED_TRACE(level);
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
        EXPECT_TRUE(start->settingsDropdown->optionsMenuCollapsed);
        EXPECT_FALSE(Started());
        engine().Step(kFold);
        Tap({270, 300});
        EXPECT_TRUE(Started()) << "with the panel folded a touch starts the race again";
    }
}

TEST_F(SettingsPanel, WithoutAVibratorTheVibrationSwitchIsHidden) {
    engine::Haptics::SetSupported(false);
    StartView* start = Load(3);
    auto* vibration = start->transform()->Find("Safe/Content/Settings/Panel/Vibration");
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(vibration->sceneObject()->activeSelf());
}
