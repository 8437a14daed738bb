/*
 * Keeps analytics events in an SQLite file and reads them back. Send stamps an event, shows it to
 * the observers and pushes it to the Writer, which exists only between Open and Close. On desktop
 * builds a thread takes queued events in batches and commits them, so the caller does not wait for
 * the disk; in a web build Push commits directly. Queue, counters and the pending error are shared
 * under one mutex, and failures are logged by the next Push or at closing. A damaged file is moved
 * aside and replaced, never deleted.
 */
#include "game/modules/Analytics/AnalyticsStore.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace OstraModules::Analytics {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBatch = 64;  ///< events per transaction at most: a commit stays short
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time TEXT, channel TEXT, kind TEXT, name TEXT, value TEXT)";

struct Db {
    sqlite3* db = nullptr;
    // SQLite can hand out a handle even when opening fails, so it is closed on the error paths
    // too. Statements must be finalized before this runs, or sqlite3_close refuses.
    ~Db() {
        if (db) sqlite3_close(db);
    }
};

// Without a handle there is no message to ask for, so the text comes from the result code.
std::string Error(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* raw = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &raw);
    if (rc != SQLITE_OK && error) *error = raw ? raw : sqlite3_errstr(rc);
    // The message is allocated by SQLite and has to be released with its own function; null is
    // allowed.
    sqlite3_free(raw);
    return rc == SQLITE_OK;
}

/// Opens path as a writable store with the events table, WAL and full syncs.
std::unique_ptr<Db> OpenWritable(const std::string& path, std::string& error) {
    auto out = std::make_unique<Db>();
    const int rc = sqlite3_open_v2(path.c_str(), &out->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = Error(out->db, rc);
        return nullptr;
    }
    // Waits up to 2 s for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(out->db, 2000);
    // FULL: a commit is on the disk before the writer reports it, so a killed process (or a
    // machine that loses power) keeps every committed row.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema})
        if (!Exec(out->db, sql, &error)) return nullptr;
    // Opening and creating the table can succeed on a file with damaged pages, so the content is
    // checked as well. The argument 1 stops the check at the first problem; a sound file answers
    // with the single row "ok".
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(out->db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
        error = Error(out->db, SQLITE_ERROR);
        return nullptr;
    }
    std::string answer;
    if (sqlite3_step(check) == SQLITE_ROW) answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (answer != "ok") {
        error = "integrity check: " + answer;
        return nullptr;
    }
    return out;
}

// Returns the new path, or an empty string when the rename failed. Earlier damaged files are kept:
// if x.damaged exists the next is x.damaged-2, then x.damaged-3.
std::string MoveAside(const std::string& path) {
    std::string target = path + ".damaged";
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = path + ".damaged-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    // The side files go along under the matching name: the log may hold rows not yet in the main
    // file, and one left behind would sit beside the new store.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

class Writer {
public:
#ifdef __EMSCRIPTEN__
    // A page has no thread to spare: each event is committed as it comes, on the main thread.
    explicit Writer(std::unique_ptr<Db> db) : db_(std::move(db)) {
        if (sqlite3_prepare_v2(db_->db, "INSERT INTO events(time, channel, kind, name, value) VALUES(?, ?, ?, ?, ?)", -1, &insert_,
                               nullptr) != SQLITE_OK) {
            error_ = fmt::format("analytics: cannot prepare the store's insert: {}", Error(db_->db, SQLITE_ERROR));
            insert_ = nullptr;
        }
    }
    ~Writer() {
        if (insert_) sqlite3_finalize(insert_);
        if (!error_.empty()) engine::Log::Error("{}", error_);
    }
    void Push(AnalyticsEvent e) {
        ++sent_;
        Commit(insert_, {std::move(e)});
        ++handled_;
        // Commit leaves its failure in error_; taking it out here logs it once.
        if (!error_.empty()) engine::Log::Error("{}", std::exchange(error_, {}));
    }
    // Nothing to wait for: Push has already committed or failed when it returns.
    void Flush() {}
#else
    explicit Writer(std::unique_ptr<Db> db) : db_(std::move(db)), thread_([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that the writer cannot miss it between testing its condition
            // and going to sleep.
            stop_ = true;
        }
        wake_.notify_all();
        // Returns only after the writer has worked off the queue, so closing does not drop waiting
        // events.
        thread_.join();
        if (!error_.empty()) engine::Log::Error("{}", error_);
    }

    void Push(AnalyticsEvent e) {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(e));
            ++sent_;
            // Picks up a failure from an earlier batch, not from the event just pushed, which is
            // still in the queue.
            error = std::exchange(error_, {});
        }
        wake_.notify_all();
        // Said here, on the main thread: the log's listeners (the debug console) live there.
        if (!error.empty()) engine::Log::Error("{}", error);
    }

    void Flush() {
        std::unique_lock lock(mutex_);
        // The target is fixed on entry, so events pushed later do not prolong the wait. Failed
        // batches count as handled too; otherwise a full disk would block this for good.
        const long long target = sent_;
        done_.wait(lock, [&] { return handled_ >= target; });
    }
