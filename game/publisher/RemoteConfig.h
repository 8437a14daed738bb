#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/publisher/AdSettings.h"

namespace kitrace {

/// Where the publisher kit stand-in gets its remote parameters: a settings file a player or
/// tester can edit, chosen with --remote-config FILE.
///
///     { "parameters": { "HasDelayedAds": "on", "AllowInPlayAds": "off", "UseSimpleUi": "off" },
///       "answerAfterSeconds": 1.2, "ads": { "interstitial": "fill", "video": "nonet" } }
///
/// The values "arrive" answerAfterSeconds of game time (default 0) after the kit is first
/// asked; until then, and for every key the file does not list, the kit answers a parameter's
/// default. With no file the kit never answers, like a device without network. "ads" (see
/// AdSettings) applies at once: it is how the stand-in behaves, not a remote value.
class RemoteConfig {
public:
    struct Settings {
        std::map<std::string, std::string> parameters;
        double answerAfterSeconds = 0.0;
        AdSettings ads;
    };

    /// Reads and checks the file; on a problem returns false with a message naming the file,
    /// the place inside it and what was expected, and keeps the previous settings.
    static bool SetFile(const std::string& path, std::string& error);
    /// Parses settings text (the file's content); `source` names it in errors.
    static std::optional<Settings> Parse(const std::string& text, const std::string& source, std::string& error);
    static void Set(Settings settings);
    /// No file: the kit never answers.
    static void Reset();

    /// The remote value for key once the answer has arrived by game time `now`; none before that
    /// or for a key that is not listed. The first call starts the kit's fetch.
    static std::optional<std::string> RemoteValue(const std::string& key, double now);

    /// How the kit stand-in answers ad requests; the debug console changes it with SetAds.
    static AdSettings Ads();
    static void SetAds(AdSettings ads);
};

}  // namespace kitrace
