#pragma once
#include "game/publisher/NimblyAdManager.h"

namespace kitrace {

class AdPlaceholder;

/// The kit stand-in's ads: answers as RemoteConfig::Ads() says. "fill" opens a full-screen
/// placeholder (interstitial: SHOW, then CLOSE when it ends; video: SHOW, then SUCCESS and CLOSE
/// when its countdown runs out, CANCEL when closed early); the other settings end the request
/// at once with FAIL, NONET, NOREADY or (after a short look at the video) CANCEL. With
/// resolveAtOnce (headless runs) nothing opens and every request ends in its own frame.
class PlaceholderAds : public NimblyAdManager::AdBackend {
public:
    static inline bool resolveAtOnce = false;
    static constexpr const char* kInterstitialScreen = "screens/Nimbly/InterstitialAd";
    static constexpr const char* kVideoScreen = "screens/Nimbly/VideoAd";
    static constexpr float kCancelAfterSeconds = 1.5f;  ///< how long a configured cancel watches

    void Interstitial(const std::string& placement, NimblyAdManager::InterstitialCallback report) override;
    void Video(const std::string& placement, NimblyAdManager::VideoCallback report) override;

    /// The placeholder on screen, if any (for tests and the console).
    static AdPlaceholder* Showing();

private:
    static AdPlaceholder* Open(const char* screen);
};

}  // namespace kitrace