#endif

    std::atomic<AnalyticsStore::CommitHook>* hook = nullptr;

private:
#ifndef __EMSCRIPTEN__
    void Run() {
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db_->db, "INSERT INTO events(time, channel, kind, name, value) VALUES(?, ?, ?, ?, ?)", -1, &insert,
                               nullptr) != SQLITE_OK) {
            std::lock_guard lock(mutex_);
            error_ = fmt::format("analytics: cannot prepare the store's insert: {}", Error(db_->db, SQLITE_ERROR));
            insert = nullptr;
        }
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            // Stops only once the queue is empty: after a stop request the remaining batches are
            // still committed.
            if (queue_.empty() && stop_) break;
            std::vector<AnalyticsEvent> batch;
            // With 150 events waiting the batches are 64, 64 and 22.
            while (!queue_.empty() && batch.size() < kBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            // Released during the disk work so that Push stays quick. It is also required: Commit
            // takes the same mutex to report a failure, and holding it here would deadlock.
            lock.unlock();
            Commit(insert, batch);
            lock.lock();
            handled_ += static_cast<long long>(batch.size());
            done_.notify_all();
        }
        // The statement has to go before db_ closes the connection.
        if (insert) sqlite3_finalize(insert);
    }
#endif

    // Stores a batch as one transaction: all its rows or none. A failed batch is rolled back and
    // not tried again.
    void Commit(sqlite3_stmt* insert, const std::vector<AnalyticsEvent>& batch) {
        std::string error;
        bool ok = insert && Exec(db_->db, "BEGIN IMMEDIATE", &error);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
            const AnalyticsEvent& e = batch[i];
            // A statement that has been stepped must be reset before new values can be bound.
            sqlite3_reset(insert);
            sqlite3_bind_text(insert, 1, e.time.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, e.channel.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, e.kind.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, e.name.c_str(), -1, SQLITE_TRANSIENT);
            // Bindings survive a reset, so an absent value needs an explicit NULL; otherwise the
            // row would repeat the previous event's value.
            if (e.value) sqlite3_bind_text(insert, 5, e.value->c_str(), -1, SQLITE_TRANSIENT);
            else sqlite3_bind_null(insert, 5);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                error = Error(db_->db, SQLITE_ERROR);
                ok = false;
            }
        }
        if (ok) ok = Exec(db_->db, "COMMIT", &error);
        if (!ok) {
            // The result is ignored: if BEGIN itself failed there is no transaction to undo.
            Exec(db_->db, "ROLLBACK", nullptr);
            // A full disk or a store taken away: said once, and the game plays on.
            if (!failed_) {
                std::lock_guard lock(mutex_);
                error_ = fmt::format("analytics: {} event(s) could not be stored: {}", batch.size(), error);
            }
            failed_ = true;
            return;
        }
        // A success arms the message again, so a later, separate failure is reported as well.
        failed_ = false;
        if (hook)
            if (AnalyticsStore::CommitHook h = hook->load()) h(sqlite3_last_insert_rowid(db_->db));
    }

    std::unique_ptr<Db> db_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<AnalyticsEvent> queue_;
    // Events pushed and events worked off, both since this writer was made; Flush compares them.
    long long sent_ = 0, handled_ = 0;
    bool stop_ = false;
    // Read and written only in Commit, so it needs no lock.
    bool failed_ = false;
    std::string error_;  ///< the writer's last failure, for the main thread to log
#ifdef __EMSCRIPTEN__
    sqlite3_stmt* insert_ = nullptr;
#else
    // Declared last because members are built in this order: the thread starts running at once and
    // uses all of the above.
    std::thread thread_;
#endif
};

