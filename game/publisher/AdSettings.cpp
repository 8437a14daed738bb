/*
 * Converts the ad answers between their lower-case names and enum values, and reads a pair of them
 * from a JSON object. Parse hands each member to InterstitialFrom or VideoFrom and stops at the
 * first problem, so the caller gets either complete settings or none with the error text filled
 * in. Names match exactly, including case.
 */
#include "game/publisher/AdSettings.h"

namespace kitrace {

std::optional<AdSettings::Interstitial> AdSettings::InterstitialFrom(const std::string& name) {
    if (name == "fill") return Interstitial::Fill;
    if (name == "fail") return Interstitial::Fail;
    if (name == "nonet") return Interstitial::NoNet;
    return std::nullopt;
}

std::optional<AdSettings::Video> AdSettings::VideoFrom(const std::string& name) {
    if (name == "fill") return Video::Fill;
    if (name == "noready") return Video::NoReady;
    if (name == "nonet") return Video::NoNet;
    if (name == "cancel") return Video::Cancel;
    if (name == "fail") return Video::Fail;
    return std::nullopt;
}

const char* AdSettings::Name(Interstitial value) {
    switch (value) {
        case Interstitial::Fill: return "fill";
        case Interstitial::Fail: return "fail";
        case Interstitial::NoNet: return "nonet";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "fill";
}

const char* AdSettings::Name(Video value) {
    switch (value) {
        case Video::Fill: return "fill";
        case Video::NoReady: return "noready";
        case Video::NoNet: return "nonet";
        case Video::Cancel: return "cancel";
        case Video::Fail: return "fail";
    }
    return "fill";
}

std::optional<AdSettings> AdSettings::Parse(const nlohmann::json& ads, const std::string& source, const std::string& path,
                                            std::string& error) {
    // With source "cfg.json" and place "/ads/video" the message starts "cfg.json: at /ads/video:
    // expected".
    const auto where = [&](const std::string& at, const std::string& expected) {
        return source + ": at " + at + ": expected " + expected;
    };
    if (!ads.is_object()) {
        error = where(path, "an object with \"interstitial\" and \"video\"");
        return std::nullopt;
    }
    // Both members start as Fill, so an empty object parses successfully.
    AdSettings s;
    for (auto it = ads.begin(); it != ads.end(); ++it) {
        const std::string at = path + "/" + it.key();
        if (it.key() == "interstitial") {
            // The type is tested first because get<std::string>() throws on other JSON types; a
            // number therefore gives the same error as an unknown name.
            const auto v = it->is_string() ? InterstitialFrom(it->get<std::string>()) : std::nullopt;
            if (!v) {
                error = where(at, kInterstitialNames);
                return std::nullopt;
            }
            s.interstitial = *v;
        } else if (it.key() == "video") {
            const auto v = it->is_string() ? VideoFrom(it->get<std::string>()) : std::nullopt;
            if (!v) {
                error = where(at, kVideoNames);
                return std::nullopt;
            }
            s.video = *v;
        } else {
            // An unknown key fails the whole parse, so a misspelt member is reported instead of
            // silently leaving the default.
            error = where(at, "only \"interstitial\" and \"video\"");
            return std::nullopt;
        }
    }
    return s;
}

}  // namespace kitrace
