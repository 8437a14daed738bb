#pragma once
#include <array>
#include <ctime>
#include <functional>
#include <string>

#include "game/publisher/NimblySingleton.h"

namespace kitrace {

/// Brings the player back: schedules a week of reminders the first time the game goes to the
/// background in a run, and removes the pending ones when it starts again.
class LocalNotificationManager : public NimblySingleton<LocalNotificationManager> {
public:
    static constexpr const char* kNotiFlgKey = "NotificationFlg";  ///< in the kit's enciphered preferences
    static std::string ChannelId();  ///< "nimbly-" + the lower-case app scheme + "-notification"

    std::array<std::string, 2> NotiStr{"0", "1"};  ///< the two message texts, translated at creation
    bool canAddFlg = false;                         ///< true while the next background switch may schedule

    /// The local time now; tests fix it, else the wall clock.
    static inline std::function<std::time_t()> clock;

    bool WantsFrameHooks() const override { return false; }
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

    int NotiFlg() const;
    void SetNotiFlg(int value);

    void CancelAllNotifications();
    /// The next of the two texts, by the stored index; a damaged index wraps into the list.
    std::string RandomString();
    void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg, const std::string& day468Msg);
    void SendLocalNotification(const std::string& title, const std::string& message, std::time_t trigger);

    /// The same local wall-clock time `days` calendar days later (not days x 24 hours: a
    /// daylight-saving change makes that day 23 or 25 hours long).
    static std::time_t AddLocalDays(std::time_t now, int days);
    /// hh:mm local time on the calendar day `days` after now's.
    static std::time_t AtLocalTime(std::time_t now, int days, int hour, int minute);
};

}  // namespace kitrace