struct State {
    std::unique_ptr<Writer> writer;
    std::map<int, AnalyticsStore::Observer> observers;
    int nextObserver = 1;
    std::atomic<AnalyticsStore::CommitHook> hook{nullptr};
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool AnalyticsStore::Open(const std::string& path, std::string* message) {
    // The old writer finishes its queue and releases its file before the new path is opened, which
    // may be the same one.
    Close();
    std::string error;
    std::unique_ptr<Db> db = OpenWritable(path, error);
    if (!db) {
        std::error_code ec;
        // With no file at the path there is nothing to rescue: the store could not be created at
        // all.
        if (!fs::exists(path, ec)) {
            if (message) *message = fmt::format("analytics store {} cannot be made: {}", path, error);
            return false;
        }
        const std::string movedTo = MoveAside(path);
        if (movedTo.empty()) {
            if (message) *message = fmt::format("analytics store {} is unreadable ({}) and cannot be moved aside", path, error);
            return false;
        }
        std::string again;
        db = OpenWritable(path, again);
        if (!db) {
            if (message) *message = fmt::format("analytics store {} cannot be made: {}", path, again);
            return false;
        }
        // A replaced store still counts as success, so the message can be set although the result
        // is true.
        if (message) *message = fmt::format("analytics store {} was unreadable ({}); it was moved aside to {}", path, error, movedTo);
    }
    S().writer = std::make_unique<Writer>(std::move(db));
    // The writer reads this pointer only after committing a batch, and nothing has been pushed
    // yet.
    S().writer->hook = &S().hook;
    return true;
}

void AnalyticsStore::Close() { S().writer.reset(); }

bool AnalyticsStore::IsOpen() { return S().writer != nullptr; }

void AnalyticsStore::Send(AnalyticsEvent event) {
    // A time set by the caller is kept.
    if (event.time.empty()) event.time = UtcNow();
    // Copied first: an observer may add or remove observers.
    const auto observers = S().observers;
    // Observers run on the calling thread, before the event is queued and also when no store is
    // open. They see id 0, since the row does not exist yet.
    for (const auto& [id, f] : observers) f(event);
    if (S().writer) S().writer->Push(std::move(event));
}

void AnalyticsStore::Flush() {
    if (S().writer) S().writer->Flush();
}

int AnalyticsStore::AddObserver(Observer observer) {
    const int id = S().nextObserver++;
    S().observers[id] = std::move(observer);
    return id;
}

void AnalyticsStore::RemoveObserver(int id) { S().observers.erase(id); }

// Held outside the writer, so it can be set before Open and stays in place when a store is
// reopened.
void AnalyticsStore::SetCommitHook(CommitHook hook) { S().hook = hook; }

bool AnalyticsStore::ReadAll(const std::string& path, std::vector<AnalyticsEvent>& out, std::string* message) {
    out.clear();
    std::error_code ec;
    // A store that was never made is read as one with no events, not as an error.
    if (!fs::exists(path, ec)) return true;
    Db db;
    int rc = sqlite3_open_v2(path.c_str(), &db.db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db.db, 2000);
        rc = sqlite3_prepare_v2(db.db, "SELECT id, time, channel, kind, name, value FROM events ORDER BY id", -1, &select, nullptr);
    }
    if (rc != SQLITE_OK) {
        if (message) *message = fmt::format("{}: expected an analytics store with a table events ({})", path, Error(db.db, rc));
        return false;
    }
    auto text = [&](int column) {
        const unsigned char* t = sqlite3_column_text(select, column);
        // A NULL column becomes an empty string here; only value keeps the difference, through its
        // type check below.
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        AnalyticsEvent e;
        e.id = sqlite3_column_int64(select, 0);
        e.time = text(1);
        e.channel = text(2);
        e.kind = text(3);
        e.name = text(4);
        if (sqlite3_column_type(select, 5) != SQLITE_NULL) e.value = text(5);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        // Rows read before the stop stay in out: after 5 good rows the message names row 6.
        if (message) *message = fmt::format("{}: reading the table events stopped at row {}: {}", path, out.size() + 1, Error(db.db, rc));
        return false;
    }
    return true;
}

std::string AnalyticsStore::ToJsonLine(const AnalyticsEvent& e) {
    // The ordered variant writes the keys in the order they are set here; the plain one would sort
    // them.
    nlohmann::ordered_json j;
    j["id"] = e.id;
    j["time"] = e.time;
    j["channel"] = e.channel;
    j["kind"] = e.kind;
    j["name"] = e.name;
    j["value"] = e.value ? nlohmann::ordered_json(*e.value) : nlohmann::ordered_json(nullptr);
    // Bad bytes in a name (from a damaged record) become U+FFFD rather than an exception.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string AnalyticsStore::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // The remainder is the part within the second: 1234567890123 ms since the epoch gives 123.
    // Seconds and milliseconds come from the same reading of the clock.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are written as 2026 and 12. The
    // fixed widths make the text sort in time order.
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

}  // namespace OstraModules::Analytics
