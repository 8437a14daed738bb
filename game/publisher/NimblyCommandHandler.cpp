/*
 * Binds the debug console commands to static functions that change the ad answers, request test
 * ads and open the kit's pages. The two Set commands look the name up through AdSettings, store
 * the result in RemoteConfig and answer with the text of ShowAdSettings, so the console shows what
 * is now in force.
 */
#include "game/publisher/NimblyCommandHandler.h"

#include "game/modules/CommandHandler/CommandBinder.h"
#include "game/publisher/FollowUsView.h"
#include "game/publisher/NimblyAdManager.h"
#include "game/publisher/NimblyUtils.h"
#include "game/publisher/RemoteConfig.h"

namespace kitrace {

using OstraModules::CommandHandler::CommandBinder;

std::vector<engine::ConsoleCommand> NimblyCommandHandler::Commands() {
    return {CommandBinder::Bind("SetInterstitialAds", {"fill"}, &SetInterstitialAds),
            CommandBinder::Bind("SetVideoAds", {"fill"}, &SetVideoAds),
            CommandBinder::Bind("ShowAdSettings", {}, &ShowAdSettings),
            CommandBinder::Bind("ShowTestInterstitial", {}, &ShowTestInterstitial),
            CommandBinder::Bind("ShowTestVideo", {}, &ShowTestVideo),
            CommandBinder::Bind("ShowFollowUs", {}, &ShowFollowUs),
            CommandBinder::Bind("OpenReviewPage", {}, &OpenReviewPage)};
}

std::string NimblyCommandHandler::SetInterstitialAds(std::string fill) {
    const auto value = AdSettings::InterstitialFrom(fill);
    // An unknown name changes nothing and the reply lists the accepted ones.
    if (!value) return "SetInterstitialAds: \"" + fill + "\" is not one of " + AdSettings::kInterstitialNames;
    // The current settings are read first so the video answer is carried over: from
    // "interstitial=fill video=cancel", the argument "fail" leads to "interstitial=fail
    // video=cancel".
    AdSettings ads = RemoteConfig::Ads();
    ads.interstitial = *value;
    RemoteConfig::SetAds(ads);
    return ShowAdSettings();
}

std::string NimblyCommandHandler::SetVideoAds(std::string fill) {
    const auto value = AdSettings::VideoFrom(fill);
    if (!value) return "SetVideoAds: \"" + fill + "\" is not one of " + AdSettings::kVideoNames;
    AdSettings ads = RemoteConfig::Ads();
    ads.video = *value;
    RemoteConfig::SetAds(ads);
    return ShowAdSettings();
}

std::string NimblyCommandHandler::ShowAdSettings() {
    const AdSettings ads = RemoteConfig::Ads();
    // The leading std::string makes each + a string concatenation; two plain char pointers cannot
    // be added.
    return std::string("interstitial=") + AdSettings::Name(ads.interstitial) + " video=" + AdSettings::Name(ads.video);
}

// The results of these two only go to the log: no game code waits on them.
void NimblyCommandHandler::ShowTestInterstitial() { NimblyAdManager::Instance()->ShowInterstitial(nullptr, kTestPlacement); }

void NimblyCommandHandler::ShowTestVideo() {
    // All three arguments are the same, so the logged placement is "DEBUG" whichever of them
    // becomes ShowPlace.
    NimblyAdManager::Instance()->ShowVideo(nullptr, NimblyVideoPlace(kTestPlacement, kTestPlacement, kTestPlacement));
}

// Running this while the popup is open does not open a second one, and a failed load shows only in
// the log.
void NimblyCommandHandler::ShowFollowUs() { FollowUsView::Show(); }

void NimblyCommandHandler::OpenReviewPage() { NimblyUtils::OpenReviewURL(); }

}  // namespace kitrace
