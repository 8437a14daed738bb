#pragma once
#include <optional>
#include <string>

namespace kitrace {

/// Where the user is, as far as the location lookup could tell.
struct UserLocation {
    std::optional<std::string> city;
    std::optional<std::string> country;

    static constexpr std::size_t kMaxNameCharacters = 40;
    /// A city or country name from the web made safe for a rich-text label: no markup or
    /// control characters, no broken UTF-8, spaces trimmed and runs of them joined, at most
    /// kMaxNameCharacters characters. Empty when nothing is left.
    static std::string CleanPlaceName(const std::string& name);
};

}  // namespace kitrace
