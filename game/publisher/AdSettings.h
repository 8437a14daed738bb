#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kitrace {

/// What the kit stand-in answers to ad requests, from the "ads" object of the remote config
/// file and from the debug console:
///     "ads": { "interstitial": "fill" | "fail" | "nonet", "video": "fill" | "noready" | "nonet" | "cancel" | "fail" }
/// "fill" shows the placeholder ad; the others end the request the way a phone would without an
/// ad to show. Missing members stay "fill".
struct AdSettings {
    enum class Interstitial { Fill, Fail, NoNet };
    enum class Video { Fill, NoReady, NoNet, Cancel, Fail };

    Interstitial interstitial = Interstitial::Fill;
    Video video = Video::Fill;

    /// Reads the "ads" object; on a problem returns none with a message naming source, the
    /// place inside it and what was expected.
    static std::optional<AdSettings> Parse(const nlohmann::json& ads, const std::string& source,
                                           const std::string& path, std::string& error);
    static std::optional<Interstitial> InterstitialFrom(const std::string& name);
    static std::optional<Video> VideoFrom(const std::string& name);
    static const char* Name(Interstitial value);
    static const char* Name(Video value);
    static constexpr const char* kInterstitialNames = "\"fill\", \"fail\" or \"nonet\"";
    static constexpr const char* kVideoNames = "\"fill\", \"noready\", \"nonet\", \"cancel\" or \"fail\"";
};

}  // namespace kitrace
