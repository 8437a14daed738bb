/*
 * Plays ad requests out as a series of status reports, with a placeholder screen for those that
 * are filled. Each request reads the current ad settings and reports a refusal at once. Otherwise
 * it either reports the whole sequence before returning, or opens a screen and leaves the closing
 * statuses to the callback given to Run. SHOW precedes the statuses that end a filled request, and
 * a screen that cannot be opened gives FAIL without SHOW.
 */
#include "game/publisher/PlaceholderAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/publisher/AdPlaceholder.h"
#include "game/publisher/RemoteConfig.h"

namespace kitrace {

AdPlaceholder* PlaceholderAds::Showing() { return engine::Engine::Current().FindObjectOfType<AdPlaceholder>(); }

AdPlaceholder* PlaceholderAds::Open(const char* screen) {
    engine::SceneObject* o = nullptr;
    try {
        o = engine::Instantiate(engine::TemplateRef{engine::Template::Load(screen)});
    } catch (const std::exception& e) {
        engine::Log::Error("PlaceholderAds: cannot open {}: {}", screen, e.what());
        return nullptr;
    }
    // An ad covers everything and outlives a scene load, as on a phone.
    engine::DontDestroyOnLoad(o);
    auto* ad = o->GetComponent<AdPlaceholder>();
    if (!ad) {
        engine::Log::Error("PlaceholderAds: {} has no AdPlaceholder on its root", screen);
        // The object was already set to outlive scene loads, so it is removed here instead of
        // being left behind. The return below then yields null, which both callers turn into FAIL.
        engine::Destroy(o);
    }
    return ad;
}

void PlaceholderAds::Interstitial(const std::string& placement, NimblyAdManager::InterstitialCallback report) {
    using S = NimblyIntersitialStatus;
    const AdSettings::Interstitial fill = RemoteConfig::Ads().interstitial;
    if (fill != AdSettings::Interstitial::Fill) {
        report(S::FAIL);
        return;
    }
    if (resolveAtOnce) {
        report(S::SHOW);
        report(S::CLOSE);
        return;
    }
    AdPlaceholder* ad = Open(kInterstitialScreen);
    if (!ad) {
        report(S::FAIL);
        return;
    }
    report(S::SHOW);
    // The lambda holds its own copy of report, since it can run after this function has returned.
    // The flag is ignored: an interstitial ends in CLOSE either way.
    ad->Run(placement, [report](bool) { report(S::CLOSE); });
}

void PlaceholderAds::Video(const std::string& placement, NimblyAdManager::VideoCallback report) {
    using S = NimblyVideoStatus;
    const AdSettings::Video fill = RemoteConfig::Ads().video;
    switch (fill) {
        case AdSettings::Video::NoNet: report(S::NONET); return;
        case AdSettings::Video::NoReady: report(S::NOREADY); return;
        case AdSettings::Video::Fail: report(S::FAIL); return;
        case AdSettings::Video::Fill:
        case AdSettings::Video::Cancel: break;
    }
    // Cancel takes the same path as Fill up to SHOW. On screen the two differ only in the last
    // argument to Run, 1.5 seconds against -1.
    const bool cancel = fill == AdSettings::Video::Cancel;
    if (resolveAtOnce) {
        report(S::SHOW);
        if (cancel) {
            report(S::CANCEL);
        } else {
            report(S::SUCCESS);
            report(S::CLOSE);
        }
        return;
    }
    AdPlaceholder* ad = Open(kVideoScreen);
    if (!ad) {
        report(S::FAIL);
        return;
    }
    report(S::SHOW);
    ad->Run(placement, [report](bool ranOut) {
        // An early end reports CANCEL alone, with no CLOSE after it; only a full run gives SUCCESS
        // and then CLOSE.
        if (!ranOut) {
            report(S::CANCEL);
            return;
        }
        report(S::SUCCESS);
        report(S::CLOSE);
    }, cancel ? kCancelAfterSeconds : -1.0f);
}

}  // namespace kitrace
