/*
 * Fills the labels and draws the reward on opening, then waits for one of two ways out. A claim
 * multiplies coinRewardAmount by the wheel's band; a refusal leaves it as drawn and may show an
 * interstitial first. Both end in GoToNextLevel(), where continuing_ lets a single payout through.
 * From there control moves by callback: the balance is saved, claimCoins() flies the coins, and
 * its callback opens the new vehicle screen or goes on to the next round or level. A missing
 * label, wheel or animator is skipped by a null check and does not stop that chain.
 */
#include "game/screens/WinView.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneObject.h"
#include "game/modes/TournamentController.h"
#include "game/monetisation/EventCheckpointLogger.h"
#include "game/modes/TournamentInBetweenRoundView.h"
#include "game/modules/Localization/LocalizationController.h"
#include "game/modules/Localization/LocalizedText.h"
#include "game/monetisation/InterstitialController.h"
#include "game/progression/CharacterDatabase.h"
#include "game/progression/PersistableState.h"
#include "game/progression/PersistableStateController.h"
#include "game/publisher/NimblyAnalyticsManager.h"
#include "game/race/GameController.h"
#include "game/race/LevelBuilder.h"
#include "game/race/LevelController.h"
#include "game/screens/NewVehicleView.h"
#include "game/screens/OneTimeOfferView.h"
#include "game/screens/UIViewController.h"

