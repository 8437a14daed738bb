#pragma once
#include <optional>
#include <string>

namespace OstraModules::Analytics {

/// One event as the store keeps it and an upload would send it: a row of analytics.db's
/// `events` table.
struct AnalyticsEvent {
    long long id = 0;                  ///< row id, in the order sent; 0 until stored
    std::string time;                  ///< UTC with milliseconds, "2026-12-25T15:06:25.123Z"; stamped when sent
    std::string channel;               ///< "analytics" (the analytics service) or "kit" (the publisher's channel)
    std::string kind;                  ///< "progression", "design", "attribution"
    std::string name;
    std::optional<std::string> value;  ///< absent: SQL NULL, JSON null

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace OstraModules::Analytics
