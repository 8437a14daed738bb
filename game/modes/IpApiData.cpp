/*
 * Turns the service's JSON text into an IpApiData, checking each field's type before reading it so
 * that one bad field does not lose the other.
 */
#include "game/modes/IpApiData.h"

#include <nlohmann/json.hpp>

namespace kitrace {

std::optional<IpApiData> IpApiData::CreateFromJSON(const std::string& jsonString) {
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const nlohmann::json j = nlohmann::json::parse(jsonString, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    IpApiData data;
    if (auto it = j.find("city"); it != j.end() && it->is_string()) data.city = it->get<std::string>();
    if (auto it = j.find("country_name"); it != j.end() && it->is_string()) data.country_name = it->get<std::string>();
    return data;
}

}  // namespace kitrace
