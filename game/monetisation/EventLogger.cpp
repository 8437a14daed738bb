/*
 * Formats the game's progression and design events and hands them to AnalyticsClient, with a log
 * line before each. Levels are padded to five digits, so their names sort as text in level order.
 */
#include "game/monetisation/EventLogger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/common/GameVersion.h"
#include "game/modules/Analytics/AnalyticsClient.h"
#include "game/publisher/NimblyUtils.h"

namespace kitrace {

using OstraModules::Analytics::AnalyticsClient;
using OstraModules::Analytics::ProgressionStatus;

// The width is a minimum: Digits(123456, 5) keeps all six digits. A minus sign counts towards it,
// so Digits(-3, 5) is "-0003". A negative width makes fmt throw.
std::string EventLogger::Digits(int n, int width) {
    // fmt ignores the locale unless asked ("L"); std::ostream would take the global one's grouping.
    return fmt::format("{:0{}d}", n, width);
}

void EventLogger::logCustomEvent(const std::string& eventName, std::optional<float> eventValue) {
    // An absent value is passed on as an empty optional, which keeps it distinct from a real 0.
    if (eventValue) engine::Log::Info("EventLogger.logCustomEvent: {} value={}", eventName, *eventValue);
    else engine::Log::Info("EventLogger.logCustomEvent: {}", eventName);
    AnalyticsClient::NewDesignEvent(eventName, eventValue);
}

void EventLogger::LogLevelStarted(int levelNumber) {
    engine::Log::Info("EventLogger.LogLevelStarted: {}", levelNumber);
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, ApplicationVersion(), Digits(levelNumber, 5));
}

void EventLogger::LogLevelCompleted(int levelNumber) {
    NimblyUtils::GameFinishAttributionEvent();
    engine::Log::Info("EventLogger.LogLevelCompleted: {}", levelNumber);
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, ApplicationVersion(), Digits(levelNumber, 5));
}

}  // namespace kitrace
