#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/publisher/AdPlaceholder.h"
#include "game/publisher/NimblyCommandHandler.h"
#include "tests/monetisation/AdsFixture.h"

using namespace kitrace;
using I = AdSettings::Interstitial;
using V = AdSettings::Video;

namespace {

class KitStandIn : public test::AdsFixture {
protected:
    // False lets a filled ad stay up as an AdPlaceholder over many frames; the headless test
    // switches to true and needs no step at all.
    KitStandIn() { UsePlaceholders(false); }
    // Statuses pile up in order of arrival across requests, so a test that asks again clears them
    // first.
    std::vector<std::string> interstitialStatuses, videoStatuses;
    void AskInterstitial() {
        NimblyAdManager::Instance()->ShowInterstitial(
            [this](NimblyIntersitialStatus s) { interstitialStatuses.push_back(StatusName(s)); }, "TorvikIV");
    }
    void AskVideo(const std::string& placement = "VIP") {
        NimblyAdManager::Instance()->ShowVideo([this](NimblyVideoStatus s) { videoStatuses.push_back(StatusName(s)); },
                                               NimblyVideoPlace(placement, placement, placement));
    }
    using Statuses = std::vector<std::string>;
};

}  // namespace

TEST_F(KitStandIn, TheAdsObjectOfTheRemoteConfigIsCheckedAndApplied) {
    struct Case { const char* text; bool ok; I interstitial; V video; const char* error; };
    // A key that is left out means "fill", as does a missing "ads" object. A wrong value, type or
    // key rejects the text, and the error names the JSON path at fault.
    const Case cases[] = {
        {R"({"ads": {"interstitial": "nonet", "video": "cancel"}})", true, I::NoNet, V::Cancel, ""},
        {R"({"ads": {"video": "noready"}})", true, I::Fill, V::NoReady, ""},
        {R"({"parameters": {}})", true, I::Fill, V::Fill, ""},
        {R"({"ads": {"interstitial": "sometimes"}})", false, I::Fill, V::Fill,
         "rc.json: at /ads/interstitial: expected \"fill\", \"fail\" or \"nonet\""},
        {R"({"ads": {"video": 3}})", false, I::Fill, V::Fill,
         "rc.json: at /ads/video: expected \"fill\", \"noready\", \"nonet\", \"cancel\" or \"fail\""},
        {R"({"ads": {"banner": "fill"}})", false, I::Fill, V::Fill, "rc.json: at /ads/banner: expected only \"interstitial\" and \"video\""},
        {R"({"ads": "fill"})", false, I::Fill, V::Fill, "rc.json: at /ads: expected an object with \"interstitial\" and \"video\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto s = RemoteConfig::Parse(c.text, "rc.json", error);
        // Has to be an ASSERT: s is dereferenced below and must hold a value by then.
        ASSERT_EQ(s.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(s->ads.interstitial, c.interstitial);
        EXPECT_EQ(s->ads.video, c.video);
        // Each accepted case replaces the settings as a whole: after "noready" in the second case,
        // the third has no "ads" object and brings the video back to Fill.
        RemoteConfig::Set(*s);
        EXPECT_EQ(RemoteConfig::Ads().video, c.video) << "applies at once, without waiting for the remote answer";
    }
}

TEST_F(KitStandIn, HeadlessEveryConfigurationAnswersInTheSameFrame) {
    UsePlaceholders(true);
    struct Case { I interstitial; V video; Statuses interstitialWant; Statuses videoWant; };
    const Case cases[] = {
        {I::Fill, V::Fill, {"SHOW", "CLOSE"}, {"SHOW", "SUCCESS", "CLOSE"}},
        {I::Fail, V::Cancel, {"FAIL"}, {"SHOW", "CANCEL"}},
        {I::NoNet, V::NoReady, {"FAIL"}, {"NOREADY"}},
        {I::Fill, V::NoNet, {"SHOW", "CLOSE"}, {"NONET"}},
        {I::Fill, V::Fail, {"SHOW", "CLOSE"}, {"FAIL"}},
    };
    // An answer without an ad on screen is a single status with no SHOW before it; a cancelled
    // video ends on CANCEL and gets no CLOSE.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdSettings::Name(c.interstitial)) + "/" + AdSettings::Name(c.video));
        Ads(c.interstitial, c.video);
        interstitialStatuses.clear();
        videoStatuses.clear();
        AskInterstitial();
        AskVideo();
        EXPECT_EQ(interstitialStatuses, c.interstitialWant);
        EXPECT_EQ(videoStatuses, c.videoWant);
        EXPECT_EQ(PlaceholderAds::Showing(), nullptr);
        for (const auto& s : c.videoWant) EXPECT_TRUE(log.Has("ad result kind=video placement=VIP status=" + s)) << s;
    }
    // One request line per case is expected, five cases in all, whether the answer was an ad or a
    // refusal.
    EXPECT_EQ(Count("ad request kind=interstitial placement=TorvikIV"), 5);
    EXPECT_EQ(Count("ad request kind=video placement=VIP"), 5);
}

TEST_F(KitStandIn, TheTestAdCountsDownThreeSecondsAndOutlivesASceneLoad) {
    AskInterstitial();
    EXPECT_EQ(interstitialStatuses, Statuses{"SHOW"});
    AdPlaceholder* ad = PlaceholderAds::Showing();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->sceneObject()->dontDestroyOnLoad());
    EXPECT_EQ(ad->countdownText->text, "Closes in 3");
    EXPECT_EQ(ad->placementText->text, "placement TorvikIV");
    // The ad pointer is used again below, so the placeholder has to survive this call.
    engine().DestroySceneObjects();  // what a scene load does to everything not kept
    engine().Step(60);
    EXPECT_EQ(ad->countdownText->text, "Closes in 2");
    // 60 + 119 = 179 frames, one short of three seconds: the text still says 1 and no CLOSE has
    // come. The next single step makes 180 and ends the ad.
    engine().Step(119);
    EXPECT_EQ(ad->countdownText->text, "Closes in 1");
    EXPECT_EQ(interstitialStatuses, Statuses{"SHOW"});
    engine().Step();
    EXPECT_EQ(interstitialStatuses, (Statuses{"SHOW", "CLOSE"}));
    EXPECT_EQ(PlaceholderAds::Showing(), nullptr);
}

