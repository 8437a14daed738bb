#pragma once
#include <optional>
#include <string>

#include "engine/platform/LocationService.h"

namespace kitrace {

/// How the location lookup is done and what the stand-in device answers; a file support staff
/// and tests can write, chosen with --location-config FILE. Every key is optional:
///
///     { "source": "ip" | "gps", "permission": true, "enabled": true,
///       "latitude": 48.85, "longitude": 2.35,
///       "ipEchoUrl": "https://...", "ipGeoBase": "https://host:port", "geocodeBase": "https://host" }
///
/// ipEchoUrl is the whole address of the IP echo; the two bases are scheme, host and port, the
/// services' paths go after them. Plain http is accepted for loopback hosts only.
struct LocationSettings {
    std::optional<bool> useGeoLocation;  ///< "source"; none: the game's own choice
    std::string ipEchoUrl = "https://api.ipify.org";
    std::string ipGeoBase = "https://ipapi.co";
    std::string geocodeBase = "https://maps.googleapis.com";
    engine::LocationService::Device device;  ///< permission, switch and position of the stand-in

    /// Reads and checks the file; on a problem returns false with a message naming the file,
    /// the key and what was expected, and keeps the settings as they were.
    static bool SetFile(const std::string& path, std::string& error);
    static std::optional<LocationSettings> Parse(const std::string& text, const std::string& source, std::string& error);
    static const LocationSettings& Current();
    /// Makes these the settings and hands the device part to the location service.
    static void Set(const LocationSettings& settings);
    static void Reset();
};

}  // namespace kitrace
