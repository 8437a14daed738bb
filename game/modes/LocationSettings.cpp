/*
 * Keeps one set of location settings for the whole program and fills it from a JSON file. SetFile
 * reads the text, Parse checks it into a fresh object, and Set stores the result and passes its
 * device part to the location service. Nothing is stored until the whole file has passed, so a bad
 * key cannot leave a mix of old and new values.
 */
#include "game/modes/LocationSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/Url.h"

namespace kitrace {

namespace {

// Built on first use. Current hands out a reference to this same object, so a reference kept
// across Set or Reset shows the new values; copy it to keep a stable view.
LocationSettings& Stored() {
    static LocationSettings s;
    return s;
}

// For example, source "loc.json" and key "latitude" give "loc.json: at /latitude: expected degrees
// from -90 to 90".
std::string Where(const std::string& source, const std::string& key, const std::string& expected) {
    return source + ": at /" + key + ": expected " + expected;
}

}  // namespace

std::optional<LocationSettings> LocationSettings::Parse(const std::string& text, const std::string& source,
                                                        std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = source + ": not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = source + ": at /: expected an object of location settings";
        return std::nullopt;
    }
    LocationSettings s;
    // A file describes a working device unless it says otherwise: even an empty object grants the
    // permission and switches location on.
    s.device.permissionGranted = true;
    s.device.enabledByUser = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "source") {
            if (!it->is_string() || (*it != "ip" && *it != "gps")) {
                error = Where(source, key, "\"ip\" or \"gps\"");
                return std::nullopt;
            }
            s.useGeoLocation = *it == "gps";
        } else if (key == "permission" || key == "enabled") {
            if (!it->is_boolean()) {
                error = Where(source, key, "true or false");
                return std::nullopt;
            }
            (key == "permission" ? s.device.permissionGranted : s.device.enabledByUser) = it->get<bool>();
        } else if (key == "latitude" || key == "longitude") {
            const double limit = key == "latitude" ? 90.0 : 180.0;
            // Both ends are allowed: latitude 90 passes and 90.5 is refused. The type test comes
            // first because get<double> throws on a value that is not a number.
            if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > limit) {
                error = Where(source, key, "degrees from " + std::to_string(static_cast<int>(-limit)) + " to " +
                                               std::to_string(static_cast<int>(limit)));
                return std::nullopt;
            }
            (key == "latitude" ? s.device.latitude : s.device.longitude) = it->get<double>();
        } else if (key == "ipEchoUrl") {
            std::string why;
            // When the value is not a string the address check is skipped, why stays empty and the
            // message ends after the expected form.
            if (!it->is_string() || !engine::Url::IsAllowed(it->get<std::string>(), why)) {
                error = Where(source, key, "an https address (plain http only to this machine)" + (why.empty() ? "" : ": " + why));
                return std::nullopt;
            }
            s.ipEchoUrl = it->get<std::string>();
        } else if (key == "ipGeoBase" || key == "geocodeBase") {
            std::string why;
            // The base that BaseAddress returns is what gets stored, not the text as written in
            // the file.
            std::optional<std::string> base;
            if (it->is_string()) base = engine::Url::BaseAddress(it->get<std::string>(), why);
            if (!base) {
                error = Where(source, key, "scheme, host and port such as \"https://host:443\"" + (why.empty() ? "" : ": " + why));
                return std::nullopt;
            }
            (key == "ipGeoBase" ? s.ipGeoBase : s.geocodeBase) = *base;
        } else {
            // An unknown key is an error, so a misspelt one is reported rather than silently
            // ignored.
            error = Where(source, key, "one of source, permission, enabled, latitude, longitude, ipEchoUrl, ipGeoBase, geocodeBase");
            return std::nullopt;
        }
    }
    return s;
}

bool LocationSettings::SetFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = Parse(text.str(), path, error);
    if (!parsed) return false;
    Set(*parsed);
    return true;
}

const LocationSettings& LocationSettings::Current() { return Stored(); }

// Change settings through here: writing to the stored object alone would leave the location
// service answering with the old device.
void LocationSettings::Set(const LocationSettings& settings) {
    Stored() = settings;
    engine::LocationService::SetDevice(settings.device);
}

void LocationSettings::Reset() {
    Stored() = LocationSettings{};
    engine::LocationService::Reset();
}

}  // namespace kitrace
