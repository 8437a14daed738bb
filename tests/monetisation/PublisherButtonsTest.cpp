/*
 * Presses the publisher's buttons and checks which page or view each press opens, then checks the
 * elements that depend on the platform and the key prefix of the kit's preferences. Make builds a
 * button together with the component under test and steps one frame, after which the component
 * owns the click. The opened page is read through WebPageView::Current, which a later press
 * replaces.
 */
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/monetisation/AndroidCNHide.h"
#include "game/monetisation/AndroidHide.h"
#include "game/monetisation/FeedbackButton.h"
#include "game/monetisation/FollowUsButton.h"
#include "game/monetisation/PrivacyPolicyButton.h"
#include "game/publisher/CryptoPrefs.h"
#include "game/publisher/FollowUsView.h"
#include "game/publisher/NimblyUtils.h"
#include "game/publisher/WebPageView.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;

namespace {

class PublisherButtons : public test::AdsFixture {
protected:
    // The click counter is wired before T is added, so T's Start finds an action there to drop.
    // Pass null when no wired action is needed. The returned button is ready to press, since the
    // frame has already been stepped.
    template <class T>
    engine::Button* Make(int* wiredClicks) {
        engine::SceneObject* o = engine::SceneObject::Create(typeid(T).name());
        auto* b = o->AddComponent<engine::Button>();
        if (wiredClicks) b->onClick.AddListener([wiredClicks] { ++*wiredClicks; });
        o->AddComponent<T>();
        engine().Step();  // their Start takes the button over
        return b;
    }
};

}  // namespace

TEST_F(PublisherButtons, EachButtonDropsItsWiredActionsAndOpensItsPage) {
    int wired = 0;
    engine::Button* feedback = Make<FeedbackButton>(&wired);
    feedback->Press();
    EXPECT_EQ(wired, 0) << "actions wired in the template are dropped";
    ASSERT_NE(WebPageView::Current(), nullptr);
    EXPECT_EQ(WebPageView::Current()->url(), NimblyUtils::kReviewUrl);
    EXPECT_EQ(WebPageView::Current()->addressText->text, NimblyUtils::kReviewUrl);
    EXPECT_TRUE(log.Has(std::string("open url ") + NimblyUtils::kReviewUrl));

    engine::Button* privacy = Make<PrivacyPolicyButton>(nullptr);
    privacy->Press();
    const int clicked = log.IndexOf("Privacy button clicked");
    const int opened = log.IndexOf(std::string("open url ") + NimblyUtils::kPrivacyUrl);
    // Checking clicked >= 0 matters: a negative index for a line that was not logged would also be
    // smaller than opened.
    EXPECT_TRUE(clicked >= 0 && clicked < opened);
    EXPECT_EQ(WebPageView::Current()->url(), NimblyUtils::kPrivacyUrl) << "one page at a time";
    engine().Step();
    // Current moves to the new page at once, while the number of live pages is counted a frame
    // later. Opening the privacy page must not leave the review page behind it.
    EXPECT_EQ(engine().FindObjectsOfType<WebPageView>().size(), 1u);

    engine::Button* follow = Make<FollowUsButton>(nullptr);
    follow->Press();
    // A second press while the view is up must not stack another one, which the count after the
    // next frame checks.
    follow->Press();
    ASSERT_NE(FollowUsView::Current(), nullptr);
    engine().Step();
    EXPECT_EQ(engine().FindObjectsOfType<FollowUsView>().size(), 1u);
    FollowUsView::Current()->followButton->Press();
    EXPECT_EQ(WebPageView::Current()->url(), NimblyUtils::kFollowUrl);
    engine().Step();
    EXPECT_EQ(FollowUsView::Current(), nullptr);
}

TEST_F(PublisherButtons, ABareNBButtonGetsAButtonOfItsOwn) {
    engine::SceneObject* o = engine::SceneObject::Create("Bare");
    auto* nb = o->AddComponent<FeedbackButton>();
    engine().Step();
    ASSERT_NE(nb->button.Get(), nullptr);
    // The component's own button must be the one found on the object, not one placed elsewhere.
    EXPECT_EQ(o->GetComponent<engine::Button>(), nb->button.Get());
}

TEST_F(PublisherButtons, PlatformElementsHideOrStay) {
    engine::SceneObject* hidden = engine::SceneObject::Create("RestorePurchases");
    hidden->AddComponent<AndroidHide>();
    // No frame is stepped here: the object is already inactive when AddComponent returns, and the
    // later SetActive(true) is undone within the call.
    EXPECT_FALSE(hidden->activeSelf());
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->activeSelf()) << "every time it is switched on";
    engine::SceneObject* kept = engine::SceneObject::Create("Follow");
    kept->AddComponent<AndroidCNHide>();
    kept->SetActive(false);
    kept->SetActive(true);
    EXPECT_TRUE(kept->activeSelf());
}

TEST_F(PublisherButtons, KitPreferencesLiveUnderTheirOwnKeys) {
    engine::Prefs::SetInt("NotificationFlg", 7);
    // The default of -1 tells the two stores apart: a read that fell through to the game's key
    // would return 7.
    EXPECT_EQ(CryptoPrefs::GetInt("NotificationFlg", -1), -1);
    CryptoPrefs::SetInt("NotificationFlg", 1);
    EXPECT_EQ(CryptoPrefs::GetInt("NotificationFlg"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("NotificationFlg"), 7) << "the game's own key is untouched";
    EXPECT_EQ(engine::Prefs::GetInt("CryptoPrefs.NotificationFlg"), 1) << "stored as it is: no pretend cipher";
}
