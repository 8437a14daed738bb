/*
 * Exercises the rare, message and review popups: how many copies exist, which callback runs and
 * how often, and what happens when closing and showing meet in one frame. A closed copy is
 * destroyed only as the engine steps, so the tests step before they count objects, and an old copy
 * can overlap a new one until then. The rare popup keeps its current copy and callback in static
 * members, which some tests read directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/publisher/CryptoPrefs.h"
#include "game/publisher/NimblyUtils.h"
#include "game/publisher/PopupView.h"
#include "game/publisher/WebPageView.h"
#include "game/screens/RarePopupView.h"
#include "game/screens/ReviewView.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;

namespace {

class KitPopups : public test::GameFixture {
protected:
    template <class T>
    std::size_t Live() {
        // Counts the copies at this moment. One that was closed in the current frame may still be
        // among them, so step the engine before expecting zero.
        return engine().FindObjectsOfType<T>(true).size();
    }
};

}  // namespace

// The second Show hands back the open copy and replaces its callback, so the first counter stays
// at 0. The callback is given up on the first press, which is why two presses raise the second
// counter only to 1.
TEST_F(KitPopups, TheRarePopupIsOneCopyAndOnlyTheLastCallbackRunsOnOK) {
    int first = 0, second = 0;
    RarePopupView* a = RarePopupView::Show([&] { ++first; });
    RarePopupView* b = RarePopupView::Show([&] { ++second; });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    engine().Step();
    EXPECT_EQ(Live<RarePopupView>(), 1u);
    engine::Button* ok = b->okButton.Get();  // a second tap in the same frame, before the copy is gone
    ok->Press();
    ok->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    engine().Step();
    EXPECT_EQ(Live<RarePopupView>(), 0u);
    EXPECT_FALSE(RarePopupView::instance);
}

// A callback left in the static member would outlive the popup, and this one refers to a local
// variable of the test.
TEST_F(KitPopups, ClosingTheRarePopupRunsNothingAndForgetsTheCallback) {
    int ran = 0;
    RarePopupView* popup = RarePopupView::Show([&] { ++ran; });
    engine().Step();
    popup->closeButton->Press();
    engine().Step();
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(RarePopupView::s_callback);
}

// Show must build a new copy here, because the old one is already on its way out. When the old
// copy is destroyed it may clear the static state only if that state is still its own; clearing it
// regardless would lose the fresh popup and its callback.
TEST_F(KitPopups, ARarePopupClosedAndShownAgainInOneFrameKeepsTheNewCallback) {
    int ran = 0;
    RarePopupView* old = RarePopupView::Show(nullptr);
    engine().Step();
    old->OnClose();
    RarePopupView* fresh = RarePopupView::Show([&] { ++ran; });
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    engine().Step();  // the old copy's destruction lands here
    EXPECT_EQ(RarePopupView::instance.Get(), fresh);
    fresh->okButton->Press();
    EXPECT_EQ(ran, 1);
}

TEST_F(KitPopups, TheMessagePopupClosedAndShownAgainInOneFrameKeepsTheNewOne) {
    int firstClosed = 0, secondClosed = 0;
    PopupView::Show([&] { ++firstClosed; }, false, "one", true);
    engine().Step();
    PopupView::Close();
    PopupView* second = PopupView::Show([&] { ++secondClosed; }, true, "two", false);
    engine().Step();
    EXPECT_EQ(PopupView::Current(), second);
    EXPECT_TRUE(second->closeButton->sceneObject()->activeSelf());
    EXPECT_TRUE(second->cancelButton->sceneObject()->activeSelf());
    second->cancelButton->Press();  // cancel closes without the callback
    EXPECT_EQ(firstClosed, 1);
    EXPECT_EQ(secondClosed, 0);
    // Already null with no step since the press, so the popup stops being current before the next
    // frame.
    EXPECT_EQ(PopupView::Current(), nullptr);
    // Showing over an open popup closes it first, with its callback.
    int third = 0, fourth = 0;
    PopupView::Show([&] { ++third; }, false, "three", true);
    PopupView::Show([&] { ++fourth; }, false, "four", true);
    EXPECT_EQ(third, 1);
    PopupView::Close();
    // Nothing is open any more, so this second Close has to do nothing and the counter stays at 1.
    PopupView::Close();
    EXPECT_EQ(fourth, 1);
}

// Both showings share one counter, so a total of 1 after two presses means that the replaced
// callback was dropped and the remaining one ran once. The log count follows the calls to Show,
// not the copies, and reaches 2.
TEST_F(KitPopups, TheReviewPopupKeepsOneCopyAndBothButtonsRunTheCallbackOnce) {
    int closed = 0;
    ReviewView::Show([&] { ++closed; });
    ReviewView* review = ReviewView::Show([&] { ++closed; });
    ASSERT_NE(review, nullptr);
    engine().Step();
    EXPECT_EQ(Live<ReviewView>(), 1u);
    EXPECT_EQ(NimblyUtils::ReviewLogCount(), 2) << "each showing is noted";
    EXPECT_TRUE(CryptoPrefs::HasKey("ReviewLogCount"));
    engine::Button* rate = review->reviewButton.Get();
    rate->Press();
    rate->Press();
    EXPECT_EQ(closed, 1);
    const int page = log.IndexOf(std::string("open url ") + NimblyUtils::kReviewUrl);
    EXPECT_GE(page, 0);
    ASSERT_NE(WebPageView::Current(), nullptr);
    engine().Step();
    EXPECT_EQ(Live<ReviewView>(), 0u);

    ReviewView* again = ReviewView::Show([&] { ++closed; });
    engine().Step();
    // Unlike the message popup's cancel button, this one does run the callback and takes the
    // shared counter from 1 to 2.
    again->cancelButton->Press();
    EXPECT_EQ(closed, 2);
}

TEST_F(KitPopups, TheOKCallbackMayOpenThePopupAgainWithANewOne) {
    // The running callback is replaced while it runs: it must have been taken out first.
    auto reopened = std::make_shared<int>(0);
    int second = 0;
    // The pointer is captured by value and so lives inside the lambda. Using it after the inner
    // Show touches storage that would be gone if storing the new callback had destroyed the
    // running one.
    RarePopupView* popup = RarePopupView::Show([reopened, &second] {
        RarePopupView::Show([&second] { ++second; });
        ++*reopened;  // still this callback's own state
    });
    engine().Step();
    popup->okButton->Press();
    EXPECT_EQ(*reopened, 1);
    engine().Step();
    // The popup opened from inside the callback has to survive the frame in which the first one
    // closes.
    ASSERT_TRUE(RarePopupView::instance);
    RarePopupView::instance->okButton->Press();
    EXPECT_EQ(second, 1);
}
