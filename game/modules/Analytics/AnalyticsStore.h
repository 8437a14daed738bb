#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/modules/Analytics/AnalyticsEvent.h"

namespace OstraModules::Analytics {

/// Every analytics event of the run, kept durably in analytics.db (SQLite, WAL):
/// `events(id INTEGER PRIMARY KEY, time TEXT, channel TEXT, kind TEXT, name TEXT, value TEXT)`.
///
/// Send only queues: a writer thread commits the queue in small transactions, so the game never
/// waits on the disk. A committed event survives a crash or a kill (synchronous=FULL); events
/// still queued when the process dies are the only ones lost. Without an open store events go
/// to the observers only.
class AnalyticsStore {
public:
    /// Opens or creates the store and starts its writer. A file that is not a readable store is
    /// moved aside to `<path>.damaged` (said in message) and a new one begun. False with a
    /// message when no store can be had; events then reach the observers only.
    static bool Open(const std::string& path, std::string* message = nullptr);
    /// Commits everything queued, then stops the writer.
    static void Close();
    static bool IsOpen();

    /// Stamps the time when the event has none and queues it. Main thread; never blocks on disk.
    static void Send(AnalyticsEvent event);
    /// Waits until every event sent so far is committed (or the writer gave up on them).
    static void Flush();

    /// Called on the main thread with every event sent (tests, the debug console).
    using Observer = std::function<void(const AnalyticsEvent&)>;
    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);

    /// Called on the writer thread after each commit with the highest id committed. Only test
    /// code sets it (crash tests); nothing in the program can.
    using CommitHook = void (*)(long long lastCommittedId);
    static void SetCommitHook(CommitHook hook);

    /// Every stored event of the store at path, in the order sent. A missing store holds none.
    /// False with a message naming the file when it cannot be read.
    static bool ReadAll(const std::string& path, std::vector<AnalyticsEvent>& out, std::string* message);
    /// One JSON object per event and line: {"id":1,"time":"...","channel":"kit","kind":"design","name":"Stage:enter","value":"3"}.
    static std::string ToJsonLine(const AnalyticsEvent& event);

    /// "2026-12-25T15:06:25.123Z" for now (the store's time stamp).
    static std::string UtcNow();
};

}  // namespace OstraModules::Analytics
