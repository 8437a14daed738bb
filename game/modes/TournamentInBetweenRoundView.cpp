/*
 * Runs the passage from one tournament round to the next as a single coroutine, AppearCr, which
 * lives on while the game scene is reloaded beneath it. The band unfolds, the texts announce the
 * round, the band grows over the screen and the reload is asked for. Once a new scene load has
 * been counted, the band folds away, the round is started and the object destroys itself.
 * PlayersRemaining in the shared TournamentController must hold the new figure before Initialize
 * is called.
 */
#include "game/modes/TournamentInBetweenRoundView.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/modes/TournamentController.h"
#include "game/modules/AnimationHelper.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/race/GameController.h"

namespace kitrace {

using OstraModules::AnimationHelper;

namespace {
// Loaded directly when there is no GameController to ask for a restart.
constexpr int kGameSceneBuildIndex = 1;
}

std::string TournamentInBetweenRoundView::FigureText(int n, bool firstTime) {
    using OstraModules::Localization::LocalizationController;
    return firstTime ? LocalizationController::FormatText("PlayersCount", "{0} players", {std::to_string(n)})
                     : LocalizationController::FormatText("RemainingPlayersCount", "{0} remaining players", {std::to_string(n)});
}

void TournamentInBetweenRoundView::Awake() {
    UIView::Awake();
    // It covers the reload and starts the round in the new scene.
    engine::DontDestroyOnLoad(sceneObject());
}

// Call it once for each shown view: a second call would start another run of the sequence, with
// its own reload.
void TournamentInBetweenRoundView::Initialize(bool initIsFirstTime) {
    isFirstTime = initIsFirstTime;
    StartTask(AppearCr());
}

// Up to the reload the steps take 5.1 seconds on the first appearance (0.3 + 2.5 + 0.3 + 1 + 1)
// and 2.3 seconds later on (0.3 + 1 + 1). Where the band is missing, a plain wait of the same
// length takes the animation's place, so the timing holds.
engine::Task TournamentInBetweenRoundView::AppearCr() {
    const TournamentController* tournament = TournamentController::Instance.Get();
    const int figure = tournament ? tournament->PlayersRemaining : 0;
    if (isFirstTime) {
        if (titleText)
            titleText->text =
                OstraModules::Localization::LocalizationController::TextOr("PreparingTournament", "Preparing \n Tournament");
        if (playersRemainingText) playersRemainingText->text = FigureText(0, true);
    } else if (playersRemainingText) {
        playersRemainingText->text = FigureText(figure, false);
    }
    engine::Transform* band = readyBackgroundImage ? readyBackgroundImage->transform() : nullptr;
    // Values built into named locals first: temporaries inside a co_await expression are
    // destroyed twice by our compiler.
    const engine::Vector3 folded(1, 0, 1), open(1, 1, 1);
    if (band) {
        engine::Task unfold = AnimationHelper::AnimateLocalScale(kBandFoldSeconds, band, folded, open,
                                                                 fadeInCurve.keys.empty() ? nullptr : &fadeInCurve);
        co_await std::move(unfold);
    } else {
        co_await engine::WaitForSeconds(kBandFoldSeconds);
    }

    if (isFirstTime) {
        engine::Ref<engine::Text> text = playersRemainingText;
        // Holds its own copies of the text reference and the figure, and tests the reference at
        // each step. The product is rounded to the nearest whole number: a figure of 90 at e =
        // 0.34 gives 30.6 and shows 31.
        std::function<void(float)> count = [text, figure](float e) {
            if (text) text->text = FigureText(static_cast<int>(std::nearbyint(static_cast<float>(figure) * e)), true);
        };
        engine::Task countUp = AnimationHelper::Animate(kCountUpSeconds, count, countUpCurve.keys.empty() ? nullptr : &countUpCurve,
                                                        0.0f, 1.0f);
        co_await std::move(countUp);
        co_await engine::WaitForSeconds(kReadyPauseSeconds);
        if (titleText)
            titleText->text = OstraModules::Localization::LocalizationController::TextOr("AreYouReady", "Are you \n ready?");
    }
    co_await engine::WaitForSeconds(kHoldSeconds);

    auto* bandRect = readyBackgroundImage ? readyBackgroundImage->GetComponent<engine::RectTransform>() : nullptr;
    auto* root = GetComponent<engine::RectTransform>();
    if (bandRect && root) {
        const engine::Vector2 start = bandRect->sizeDelta;
        // Only the height grows; the width keeps its start value. From a height of 100 to a root
        // height of 1100, t = 0.25 gives 350.
        const engine::Vector2 target(start.x, root->rect().height);
        engine::Ref<engine::RectTransform> rect(bandRect);
        engine::Ref<engine::Image> image = readyBackgroundImage;
        const engine::Color to = backgroundColor;
        std::function<void(float)> grow = [rect, image, start, target, to](float t) {
            if (rect) rect->sizeDelta = start + t * (target - start);
            // Blends from the colour already reached, not from the first one, so the change runs
            // ahead of t: steps at 0.5 and 0.75 leave an eighth of the difference.
            if (image) image->color = engine::Color::Lerp(image->color, to, t);
        };
        engine::Task cover = AnimationHelper::Animate(kUnfoldSeconds, grow, nullptr, 0.0f, 1.0f);
        co_await std::move(cover);
    } else {
        co_await engine::WaitForSeconds(kUnfoldSeconds);
    }

    // The reload is watched by the scene-load counter: a game controller of the old scene may
    // be gone, and a new one may never come (a reload that fails, a scene without one).
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    // Must be read before the reload is asked for: a load counted earlier than this reading would
    // become part of the starting value, and the wait below would hold out for yet another one.
    const int loadsBefore = scenes.loadCount();
    reloadAsked_ = true;
    if (GameController* game = GameController::Instance.Get()) {
        if (isFirstTime) game->RestartLevelNoAds();
        else game->RestartLevel();
    } else {
        scenes.LoadScene(kGameSceneBuildIndex);
    }
    co_await engine::WaitForSeconds(kSceneSettleSeconds);
    std::function<bool()> loaded = [&scenes, loadsBefore] { return scenes.loadCount() > loadsBefore; };
    engine::WaitUntil newScene(loaded);
    co_await newScene;

    if (band) {
        engine::Task fold = AnimationHelper::AnimateLocalScale(kBandFoldSeconds, band, open, folded, &easeInOut_);
        co_await std::move(fold);
    }
    co_await engine::WaitForSeconds(kStartPauseSeconds);
    roundStarted_ = true;
    // Looked up afresh, since the controller asked for the restart belonged to the old scene.
    if (GameController* game = GameController::Instance.Get()) game->StartTournamentLevel();
    engine::Destroy(sceneObject());
}

}  // namespace kitrace

using kitrace::TournamentInBetweenRoundView;
ENGINE_COMPONENT(TournamentInBetweenRoundView, OstraModules::UI::UIView) {
    b.Field("readyBackgroundImage", &TournamentInBetweenRoundView::readyBackgroundImage)
        .Field("backgroundColor", &TournamentInBetweenRoundView::backgroundColor)
        .Field("fadeInCurve", &TournamentInBetweenRoundView::fadeInCurve)
        .Field("titleText", &TournamentInBetweenRoundView::titleText)
        .Field("playersRemainingText", &TournamentInBetweenRoundView::playersRemainingText)
        .Field("countUpCurve", &TournamentInBetweenRoundView::countUpCurve);
}
