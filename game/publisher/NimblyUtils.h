#pragma once
#include <string>

#include "game/publisher/NimblyOnlineParam.h"

namespace kitrace {

/// The publisher kit's helpers the game calls. Remote parameters come from RemoteConfig. Pages
/// never leave the machine: each opens as a stand-in popup naming its address (WebPageView),
/// with a log line "open url <address>".
class NimblyUtils {
public:
    /// The remote value of the parameter, or its DefaultValue until the remote values arrived
    /// (and for a key they do not hold). Cheap enough to poll every frame.
    static std::string OnlineParametersStringByNimblySDK(const NimblyOnlineParam& param);
    /// True exactly for "on".
    static bool On(const NimblyOnlineParam& param);
    static bool On(const std::string& value);

    static constexpr const char* kReviewUrl = "https://store.example.com/apps/kitrace/review";
    static constexpr const char* kPrivacyUrl = "https://www.example.com/kitrace/privacy";
    static constexpr const char* kFollowUrl = "https://www.example.com/kitrace/follow";

    /// One attribution event per won normal level: a log line and a stored event.
    static void GameFinishAttributionEvent();
    /// The store's page for rating the game.
    static void OpenReviewURL();
    /// Notes that the rating prompt was shown: counted in the kit's own preferences.
    static void AddReviewLog();
    static int ReviewLogCount();
    static void OpenPrivacyURL();
    /// Opens an address the kit knows (never one from outside input).
    static void OpenURL(const std::string& url);
};

}  // namespace kitrace
