/*
 * Holds the program's one set of remote settings and answers lookups once a configured delay has
 * passed. SetFile reads a file and hands its text to Parse, and only a fully accepted result
 * reaches Set, which replaces the ad settings and restarts the wait. RemoteValue starts the clock
 * on its first call, while Ads answers without waiting.
 */
#include "game/publisher/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace kitrace {

namespace {

struct State {
    std::optional<RemoteConfig::Settings> settings;  ///< none: no file, the kit never answers
    std::optional<double> fetchStartedAt;            ///< game time of the first request
    // Kept apart from settings so that Ads and SetAds work when no settings are present.
    AdSettings ads;                                  ///< with or without a file
};

State& Current() {
    // Built on the first call, so it does not depend on the initialization order of other source
    // files.
    static State s;
    return s;
}

std::string Where(const std::string& source, const std::string& path, const std::string& expected) {
    return source + ": at " + path + ": expected " + expected;
}

}  // namespace

std::optional<RemoteConfig::Settings> RemoteConfig::Parse(const std::string& text, const std::string& source,
                                                          std::string& error) {
    // With exceptions switched off, malformed text gives a discarded value, which the next check
    // turns into an error message.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = Where(source, "/", "an object with \"parameters\", \"answerAfterSeconds\" and \"ads\"");
        return std::nullopt;
    }
    Settings s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string path = "/" + it.key();
        if (it.key() == "parameters") {
            if (!it->is_object()) {
                error = Where(source, path, "an object of parameter names and string values");
                return std::nullopt;
            }
            for (auto p = it->begin(); p != it->end(); ++p) {
                if (!p->is_string()) {
                    // A plain true for "HasDelayedAds" is reported at /parameters/HasDelayedAds.
                    // The first bad value ends the parse, and the values gathered so far are
                    // dropped.
                    error = Where(source, path + "/" + p.key(), "a string value such as \"on\" or \"off\"");
                    return std::nullopt;
                }
                s.parameters[p.key()] = p->get<std::string>();
            }
        } else if (it.key() == "answerAfterSeconds") {
            if (!it->is_number() || it->get<double>() < 0.0) {
                error = Where(source, path, "a number of seconds, 0 or more");
                return std::nullopt;
            }
            s.answerAfterSeconds = it->get<double>();
        } else if (it.key() == "ads") {
            std::optional<AdSettings> ads = AdSettings::Parse(*it, source, path, error);
            if (!ads) return std::nullopt;
            s.ads = *ads;
        } else {
            // Unknown keys are refused, not skipped, so a misspelled "parameter" shows up as an
            // error.
            error = Where(source, path, "only \"parameters\", \"answerAfterSeconds\" and \"ads\"");
            return std::nullopt;
        }
    }
    return s;
}

bool RemoteConfig::SetFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the remote config file " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<Settings> s = Parse(text.str(), path, error);
    if (!s) return false;
    Set(std::move(*s));
    return true;
}

void RemoteConfig::Set(Settings settings) {
    // Copied before the move on the next line, while settings still holds its values.
    Current().ads = settings.ads;
    Current().settings = std::move(settings);
    // Forgetting the start time makes the next RemoteValue call begin a new wait for these
    // settings.
    Current().fetchStartedAt.reset();
}

void RemoteConfig::Reset() { Current() = State{}; }

std::optional<std::string> RemoteConfig::RemoteValue(const std::string& key, double now) {
    State& s = Current();
    if (!s.fetchStartedAt) s.fetchStartedAt = now;
    // With a delay of 1.2 and a first request at 10.0, a call at 11.0 gets nothing and one at 11.5
    // gets the value. With a delay of 0 the first call is already answered.
    if (!s.settings || now - *s.fetchStartedAt < s.settings->answerAfterSeconds) return std::nullopt;
    const auto it = s.settings->parameters.find(key);
    if (it == s.settings->parameters.end()) return std::nullopt;
    return it->second;
}

AdSettings RemoteConfig::Ads() { return Current().ads; }

void RemoteConfig::SetAds(AdSettings ads) { Current().ads = ads; }

}  // namespace kitrace
