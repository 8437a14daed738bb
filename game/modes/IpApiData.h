#pragma once
#include <optional>
#include <string>

namespace kitrace {

/// The IP-geolocation service's answer, read by field name; other keys are ignored.
struct IpApiData {
    std::string city;
    std::string country_name;

    /// Nothing for text that is not a JSON object; a field that is missing or not a string
    /// reads as empty.
    static std::optional<IpApiData> CreateFromJSON(const std::string& jsonString);
};

}  // namespace kitrace
