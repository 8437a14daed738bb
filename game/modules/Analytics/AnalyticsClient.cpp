/*
 * Packs progression and design events into the common event record and passes them to
 * AnalyticsStore::Send. The id stays 0 and the time empty, since the table assigns the first and
 * Send stamps the second.
 */
#include "game/modules/Analytics/AnalyticsClient.h"

#include <fmt/format.h>

#include "game/modules/Analytics/AnalyticsStore.h"

namespace OstraModules::Analytics {

const char* AnalyticsClient::StatusName(ProgressionStatus status) { return status == ProgressionStatus::Start ? "Start" : "Complete"; }

void AnalyticsClient::NewProgressionEvent(ProgressionStatus status, const std::string& first, const std::string& second) {
    AnalyticsStore::Send({0, "", "analytics", "progression", fmt::format("{}:{}:{}", StatusName(status), first, second), std::nullopt});
}

void AnalyticsClient::NewDesignEvent(const std::string& eventName, std::optional<float> value) {
    // Stays empty without a value, which keeps "no value" apart from a value of 0.
    std::optional<std::string> text;
    // fmt writes numbers the same under every locale (no "1.234,5").
    if (value) text = fmt::format("{}", *value);
    AnalyticsStore::Send({0, "", "analytics", "design", eventName, text});
}

}  // namespace OstraModules::Analytics
