/*
 * Schedules a batch of local reminders when the app loses focus and cancels them at start.
 * canAddFlg links the two: cancelling raises it and scheduling a batch lowers it, so a focus loss
 * before Start, or a second one after a batch, adds nothing. The message texts are translated in
 * Awake, and a stored index rotates through them across runs.
 */
#include "game/monetisation/LocalNotificationManager.h"

#include <cctype>

#include "engine/core/Log.h"
#include "game/modules/Notifications/LocalNotificationService.h"
#include "game/monetisation/StaticStringsURLScheme.h"
#include "game/publisher/CryptoPrefs.h"
#include "game/publisher/TermTable.h"

namespace kitrace {

namespace {

using OstraModules::Notifications::LocalNotificationService;

std::string Scheme() { return StaticStringsURLScheme::MyURLSchemes; }

std::tm Local(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

/// Normalises a local calendar date and time; the offset of that day decides (isdst unknown).
std::time_t FromLocal(std::tm local) {
    // Without -1, mktime would apply the starting day's daylight-saving flag, and a time across a
    // clock change would come out an hour off.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace

std::string LocalNotificationManager::ChannelId() {
    std::string lower = Scheme();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "nimbly-" + lower + "-notification";
}

void LocalNotificationManager::Awake() {
    NotiStr[0] = LocalizedTerms::Translate("Notification/SignIn");
    NotiStr[1] = LocalizedTerms::Translate("Notification/Offline");
    LocalNotificationService::RegisterChannel(
        {ChannelId(), "Nimbly " + Scheme() + " Channel", "Nimbly " + Scheme() + " Channel notifications", 4});
}

void LocalNotificationManager::Start() { CancelAllNotifications(); }

void LocalNotificationManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // The three draws step the stored index even when nothing is scheduled below. With two texts
    // and a stored 0 they pick 1, 0, 1, so the first and third messages are the same.
    const std::string first = RandomString();
    const std::string second = RandomString();
    const std::string third = RandomString();
    AddCommonLocalNotifications(first, second, third);
}

int LocalNotificationManager::NotiFlg() const { return CryptoPrefs::GetInt(kNotiFlgKey, 0); }

void LocalNotificationManager::SetNotiFlg(int value) { CryptoPrefs::SetInt(kNotiFlgKey, value); }

void LocalNotificationManager::CancelAllNotifications() {
    if (canAddFlg) return;
    canAddFlg = true;
    LocalNotificationService::CancelAll();
}

std::string LocalNotificationManager::RandomString() {
    // Modulo, in a wider type: a stored 57 or -3 still lands inside the list.
    const long long n = static_cast<long long>(NotiStr.size());
    // A stored -4 gives -3 % 2 = -1, and adding n brings it to 1. The wider type also keeps the +
    // 1 from overflowing at the largest int.
    const int next = static_cast<int>(((static_cast<long long>(NotiFlg()) + 1) % n + n) % n);
    SetNotiFlg(next);
    return NotiStr[static_cast<std::size_t>(next)];
}

void LocalNotificationManager::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                                           const std::string& day468Msg) {
    engine::Log::Info("AddCommonLocalNotifications {}", canAddFlg ? "True" : "False");
    if (!canAddFlg) return;
    canAddFlg = false;
    const std::time_t now = clock ? clock() : std::time(nullptr);
    const int hour = Local(now).tm_hour;
    const std::string title = LocalizedTerms::Translate("AppName");
    const bool early = hour <= 5;  // before six the night still belongs to the day before

    if (!morrowMsg.empty()) {
        // From 06:00 to 22:59 the reminder comes at the same clock time tomorrow. Outside those
        // hours it moves to 22:00: leaving at 23:30 gives tomorrow evening, leaving at 02:00 gives
        // the evening of the same date.
        if (hour >= 6 && hour <= 22) SendLocalNotification(title, morrowMsg, AddLocalDays(now, 1));
        else SendLocalNotification(title, morrowMsg, AtLocalTime(now, early ? 0 : 1, 22, 0));
    }
    if (!day357Msg.empty()) {
        SendLocalNotification(title, day357Msg, AtLocalTime(now, 1, 18, 15));
        // Before six the days are counted from the previous date, so 2, 4 and 6 become 1, 3 and 5
        // days ahead.
        for (int day : {2, 4, 6}) SendLocalNotification(title, day357Msg, AtLocalTime(now, early ? day - 1 : day, 12, 15));
    }
    if (!day468Msg.empty())
        for (int day : {3, 5, 7}) SendLocalNotification(title, day468Msg, AtLocalTime(now, early ? day - 1 : day, 18, 15));
}

void LocalNotificationManager::SendLocalNotification(const std::string& title, const std::string& message, std::time_t trigger) {
    LocalNotificationService::Schedule({ChannelId(), title, message, "icon_small", "icon_large", trigger});
}

std::time_t LocalNotificationManager::AddLocalDays(std::time_t now, int days) {
    std::tm local = Local(now);
    // The day may run past the month's end: 31 January plus 1 is day 32, which mktime turns into 1
    // February.
    local.tm_mday += days;
    return FromLocal(local);
}

// With days at 0 the result can already lie in the past. The one call here that passes 0 does so
// before six and asks for 22:00.
std::time_t LocalNotificationManager::AtLocalTime(std::time_t now, int days, int hour, int minute) {
    std::tm local = Local(now);
    local.tm_mday += days;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    return FromLocal(local);
}

}  // namespace kitrace

using kitrace::LocalNotificationManager;
ENGINE_COMPONENT(LocalNotificationManager, engine::Component) {}
