/*
 * Keeps notification channels and a schedule as two JSON lists in the preferences store. Adding an
 * entry reads the whole list, changes it and stores it again; reading turns the entries back into
 * structs, with defaults for fields that are missing or of the wrong type. Describe builds its
 * report from the same stored schedule.
 */
#include "game/modules/Notifications/LocalNotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace OstraModules::Notifications {

namespace {

using Json = nlohmann::ordered_json;

// Text that does not parse and valid JSON that is no list, such as "{}", both end at the log line
// and give an empty list, so the next write replaces the damaged value.
Json Read(const char* key) {
    const std::string text = engine::Prefs::GetString(key, "[]");
    try {
        Json j = Json::parse(text);
        if (j.is_array()) return j;
    } catch (const Json::exception&) {
    }
    engine::Log::Error("LocalNotificationService: the stored {} is not a JSON list; read as empty", key);
    return Json::array();
}

std::string Field(const Json& j, const char* name) {
    const auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// The old entry is left out and the new one added at the end, so registering a known id also moves
// it to the last place.
void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    Json kept = Json::array();
    for (const Json& c : Read(kChannelsKey))
        if (Field(c, "id") != channel.id) kept.push_back(c);
    kept.push_back({{"id", channel.id}, {"name", channel.name}, {"description", channel.description}, {"importance", channel.importance}});
    engine::Prefs::SetString(kChannelsKey, kept.dump());
}

std::vector<NotificationChannel> LocalNotificationService::Channels() {
    std::vector<NotificationChannel> channels;
    for (const Json& c : Read(kChannelsKey)) {
        if (!c.is_object()) continue;
        const auto importance = c.find("importance");
        channels.push_back({Field(c, "id"), Field(c, "name"), Field(c, "description"),
                            importance != c.end() && importance->is_number_integer() ? importance->get<int>() : 3});
    }
    return channels;
}

void LocalNotificationService::Schedule(const ScheduledNotification& n) {
    Json schedule = Read(kScheduleKey);
    // The time is stored twice: as readable local text, and as seconds, which is the form
    // Scheduled reads back.
    schedule.push_back({{"channelId", n.channelId}, {"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon}, {"fireTime", LocalTimeText(n.fireTime)},
                        {"fireTimeUnix", static_cast<long long>(n.fireTime)}});
    engine::Prefs::SetString(kScheduleKey, schedule.dump());
}

std::vector<ScheduledNotification> LocalNotificationService::Scheduled() {
    std::vector<ScheduledNotification> out;
    for (const Json& n : Read(kScheduleKey)) {
        if (!n.is_object()) continue;
        const auto t = n.find("fireTimeUnix");
        out.push_back({Field(n, "channelId"), Field(n, "title"), Field(n, "text"), Field(n, "smallIcon"), Field(n, "largeIcon"),
                       t != n.end() && t->is_number_integer() ? static_cast<std::time_t>(t->get<long long>()) : 0});
    }
    return out;
}

// Only the schedule goes; registered channels stay.
void LocalNotificationService::CancelAll() { engine::Prefs::DeleteKey(kScheduleKey); }

std::string LocalNotificationService::Describe() {
    const auto scheduled = Scheduled();
    if (scheduled.empty()) return "no notifications scheduled";
    std::string out;
    for (const ScheduledNotification& n : scheduled)
        out += (out.empty() ? "" : "\n") + LocalTimeText(n.fireTime) + " [" + n.channelId + "] " + n.title + ": " + n.text;
    return out;
}

std::string LocalNotificationService::LocalTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[40];
    // A four-digit year gives 24 characters, well inside the buffer; strftime returns 0 when the
    // result does not fit, and the answer is then empty.
    return std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S%z", &local) ? buffer : "";
}

}  // namespace OstraModules::Notifications