namespace kitrace {

// A badly authored text must not take the screen down: a placeholder such as "{1}" makes fmt
// throw, and the raw text is then logged and shown. Text with no placeholder at all is valid to
// fmt and comes back unchanged, without an error.
std::string WinView::Format(const std::string& format, const std::string& value, const char* what) {
    try {
        return fmt::format(fmt::runtime(format), value);
    } catch (const fmt::format_error& e) {
        engine::Log::Error("WinView: the {} \"{}\" is not a format with one argument ({})", what, format, e.what());
        return format;
    }
}

// The upper end is exclusive, hence the + 1: 50 is passed so that 49 can still be drawn.
int WinView::DrawCoinReward() { return engine::RandomStreams::Get("reward").Range(kMinReward, kMaxReward + 1); }

void WinView::Awake() {
    UIView::Awake();
    const GameController* game = GameController::Instance.Get();
    // Without a GameController the place is 0, which GetLocalizedPositionKey() maps to "FOURTH".
    const int place = game ? game->UserPositionInRace() : 0;
    using OstraModules::Localization::LocalizedText;
    using OstraModules::Localization::LocalizationController;
    const std::string positionKey = GetLocalizedPositionKey(place);
    if (titleText)
        titleText->text =
            Format(LocalizedText::FormatOf(titleText.Get()), LocalizationController::TextOr(positionKey, positionKey), "title");

    // Drawn before the labels below, which print it.
    coinRewardAmount = DrawCoinReward();
    if (coinRewardText) coinRewardText->text = fmt::format("+{}", coinRewardAmount);
    if (noThanksText)
        noThanksText->text =
            Format(LocalizedText::FormatOf(noThanksText.Get()), std::to_string(coinRewardAmount), "no-thanks label");
    // Kept apart from the label because LateUpdate() overwrites the label's text, placeholder
    // included, while the wheel spins.
    if (claimButtonText) claimFormat_ = LocalizedText::FormatOf(claimButtonText.Get());

    // The normal block holds the buttons every win needs; a tournament round trades its title for
    // the round's block.
    const TournamentController* tournament = TournamentController::Instance.Get();
    const bool inTournament = tournament && tournament->IsPlayingTournament;
    if (normalPivot) normalPivot->sceneObject()->SetActive(true);
    if (tournamentPivot) tournamentPivot->sceneObject()->SetActive(inTournament);
    if (inTournament && tournamentPivot) {
        if (titleText) titleText->sceneObject()->SetActive(false);
        tournamentPivot->Initialize();
    }
    // Must come before the offerDue check, since this call is what sets the flag.
    ShowOfferProgress();
    if (offerDue) StartTask(OpenOneTimeOfferNextFrame());

    if (claimButton && rewardWheel) {
        engine::Ref<RewardWheel> wheel = rewardWheel;
        // The press only stops the wheel; the payout waits for the first callback of
        // claimVideoButton below, which reads the multiplier.
        claimButton->onClick.AddListener([wheel] { if (wheel) wheel->stopWheel(); });
    }
    if (claimVideoButton) {
        engine::Ref<RewardWheel> wheel = rewardWheel;
        // The first callback pays out; the second sets the wheel turning again, so another press
        // can stop it on another band.
        claimVideoButton->Initialize(kClaimPlacement, [this] { OnClaimButtonClicked(); }, [wheel] {
            if (wheel) wheel->startWheel();
        });
    }
    if (noThanksButton) noThanksButton->onClick.AddListener([this] { NoThanksButtonClicked(); });
    if (noThanksButtonPivot) noThanksButtonPivot->sceneObject()->SetActive(false);
    StartTask(ShowNoThanksLater());
    // Until the first coin lands the counter stands at the balance before the reward, or at 0
    // without a saved state.
    shownCoins_ = coinsBefore_ = PersistableState::Instance() ? PersistableState::Instance()->coins : 0;
}

// Has three outcomes: no offer left or no schedule hides the bar, an offer due now hides it and
// sets offerDue, and otherwise the bar runs from the previous level's progress to this one's.
void WinView::ShowOfferProgress() {
    const LevelBuilder* builder = LevelBuilder::Instance.Get();
    const LevelController* levels = LevelController::Instance.Get();
    const bool offerLeft = builder && builder->characterDatabase && builder->characterDatabase->getOneTimeOfferToShow();
    if (!offerLeft || !levels || !levels->rewardDatabase) {
        if (skinProgressBar) skinProgressBar->hide();
        return;
    }
    const RewardDatabase& schedule = *levels->rewardDatabase;
    const TournamentController* tournament = TournamentController::Instance.Get();
    const PersistableState* state = PersistableState::Instance();
    // Tournament rounds count by the total of tournament levels completed, other levels by their
    // own number. A tournament without a saved state also falls back to the level number.
    const int n = tournament && tournament->IsPlayingTournament && state ? state->totalTournamentLevelsCompleted
                                                                         : levels->currentLevelNumber;
    if (schedule.LevelsUntilNextOneTimeOffer(n) == 0) {
        offerDue = true;
        if (skinProgressBar) skinProgressBar->hide();
        return;
    }
    offerProgressCurrent = schedule.OneTimeOfferProgress(n);
    offerProgressPrevious = 0.0f;
    if (n > 1) {
        const float before = schedule.OneTimeOfferProgress(n - 1);
        // A drop means a new cycle has begun, so the bar starts empty. With 0.75 before and 0.25
        // now it runs from 0 to 0.25; with 0.25 before and 0.5 now it runs from 0.25 to 0.5.
        offerProgressPrevious = offerProgressCurrent < before ? 0.0f : before;
    }
    if (skinProgressBar) skinProgressBar->initialize(offerProgressPrevious, offerProgressCurrent);
}

void WinView::OpenOneTimeOffer() {
    // Over this screen, which carries on underneath once the offer closes.
    if (auto* views = OstraModules::UI::UIViewController::Instance.Get()) views->ShowView<OneTimeOfferView>(true, 0.3f);
}

engine::Task WinView::OpenOneTimeOfferNextFrame() {
    // A frame later, so the win's own save stays one write and the offer's mark is its own.
    engine::NextFrame frame;
    co_await frame;
    OpenOneTimeOffer();
}

engine::Task WinView::ShowNoThanksLater() {
    co_await engine::WaitForSeconds(kNoThanksDelaySeconds);
    // The reference is tested after the wait, not before it, because the scene can change in those
    // two seconds.
    if (noThanksButtonPivot) noThanksButtonPivot->sceneObject()->SetActive(true);
}

void WinView::LateUpdate() {
    if (rewardWheel && rewardWheel->isSpinning && claimButtonText)
        claimButtonText->text = Format(claimFormat_, std::to_string(coinRewardAmount * rewardWheel->GetMultiplier()), "claim label");
}

void WinView::OnClaimButtonClicked() {
    // A late second reward would otherwise multiply an amount that has already been paid.
    if (continuing_) return;
    const int multiplier = rewardWheel ? rewardWheel->GetMultiplier() : 1;
    // The product replaces the plain reward, because GoToNextLevel() and the coin counter both
    // work from this field. A draw of 20 on a band of 3 becomes 60 here and shows as "+60".
    coinRewardAmount = PersistableState::AddSaturating(0, coinRewardAmount * multiplier);
    if (coinRewardText) coinRewardText->text = fmt::format("+{}", coinRewardAmount);
    if (claimButtonText) claimButtonText->text = Format(claimFormat_, std::to_string(coinRewardAmount), "claim label");
    GoToNextLevel();
}

// Pays the reward as drawn. The buttons go dead before the ad is requested because continuing_
// turns true only in GoToNextLevel(), which may not run until the ad is over.
void WinView::NoThanksButtonClicked() {
    if (continuing_) return;
    if (noThanksButton) noThanksButton->SetInteractable(false);  // one ad, one continuation
    if (claimButton) claimButton->SetInteractable(false);
    engine::Ref<WinView> self(this);
    // Holds a Ref and tests it, as the ad may call back after this view is gone.
    const auto next = [self] { if (self) self->GoToNextLevel(); };
    if (InterstitialController* ads = InterstitialController::Instance.Get()) ads->ShowInterstitial(next);
    else next();
    // Sent whether or not there was an ad controller; without one, next() has already paid and
    // saved by now.
    NimblyAnalyticsManager::DesignEvent(NimblyLogType::NimblySdk, "Ad", "click", "Next", false, "");
}

void WinView::GoToNextLevel() {
    if (continuing_) return;  // two presses never pay twice or reload twice
    continuing_ = true;
    // The "no thanks" path arrives with the wheel still turning, since only the claim button's
    // press stops it earlier.
    if (rewardWheel) rewardWheel->stopWheel();
    for (engine::Button* b : {claimButton.Get(), noThanksButton.Get()})
        if (b) {
            b->SetInteractable(false);
            b->SetEnabled(false);
        }
    if (canvasGroup) canvasGroup->interactable = false;
    // Saved before the burst: leaving during the flight keeps the coins.
    if (PersistableState* state = PersistableState::Instance()) {
        // Read again rather than reused from Awake(), as the balance may have changed while the
        // screen was open, and the counter must start from the true value.
        coinsBefore_ = state->coins;
        state->coins = PersistableState::AddSaturating(state->coins, coinRewardAmount);
        if (auto* controller = PersistableStateController::Instance()) controller->Save();
    }
    if (EventCheckpointLogger* checkpoints = EventCheckpointLogger::Instance.Get()) checkpoints->LogCheckpoint("Win_Continue");
    const LevelController* levels = LevelController::Instance.Get();
    const bool unlock = levels && levels->rewardDatabase && levels->rewardDatabase->IsUnlockLevel(levels->currentLevelNumber);
    engine::Ref<WinView> self(this);
    if (unlock) claimCoins([self] { if (self) self->ShowNewVehicleView(); });
    else claimCoins([self] { if (self) self->ContinueToNextLevel(); });
}

// The callback carries the flow onwards, so it runs at once when the animator, the take-off image
// or the coin bar is missing. Otherwise it is handed to the animator.
void WinView::claimCoins(std::function<void()> callback) {
    if (!coinAnimator || !coinRewardImage || !coinbar) {
        if (callback) callback();
        return;
    }
    landed_ = 0;
    engine::Ref<WinView> self(this);
    coinAnimator->onCoinLanded = [self] {
        if (!self) return;
        // The label counts up with the coins, reaching the saved balance with the last one.
        ++self->landed_;
        const int total = kCoinGroups * CoinAnimator::kSubGroups;
        // Multiplies before dividing, as integer division would otherwise lose small rewards. With
        // 18 coins, a balance of 100 and a reward of 20, the first coin shows 101, the ninth 110
        // and the last 120. The min() keeps extra landings from counting past the total.
        self->shownCoins_ = self->coinsBefore_ + self->coinRewardAmount * std::min(self->landed_, total) / total;
        if (self->coinbar) {
            if (self->coinbar->coinText) self->coinbar->coinText->text = std::to_string(self->shownCoins_);
            self->coinbar->Pulse();
        }
    };
    coinAnimator->AnimateCoins(coinRewardImage->transform()->position(), coinbar->getPivot(), std::move(callback), kCoinGroups);
}

void WinView::ShowNewVehicleView() {
    if (skinProgressBar) skinProgressBar->hide();
    auto* views = OstraModules::UI::UIViewController::Instance.Get();
    // Without its screen the next level follows at once.
    if (!views || !views->ShowView<NewVehicleView>(true, 0.3f)) ContinueToNextLevel();
}

// A won tournament is left altogether. An unfinished one opens the screen between rounds and
// closes this one, and a normal level goes straight to the restart.
void WinView::ContinueToNextLevel() {
    if (TournamentController* tournament = TournamentController::Instance.Get(); tournament && tournament->IsPlayingTournament) {
        if (tournament->HasWonTournament) {
            tournament->LeaveTournament();
            return;
        }
        if (auto* views = OstraModules::UI::UIViewController::Instance.Get())
            if (auto* between = views->ShowView<TournamentInBetweenRoundView>(false, 0.5f)) between->Initialize(false);
        closeView(0.0f);
        return;
    }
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
// Registers the references to scene objects only; the reward, the offer values and the private
// state start from their defaults in the header.
ENGINE_COMPONENT(WinView, OstraModules::UI::UIView) {
    b.Field("titleText", &WinView::titleText)
        .Field("claimButtonText", &WinView::claimButtonText)
        .Field("noThanksText", &WinView::noThanksText)
        .Field("claimButton", &WinView::claimButton)
        .Field("noThanksButton", &WinView::noThanksButton)
        .Field("noThanksButtonPivot", &WinView::noThanksButtonPivot)
        .Field("normalPivot", &WinView::normalPivot)
        .Field("tournamentPivot", &WinView::tournamentPivot)
        .Field("coinbar", &WinView::coinbar)
        .Field("coinRewardText", &WinView::coinRewardText)
        .Field("coinRewardImage", &WinView::coinRewardImage)
        .Field("coinAnimator", &WinView::coinAnimator)
        .Field("claimVideoButton", &WinView::claimVideoButton)
        .Field("rewardWheel", &WinView::rewardWheel)
        .Field("skinProgressBar", &WinView::skinProgressBar);
}
