/*
 * Binds console command names to static functions that act on the running game through its shared
 * instances. A function that can be refused returns a string: empty when it went through,
 * otherwise a message saying why not. Each instance is looked up again on every call, because the
 * game scene or the screens may not be up when a command is typed.
 */
#include "game/race/GameCommandHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/race/GameController.h"
#include "game/race/UserErrand.h"
#include "game/screens/RarePopupView.h"
#include "game/screens/ReviewView.h"
#include "game/screens/ShopView.h"
#include "game/screens/StartView.h"
#include "game/screens/UIViewController.h"
#include "game/screens/VideoTestView.h"

namespace kitrace {

using OstraModules::CommandHandler::CommandBinder;

std::vector<engine::ConsoleCommand> GameCommandHandler::Commands() {
    return {CommandBinder::Bind("RestartLevel", {}, &RestartLevel),
            CommandBinder::Bind("ShowVideoTestScreen", {}, &ShowVideoTestScreen),
            CommandBinder::Bind("ShowRarePopup", {}, &ShowRarePopup),
            CommandBinder::Bind("ShowReviewPopup", {}, &ShowReviewPopup),
            CommandBinder::Bind("OpenShop", {}, &OpenShop),
            CommandBinder::Bind("FinishFirst", {}, &FinishFirst),
            CommandBinder::Bind("TimeScale", {"scale"}, &TimeScale),
            CommandBinder::Bind("WhereToGo", {}, &WhereToGo)};
}

std::string GameCommandHandler::RestartLevel() {
    GameController* game = GameController::Instance.Get();
    if (!game) return "RestartLevel: no game scene is running";
    game->RestartLevel();
    return {};
}

std::string GameCommandHandler::ShowVideoTestScreen() {
    auto* views = OstraModules::UI::UIViewController::Instance.Get();
    if (!views) return "ShowVideoTestScreen: the screens are not up yet";
    return views->ShowView<VideoTestView>(false, 0.5f) ? std::string() : "ShowVideoTestScreen: no template for the screen";
}

void GameCommandHandler::ShowRarePopup() {
    RarePopupView::Show([] { engine::Log::Info("rare popup: OK"); });
}

void GameCommandHandler::ShowReviewPopup() {
    ReviewView::Show([] { engine::Log::Info("review popup closed"); });
}

// The view reference may hold a different kind of start screen, so the component lookup can give
// null. A non-null start implies a non-null game, which is why the second test may read game
// directly.
std::string GameCommandHandler::OpenShop() {
    GameController* game = GameController::Instance.Get();
    auto* start = game && game->startView ? game->startView->sceneObject()->GetComponent<StartView>() : nullptr;
    if (!start || game->levelIsStarted) return "OpenShop: the start screen is not up";
    return start->OpenShop() ? std::string() : "OpenShop: no template for the shop";
}

// Runs the normal finish path rather than opening the win screen itself, so the counters, logging
// and saving of a real win happen too.
std::string GameCommandHandler::FinishFirst() {
    GameController* game = GameController::Instance.Get();
    if (!game) return "FinishFirst: no game scene is running";
    if (game->isWinning) return "FinishFirst: the race is already over";
    // Starting first opens the race screen and the interstitial timer that CrossGoalLine then
    // closes and stops.
    if (!game->levelIsStarted) game->StartLevel();
    // Must be set before CrossGoalLine, which copies this count as the user's finishing place.
    game->NumberOfUsersCompletedTheLevel = 1;
    game->CrossGoalLine();
    return {};
}

// The range test is written as a negated "inside", so NaN, which fails both comparisons, is
// refused as well.
std::string GameCommandHandler::TimeScale(float scale) {
    // Not 0: a paused game would also freeze the console's own fade and every screen's tween.
    if (!(scale >= 0.05f && scale <= 4.0f)) return "TimeScale takes 0.05 to 4, got " + std::to_string(scale);
    engine::Time::timeScale = scale;
    engine::Log::Info("time scale {}", scale);
    return {};
}

std::string GameCommandHandler::WhereToGo() { return "WhereToGo: " + UserErrand::Find().Describe(); }

}  // namespace kitrace