TEST_F(KitStandIn, TheTestVideoPaysWhenItRunsOutAndCancelsWhenClosedEarly) {
    AskVideo();
    AdPlaceholder* video = PlaceholderAds::Showing();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->countdownText->text, "Reward in 5");
    // 299 of the 300 frames of a five-second video: the reward must not be paid yet.
    engine().Step(5 * 60 - 1);
    EXPECT_EQ(videoStatuses, Statuses{"SHOW"});
    engine().Step();
    EXPECT_EQ(videoStatuses, (Statuses{"SHOW", "SUCCESS", "CLOSE"}));

    videoStatuses.clear();
    AskVideo();
    engine().Step(2 * 60);
    ASSERT_NE(PlaceholderAds::Showing(), nullptr);
    EXPECT_TRUE(PlaceholderAds::Showing()->closeButton->IsInteractable());
    EXPECT_EQ(PlaceholderAds::Showing()->countdownText->text, "Reward in 3");
    PlaceholderAds::Showing()->closeButton->Press();
    // Runs well past the 180 frames that were left, so a late SUCCESS or a second ending would
    // show up in the list.
    engine().Step(5 * 60);
    EXPECT_EQ(videoStatuses, (Statuses{"SHOW", "CANCEL"}));

    // A configured cancel watches for a moment, then leaves.
    Ads(I::Fill, V::Cancel);
    videoStatuses.clear();
    AskVideo();
    // The configured cancel is still on screen after 60 frames and has ended by frame 90, with no
    // button pressed.
    engine().Step(60);
    EXPECT_NE(PlaceholderAds::Showing(), nullptr);
    engine().Step(30);
    EXPECT_EQ(videoStatuses, (Statuses{"SHOW", "CANCEL"}));
}

TEST_F(KitStandIn, ThePlaceholderTakenAwayStillEndsItsRequestOnce) {
    AskInterstitial();
    AdPlaceholder* ad = PlaceholderAds::Showing();
    ASSERT_NE(ad, nullptr);
    engine::Destroy(ad->sceneObject());
    // Four seconds outlast the three-second countdown, so a second CLOSE from the destroyed
    // placeholder would be caught here.
    engine().Step(4 * 60);
    EXPECT_EQ(interstitialStatuses, (Statuses{"SHOW", "CLOSE"}));
}

TEST_F(KitStandIn, TheConsoleSetsTheAnswersAndAsksForTestAds) {
    EXPECT_EQ(NimblyCommandHandler::SetVideoAds("nonet"), "interstitial=fill video=nonet");
    EXPECT_EQ(RemoteConfig::Ads().video, V::NoNet);
    // A refused word changes nothing: the interstitial setting stays at fill, which the test
    // interstitial below relies on to appear.
    EXPECT_EQ(NimblyCommandHandler::SetInterstitialAds("later"),
              "SetInterstitialAds: \"later\" is not one of \"fill\", \"fail\" or \"nonet\"");
    EXPECT_EQ(RemoteConfig::Ads().interstitial, I::Fill);
    NimblyCommandHandler::ShowTestInterstitial();
    EXPECT_NE(PlaceholderAds::Showing(), nullptr);
    EXPECT_TRUE(log.Has("ad request kind=interstitial placement=DEBUG"));
    NimblyCommandHandler::ShowTestVideo();
    // The video answers NONET, set at the top, while the test interstitial is still on screen.
    EXPECT_TRUE(log.Has("ad result kind=video placement=DEBUG status=NONET"));
}
