#pragma once
#include <optional>
#include <string>

namespace OstraModules::Analytics {

enum class ProgressionStatus { Start, Complete };

/// Stand-in for the analytics service's client: progression events and design events with an
/// optional value, kept in the analytics store (channel "analytics") for a later upload.
class AnalyticsClient {
public:
    /// kind "progression", name "<status>:<first>:<second>" ("Start:0.1.0:00012"), no value.
    static void NewProgressionEvent(ProgressionStatus status, const std::string& first, const std::string& second);
    /// kind "design", the name as given; a value is written in plain digits (never the locale's).
    static void NewDesignEvent(const std::string& eventName, std::optional<float> value = std::nullopt);

    static const char* StatusName(ProgressionStatus status);
};

}  // namespace OstraModules::Analytics
