#include "game/screens/WinView.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/race/GameController.h"

namespace kitrace {

void WinView::Awake() {
    UIView::Awake();
    const GameController* game = GameController::Instance.Get();
    const int place = game ? game->UserPositionInRace() : 0;
    if (titleText) {
        // The key reads as its own English text until the language files arrive.
        try {
            titleText->text = fmt::format(fmt::runtime(titleText->text), GetLocalizedPositionKey(place));
        } catch (const fmt::format_error& e) {
            engine::Log::Error("WinView: the title \"{}\" is not a format with one argument ({})", titleText->text, e.what());
        }
    }
    if (continueButton) continueButton->onClick.AddListener([this] { GoToNextLevel(); });
}

void WinView::GoToNextLevel() {
    if (canvasGroup) canvasGroup->interactable = false;  // one press, one reload
    if (GameController* game = GameController::Instance.Get()) game->RestartLevelNoAds();
}

std::string WinView::GetLocalizedPositionKey(int position) {
    switch (position) {
        case 1: return "FIRST";
        case 2: return "SECOND";
        case 3: return "THIRD";
        default: return "FOURTH";
    }
}

}  // namespace kitrace

using kitrace::WinView;
ENGINE_COMPONENT(WinView, OstraModules::UI::UIView) {
    b.Field("titleText", &WinView::titleText).Field("continueButton", &WinView::continueButton);
}
