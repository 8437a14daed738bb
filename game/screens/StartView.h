#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/modules/UI/Dropdown.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/CoinBar.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/StartTouchArea.h"
#include "game/screens/UIView.h"

namespace kitrace {

class ShopView;

/// The start screen over the waiting racers: the level's title, the coin balance, the player's
/// name, the strip towards the next unlock and the start-bonus video. A touch anywhere else
/// starts the race and steers at once; the tournament button enters a tournament and the shop
/// button opens the shop over the racer. The settings button stays hidden until its screen exists.
class StartView : public OstraModules::UI::UIView {
public:
    static constexpr const char* kBonusPlacement = "START_SCREEN_BOOST";
    static constexpr const char* kDefaultName = "Player";
    static constexpr int kMaxNameCharacters = 24;

    engine::Ref<engine::Text> levelTitleText;  ///< authored with one "{0}" for the level number
    engine::Ref<engine::Button> startButton;   ///< the touch area; a click starts too (keyboard, tests)
    engine::Ref<StartTouchArea> startTouchArea;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> tournamentButton;  ///< StartView only
    engine::Ref<engine::Button> settingsButton;    ///< the gear; hidden until the settings menu exists
    engine::Ref<engine::InputField> inputName;
    engine::Ref<CoinBar> coinbar;
    engine::Ref<LevelProgressBar> levelProgressBar;
    engine::Ref<WatchVideoButton> startBonusVideoButton;
    engine::Ref<engine::Text> versionInfo;
    engine::Ref<OstraModules::UI::Dropdown> settingsDropdown;  ///< the gear: sound, vibration, publisher links

    void Awake() override;
    void showView(float animationTime) override;
    virtual void StartButtonClicked();
    /// Starts a tournament behind its in-between screen and closes this screen.
    void TournamentButtonClicked();
    /// Opens the shop and hides this screen until the shop closes; null when the shop has no template.
    ShopView* OpenShop();
    void ChangeName(const std::string& newName);
    void ToggleVersionInfo(bool isCollapsed);
    void addStartBonus();
    void showLevelProgress(int levelNumber);
    /// Mounts one part on the user's first vehicle; false when there is none or no free slot.
    static bool MountStartBonus();

    /// Trimmed of surrounding white space, at most kMaxNameCharacters characters, "Player" when empty.
    static std::string CleanName(const std::string& name);

protected:
    virtual void Initialize();
    bool tournamentPressed_ = false;
    /// Whether this screen wires its start-bonus button (the first level's may leave it out).
    virtual bool WiresStartBonus() const { return true; }
    /// The first level's screen has no way into a tournament.
    virtual bool ShowsTournamentButton() const { return true; }

private:
    bool pressFoldsSettings_ = false;  ///< the current press landed while the settings panel was open
};

}  // namespace kitrace
