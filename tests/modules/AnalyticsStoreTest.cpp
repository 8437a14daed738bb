// The event store: order, what survives a kill, a damaged file, the exported form.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/modules/Analytics/AnalyticsStore.h"
#include "tests/fixtures/game/GameFixture.h"

using OstraModules::Analytics::AnalyticsEvent;
using OstraModules::Analytics::AnalyticsStore;
using kitrace::test::TempDir;

namespace {

AnalyticsEvent Numbered(int n) { return {0, "", "analytics", "design", "Event:" + std::to_string(n), std::to_string(n)}; }

std::vector<AnalyticsEvent> Read(const std::string& path) {
    std::vector<AnalyticsEvent> events;
    std::string message;
    EXPECT_TRUE(AnalyticsStore::ReadAll(path, events, &message)) << message;
    return events;
}

int gReportFd = -1;
/// In the child: tells the parent the highest id committed so far.
void ReportCommit(long long lastId) {
    const std::string line = std::to_string(lastId) + "\n";
    if (::write(gReportFd, line.data(), line.size()) < 0) _exit(3);
}

}  // namespace

TEST(AnalyticsStore, EventsAreKeptInTheOrderSentWithTheirValuesAndNulls) {
    TempDir dir;
    const std::string path = dir.File("analytics.db");
    ASSERT_TRUE(AnalyticsStore::Open(path));
    for (int i = 1; i <= 300; ++i) AnalyticsStore::Send(Numbered(i));  // several batches
    AnalyticsStore::Send({0, "2026-01-02T03:04:05.006Z", "kit", "attribution", "game_finish", std::nullopt});
    AnalyticsStore::Close();

    const auto events = Read(path);
    ASSERT_EQ(events.size(), 301u);
    for (int i = 1; i <= 300; ++i) {
        EXPECT_EQ(events[i - 1].id, i);
        EXPECT_EQ(events[i - 1].name, "Event:" + std::to_string(i));
        EXPECT_EQ(events[i - 1].value, std::to_string(i));
        EXPECT_EQ(events[i - 1].time.size(), 24u) << events[i - 1].time;  // stamped: 2026-12-25T15:06:25.123Z
    }
    EXPECT_EQ(events.back().time, "2026-01-02T03:04:05.006Z");  // a given time is kept
    EXPECT_FALSE(events.back().value.has_value());
    // The exported line reads back as the same event, null included.
    const auto line = nlohmann::json::parse(AnalyticsStore::ToJsonLine(events.back()));
    EXPECT_EQ(line, nlohmann::json::parse(R"({"id":301,"time":"2026-01-02T03:04:05.006Z","channel":"kit",)"
                                          R"("kind":"attribution","name":"game_finish","value":null})"));

    // A second run appends after the first.
    ASSERT_TRUE(AnalyticsStore::Open(path));
    AnalyticsStore::Send(Numbered(302));
    AnalyticsStore::Close();
    EXPECT_EQ(Read(path).back().id, 302);
}

TEST(AnalyticsStore, AChildKilledMidStreamLosesNoCommittedEvent) {
    TempDir dir;
    const std::string path = dir.File("analytics.db");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        gReportFd = pipeFds[1];
        AnalyticsStore::SetCommitHook(&ReportCommit);
        if (!AnalyticsStore::Open(path)) _exit(2);
        // Sends for ever, as a game does; only the kill ends it.
        for (int i = 1;; ++i) {
            AnalyticsStore::Send(Numbered(i));
            if (i % 16 == 0) ::usleep(200);
        }
    }
    ::close(pipeFds[1]);
    // Kill once well past the first batches, while the writer is busy with more.
    long long reported = 0;
    std::string pending;
    char buffer[256];
    while (reported < 2000) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "the child stopped reporting commits";
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            reported = std::max(reported, std::stoll(pending.substr(0, nl)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ::close(pipeFds[0]);

    // Every event reported as committed is there, in order, with nothing torn or skipped.
    const auto events = Read(path);
    ASSERT_GE(static_cast<long long>(events.size()), reported);
    for (std::size_t i = 0; i < events.size(); ++i) {
        ASSERT_EQ(events[i].id, static_cast<long long>(i + 1));
        ASSERT_EQ(events[i].name, "Event:" + std::to_string(i + 1));
    }
    // And the store opens for the next run as it is, going on after the last row.
    std::string message;
    ASSERT_TRUE(AnalyticsStore::Open(path, &message));
    EXPECT_EQ(message, "");
    AnalyticsStore::Send(Numbered(0));
    AnalyticsStore::Close();
    EXPECT_EQ(Read(path).back().id, static_cast<long long>(events.size() + 1));
}

TEST(AnalyticsStore, AFileThatIsNoStoreIsMovedAsideAndANewOneBegun) {
    TempDir dir;
    const std::string path = dir.File("analytics.db");
    std::ofstream(path) << "these are not the bytes of a database, and there are enough of them to look like a header";
    std::string message;
    ASSERT_TRUE(AnalyticsStore::Open(path, &message));
    EXPECT_NE(message.find("moved aside to " + path + ".damaged"), std::string::npos) << message;
    AnalyticsStore::Send(Numbered(1));
    AnalyticsStore::Close();
    EXPECT_EQ(Read(path).size(), 1u);
    std::ifstream aside(path + ".damaged");
    std::string kept;
    std::getline(aside, kept);
    EXPECT_EQ(kept.rfind("these are not", 0), 0u) << "the old bytes are kept as they were";

    std::vector<AnalyticsEvent> events;
    EXPECT_FALSE(AnalyticsStore::ReadAll(path + ".damaged", events, &message));
    EXPECT_NE(message.find(path + ".damaged"), std::string::npos) << message;
    EXPECT_TRUE(AnalyticsStore::ReadAll(dir.File("none.db"), events, &message));  // none yet: no events
    EXPECT_TRUE(events.empty());
}

TEST(AnalyticsStore, ObserversSeeEveryEventAlsoWithoutAStore) {
    std::vector<std::string> seen;
    const int id = AnalyticsStore::AddObserver([&](const AnalyticsEvent& e) { seen.push_back(e.name); });
    ASSERT_FALSE(AnalyticsStore::IsOpen());
    AnalyticsStore::Send(Numbered(1));
    AnalyticsStore::Send(Numbered(2));
    AnalyticsStore::RemoveObserver(id);
    AnalyticsStore::Send(Numbered(3));
    EXPECT_EQ(seen, (std::vector<std::string>{"Event:1", "Event:2"}));
}
