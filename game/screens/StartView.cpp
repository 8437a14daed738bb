#include "game/screens/StartView.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/progression/PersistableState.h"
#include "game/race/GameController.h"

namespace kitrace {

void StartView::Awake() {
    UIView::Awake();
    Initialize();
}

void StartView::Initialize() {
    const PersistableState* state = PersistableState::Instance();
    const int levelNumber = (state ? state->levelIndex : 0) + 1;
    if (levelTitleText) {
        try {
            levelTitleText->text = fmt::format(fmt::runtime(levelTitleText->text), levelNumber);
        } catch (const fmt::format_error& e) {
            engine::Log::Error("StartView: the level title \"{}\" is not a format with one argument ({})", levelTitleText->text,
                               e.what());
        }
    }
    // Starting closes the screen and stops its input at once, so one touch starts one race.
    if (startButton) startButton->onClick.AddListener([this] { StartButtonClicked(); });
}

void StartView::StartButtonClicked() {
    if (GameController* game = GameController::Instance.Get()) game->StartLevel();
}

}  // namespace kitrace

using kitrace::StartView;
ENGINE_COMPONENT(StartView, OstraModules::UI::UIView) {
    b.Field("levelTitleText", &StartView::levelTitleText).Field("startButton", &StartView::startButton);
}
