#pragma once
#include <optional>
#include <string>

namespace kitrace {

/// The game's calls into the analytics service: progression events and design events with
/// colon-separated names.
class EventLogger {
public:
    /// Design event (the game never passes a value) and a log line naming it.
    static void logCustomEvent(const std::string& eventName, std::optional<float> eventValue = std::nullopt);
    /// Progression Start: first level the application's version, second the level as "00000".
    static void LogLevelStarted(int levelNumber);
    /// The kit's attribution event, then progression Complete with the same two levels.
    static void LogLevelCompleted(int levelNumber);

    /// n with at least `width` digits, filled with leading zeros: Digits(12, 5) is "00012".
    /// Plain ASCII digits whatever the locale (no grouping, no local digits).
    static std::string Digits(int n, int width);
};

}  // namespace kitrace
