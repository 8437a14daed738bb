#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/modes/TournamentWinViewPivot.h"
#include "game/monetisation/WatchVideoButton.h"
#include "game/screens/CoinAnimator.h"
#include "game/screens/CoinBar.h"
#include "game/screens/RewardWheel.h"
#include "game/screens/SkinProgressBar.h"
#include "game/screens/UIView.h"

namespace kitrace {

/// The win screen: the user's place, a coin reward of 10 to 49 that a rewarded video multiplies
/// by the band the swinging arrow stops on, or the plain reward through "no thanks" (after an
/// interstitial), the progress towards the next one-time offer, then a burst of coins into the
/// coin bar and the next level.
class WinView : public OstraModules::UI::UIView {
public:
    bool WantsFrameHooks() const override { return true; }
    static constexpr const char* kClaimPlacement = "DOUBLE_REWARD";
    static constexpr int kMinReward = 10;
    static constexpr int kMaxReward = 49;
    static constexpr float kNoThanksDelaySeconds = 2.0f;  ///< before the plain reward can be taken
    static constexpr int kCoinGroups = 6;                  ///< of three coins each

    engine::Ref<engine::Text> titleText;             ///< authored with one "{0}" for the place word
    engine::Ref<engine::Text> claimButtonText;       ///< authored with one "{0}" for the multiplied reward
    engine::Ref<engine::Text> noThanksText;          ///< authored with one "{0}" for the plain reward
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> noThanksButton;
    engine::Ref<engine::RectTransform> noThanksButtonPivot;  ///< hidden for the first seconds
    engine::Ref<engine::RectTransform> normalPivot;          ///< content of a normal level
    engine::Ref<TournamentWinViewPivot> tournamentPivot;     ///< may be absent; a tournament round's block
    engine::Ref<CoinBar> coinbar;
    engine::Ref<engine::Text> coinRewardText;
    engine::Ref<engine::Image> coinRewardImage;  ///< where the coins take off
    engine::Ref<CoinAnimator> coinAnimator;
    engine::Ref<WatchVideoButton> claimVideoButton;
    engine::Ref<RewardWheel> rewardWheel;
    engine::Ref<SkinProgressBar> skinProgressBar;  ///< may be absent
    int coinRewardAmount = 0;

    // What the opening worked out, for the screen's parts that arrive later.
    float offerProgressPrevious = 0.0f;
    float offerProgressCurrent = 0.0f;
    bool offerDue = false;

    void Awake() override;
    /// After the frame's tweens, so the claim label shows where the arrow stands now.
    void LateUpdate() override;
    void OnClaimButtonClicked();
    void NoThanksButtonClicked();
    /// Pays the reward once and flies the coins; the first call switches every button off.
    void GoToNextLevel();
    void claimCoins(std::function<void()> callback);
    void ShowNewVehicleView();
    /// Opens the one-time offer over this screen (offer levels).
    void OpenOneTimeOffer();
    bool ContinueStarted() const { return continuing_; }
    /// The coins shown in the coin bar while the burst lands.
    int ShownCoins() const { return shownCoins_; }

    /// "FIRST", "SECOND", "THIRD", and "FOURTH" for every other place.
    static std::string GetLocalizedPositionKey(int position);
    /// A uniform draw from kMinReward to kMaxReward.
    static int DrawCoinReward();

private:
    void ShowOfferProgress();
    void ContinueToNextLevel();
    engine::Task ShowNoThanksLater();
    engine::Task OpenOneTimeOfferNextFrame();
    static std::string Format(const std::string& format, const std::string& value, const char* what);

    std::string claimFormat_ = "{0}";
    bool continuing_ = false;
    int coinsBefore_ = 0;
    int shownCoins_ = 0;
    int landed_ = 0;
};

}  // namespace kitrace
