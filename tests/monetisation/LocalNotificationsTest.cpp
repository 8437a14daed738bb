/*
 * Pins down the week of eight reminders that a loss of focus schedules, using a fixed time zone
 * and a clock that stands still. Run sets the manager's static clock, takes the manager and steps
 * one frame; OnApplicationFocus(false) then fills the schedule, which Times and Texts read back
 * through LocalNotificationService. The expected times depend on the zone the fixture installs, so
 * local times have to be built while it is in force. The index of the text to use next is kept in
 * CryptoPrefs, which is how a second run carries on where the first one stopped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/modules/Notifications/LocalNotificationService.h"
#include "game/monetisation/LocalNotificationManager.h"
#include "game/publisher/CryptoPrefs.h"
#include "game/publisher/TermTable.h"
#include "tests/fixtures/game/GameFixture.h"

using namespace kitrace;
using OstraModules::Notifications::LocalNotificationService;

namespace {

/// Central European time with its daylight-saving rules, for the length of a test.
class LocalNotifications : public test::GameFixture {
protected:
    // The TZ string is a POSIX rule: one hour ahead of UTC, and two from the last Sunday of March
    // (M3.5.0) to the last Sunday of October (M10.5.0) at 03:00. The old value is copied into a
    // string first, because setenv may invalidate the pointer that getenv returned. tzset makes
    // the C library take up the new rules.
    LocalNotifications() {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    // The clock is static and would otherwise carry the frozen time into later tests. A TZ that
    // was not set before is removed again, since an empty TZ is not the same as none.
    ~LocalNotifications() override {
        LocalNotificationManager::clock = nullptr;
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // Turns a local wall-clock time into a time_t. std::tm counts years from 1900 and months from
    // 0, and tm_isdst = -1 leaves it to mktime to decide whether summer time applies: 14:40 on
    // 2027-03-27 is still +0100, the same hour a day later is +0200.
    static std::time_t At(int year, int month, int day, int hour, int minute) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    /// A started manager, as at the start of a run.
    LocalNotificationManager* Run(std::time_t now) {
        // Captures now by value, so the time stays put however many frames are stepped. It is set
        // before the instance is taken, so that start-up already sees the test's time.
        LocalNotificationManager::clock = [now] { return now; };
        LocalNotificationManager* m = LocalNotificationManager::Instance();
        engine().Step();
        return m;
    }
    // Keeps the order in which the service lists the entries, which is not by time: a first entry
    // at 22:00 comes before a second one at 18:15 on the same day.
    static std::vector<std::string> Times() {
        std::vector<std::string> out;
        for (const auto& n : LocalNotificationService::Scheduled()) out.push_back(LocalNotificationService::LocalTimeText(n.fireTime));
        return out;
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& n : LocalNotificationService::Scheduled()) out.push_back(n.text);
        return out;
    }

private:
    std::optional<std::string> savedTz_;
};

struct ScheduleCase {
    const char* name;
    int year, month, day, hour, minute;
    std::vector<std::string> times;  ///< first text, second text x4, third text x3
};

class Schedules : public LocalNotifications, public ::testing::WithParamInterface<ScheduleCase> {};

// Compares the whole list of times first. That also fixes the number of entries at eight, so the
// loop after it cannot pass by running over an empty schedule.
TEST_P(Schedules, AWeekOfRemindersOnLocalCalendarDays) {
    const ScheduleCase& c = GetParam();
    LocalNotificationManager* m = Run(At(c.year, c.month, c.day, c.hour, c.minute));
    m->OnApplicationFocus(false);
    EXPECT_EQ(Times(), c.times);
    for (const auto& n : LocalNotificationService::Scheduled()) {
        EXPECT_EQ(n.title, LocalizedTerms::Translate("AppName"));
        EXPECT_EQ(n.channelId, "nimbly-nbctorvik-notification");
        EXPECT_EQ(n.smallIcon, "icon_small");
        EXPECT_EQ(n.largeIcon, "icon_large");
    }
}

// The second entry is at 18:15 on the day after the focus loss. The last six count from the day of
// the first entry: 12:15 after 1, 3 and 5 days, 18:15 after 2, 4 and 6. The first keeps the
// daytime hour on the next day, so 14:40 stays 14:40 although that night has only 23 hours.
// Leaving at 23:30 moves it to 22:00 the next day, leaving at 03:00 to 22:00 the same day, while
// 06:00 is kept. 2028 is a leap year, so 28 February is followed by the 29th.
const ScheduleCase kSchedules[] = {
    {"LateEvening", 2027, 1, 13, 23, 30,
     {"2027-01-14T22:00:00+0100", "2027-01-14T18:15:00+0100", "2027-01-15T12:15:00+0100", "2027-01-17T12:15:00+0100",
      "2027-01-19T12:15:00+0100", "2027-01-16T18:15:00+0100", "2027-01-18T18:15:00+0100", "2027-01-20T18:15:00+0100"}},
    {"SmallHours", 2027, 1, 13, 3, 0,
     {"2027-01-13T22:00:00+0100", "2027-01-14T18:15:00+0100", "2027-01-14T12:15:00+0100", "2027-01-16T12:15:00+0100",
      "2027-01-18T12:15:00+0100", "2027-01-15T18:15:00+0100", "2027-01-17T18:15:00+0100", "2027-01-19T18:15:00+0100"}},
    {"DaytimeBeforeClocksGoForward", 2027, 3, 27, 14, 40,
     {"2027-03-28T14:40:00+0200", "2027-03-28T18:15:00+0200", "2027-03-29T12:15:00+0200", "2027-03-31T12:15:00+0200",
      "2027-04-02T12:15:00+0200", "2027-03-30T18:15:00+0200", "2027-04-01T18:15:00+0200", "2027-04-03T18:15:00+0200"}},
    {"DaytimeBeforeClocksGoBack", 2027, 10, 30, 10, 0,
     {"2027-10-31T10:00:00+0100", "2027-10-31T18:15:00+0100", "2027-11-01T12:15:00+0100", "2027-11-03T12:15:00+0100",
      "2027-11-05T12:15:00+0100", "2027-11-02T18:15:00+0100", "2027-11-04T18:15:00+0100", "2027-11-06T18:15:00+0100"}},
    {"NewYearsEve", 2027, 12, 31, 23, 30,
     {"2028-01-01T22:00:00+0100", "2028-01-01T18:15:00+0100", "2028-01-02T12:15:00+0100", "2028-01-04T12:15:00+0100",
      "2028-01-06T12:15:00+0100", "2028-01-03T18:15:00+0100", "2028-01-05T18:15:00+0100", "2028-01-07T18:15:00+0100"}},
    {"LastDayOfFebruaryAtSix", 2028, 2, 28, 6, 0,
     {"2028-02-29T06:00:00+0100", "2028-02-29T18:15:00+0100", "2028-03-01T12:15:00+0100", "2028-03-03T12:15:00+0100",
      "2028-03-05T12:15:00+0100", "2028-03-02T18:15:00+0100", "2028-03-04T18:15:00+0100", "2028-03-06T18:15:00+0100"}},
};

// The names become part of the test names, and GoogleTest wants those unique and made of letters
// and digits, so a new case needs a name without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, Schedules, ::testing::ValuesIn(kSchedules), [](const auto& p) { return std::string(p.param.name); });

TEST_F(LocalNotifications, TheTextsAlternateAcrossRunsAndOnlyTheFirstFocusLossSchedules) {
    LocalNotificationManager* m = Run(At(2027, 5, 5, 12, 0));
    const std::string signIn = LocalizedTerms::Translate("Notification/SignIn"), offline = LocalizedTerms::Translate("Notification/Offline");
    // If both terms had the same text, the comparisons of the order below would prove nothing.
    ASSERT_NE(signIn, offline);
    EXPECT_EQ(m->NotiStr[0], signIn);
    m->OnApplicationFocus(true);
    EXPECT_TRUE(LocalNotificationService::Scheduled().empty()) << "regaining the focus does nothing";
    m->OnApplicationFocus(false);
    EXPECT_EQ(Texts(), (std::vector<std::string>{offline, signIn, signIn, signIn, signIn, offline, offline, offline}));
    // Drawing moves the index on before it picks a text. From 0 the three draws give 1, 0, 1,
    // which is offline, sign-in, offline, and 1 stays stored.
    EXPECT_EQ(m->NotiFlg(), 1);
    m->OnApplicationFocus(false);
    EXPECT_EQ(LocalNotificationService::Scheduled().size(), 8u);
    EXPECT_TRUE(log.Has("AddCommonLocalNotifications True"));
    EXPECT_TRUE(log.Has("AddCommonLocalNotifications False"));
    // The second focus loss draws 0, 1, 0. The schedule keeps its eight entries, but the stored
    // index ends on 0, and that decides the next run's first text.
    EXPECT_EQ(m->NotiFlg(), 0) << "three texts are still drawn, though nothing is scheduled";

    // The next run: its start clears the week, and the texts go on from the stored index.
    engine().Destroy(m->sceneObject());
    engine().Step();
    m = Run(At(2027, 5, 6, 12, 0));
    EXPECT_TRUE(LocalNotificationService::Scheduled().empty());
    // The flag that lets a run schedule once is set again by the new start.
    EXPECT_TRUE(m->canAddFlg);
    m->OnApplicationFocus(false);
    // The run begins from the stored 0 and so draws 1, 0, 1 again, the same texts as in the first
    // run.
    EXPECT_EQ(Texts(), (std::vector<std::string>{offline, signIn, signIn, signIn, signIn, offline, offline, offline}));
}

TEST_F(LocalNotifications, ADamagedStoredIndexWrapsIntoTheTexts) {
    LocalNotificationManager* m = Run(At(2027, 5, 5, 12, 0));
    struct Case { int stored, next; };
    // The next index is the stored one plus 1, wrapped into the two texts: 57 gives 58 and so 0,
    // -2 gives -1 and so 1. A plain % would leave -1 negative, which is no index, and adding 1 to
    // INT_MAX would overflow.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{57, 0}, Case{58, 1}, Case{-3, 0}, Case{-2, 1}, Case{INT_MAX, 0}, Case{INT_MIN, 1}}) {
        CryptoPrefs::SetInt(LocalNotificationManager::kNotiFlgKey, c.stored);
        // RandomString also stores the index it used, so it is called once per case and NotiFlg is
        // read after it.
        EXPECT_EQ(m->RandomString(), m->NotiStr[static_cast<std::size_t>(c.next)]) << c.stored;
        EXPECT_EQ(m->NotiFlg(), c.next) << c.stored;
    }
}

TEST_F(LocalNotifications, TheChannelIsRegisteredAndADamagedScheduleReadsAsEmpty) {
    // Cut-off JSON, written before the manager starts. Reading it gives an empty list and one
    // warning, and the eight entries further down show that it does not block later scheduling.
    engine::Prefs::SetString(LocalNotificationService::kScheduleKey, "[{\"title\": ");
    EXPECT_TRUE(LocalNotificationService::Scheduled().empty());
    EXPECT_EQ(log.warnings.size(), 1u);
    LocalNotificationManager* m = Run(At(2027, 5, 5, 12, 0));
    const auto channels = LocalNotificationService::Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].id, LocalNotificationManager::ChannelId());
    EXPECT_EQ(channels[0].name, "Nimbly NBCTORVIK Channel");
    EXPECT_EQ(channels[0].description, "Nimbly NBCTORVIK Channel notifications");
    EXPECT_EQ(channels[0].importance, 4);
    m->OnApplicationFocus(false);
    EXPECT_EQ(LocalNotificationService::Scheduled().size(), 8u);
    const std::string listed = LocalNotificationService::Describe();
    // Noon lies within the daytime hours, so the first entry comes at noon the next day, with
    // +0200 because May has summer time.
    EXPECT_NE(listed.find("2027-05-06T12:00:00+0200 [nimbly-nbctorvik-notification] "), std::string::npos) << listed;
}

}  // namespace
