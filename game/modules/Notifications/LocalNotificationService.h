#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace OstraModules::Notifications {

/// A channel notifications are shown on.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  ///< 0 (none) to 4 (high)
};

/// One scheduled local notification.
struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::time_t fireTime = 0;  ///< seconds since the epoch
};

/// Our stand-in for the phone's local-notification service: a desktop shows no reminders, so
/// the channels and the schedule are kept in the preferences store, where support staff and
/// the debug console ("ListNotifications") can read what a phone would show.
class LocalNotificationService {
public:
    static constexpr const char* kChannelsKey = "LocalNotifications.channels";
    static constexpr const char* kScheduleKey = "LocalNotifications.schedule";

    static void RegisterChannel(const NotificationChannel& channel);  ///< replaces one of the same id
    static std::vector<NotificationChannel> Channels();
    static void Schedule(const ScheduledNotification& notification);
    /// In the order scheduled; a damaged stored schedule reads as empty, with one log line.
    static std::vector<ScheduledNotification> Scheduled();
    /// Removes every scheduled and shown notification of the game.
    static void CancelAll();
    /// One line per notification: local fire time with its UTC offset, channel, title, text.
    static std::string Describe();
    /// "2027-03-28T12:00:00+0200": a fire time in local time.
    static std::string LocalTimeText(std::time_t t);
};

}  // namespace OstraModules::Notifications
