#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMemory = ":memory:";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// The open store and its prepared statements (statements go before the connection).
struct Store {
    std::string path;
    Db db;
    Stmt get, put, remove, removeAll, begin, commit, rollback;
    Prefs::WriteHook hook = nullptr;  ///< survives Reset: a test sets it once around reopenings

    void Reset() {
        get.reset();
        put.reset();
        remove.reset();
        removeAll.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        db.reset();
        path.clear();
    }
};

Store& State() {
    static Store s;
    return s;
}

/// Resets a statement on every way out, so it never holds a read lock past its use.
struct StmtUse {
    sqlite3_stmt* s;
    explicit StmtUse(sqlite3_stmt* stmt) : s(stmt) {}
    ~StmtUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

/// One failed step of opening: the result code and SQLite's text for it.
struct OpenError {
    int rc = SQLITE_OK;
    std::string text;
};

OpenError Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    OpenError e{rc, err ? err : sqlite3_errstr(rc)};
    sqlite3_free(err);
    return e;
}

/// quick_check answers "ok" for a sound file, else a list of problems.
OpenError QuickCheck(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
    Stmt s(raw);
    if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return {rc, sqlite3_errmsg(db)};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    const std::string answer = text ? text : "";
    if (answer != "ok") return {SQLITE_CORRUPT, "integrity check: " + answer};
    return {};
}

Stmt Prepare(sqlite3* db, const char* sql, OpenError& error) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK && error.rc == SQLITE_OK) error = {rc, sqlite3_errmsg(db)};
    return Stmt(raw);
}

/// Opens the file, sets WAL and full syncs, makes the table and prepares the statements.
OpenError OpenInto(Store& store, const std::string& path) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return {rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 2000);
    // Each write is its own committed transaction, so it survives the app being killed at any
    // point. NORMAL syncs at checkpoints rather than on every commit: a power cut may lose the
    // last writes but never corrupts the file, and a save stays well under a millisecond
    // instead of one fsync (milliseconds on phone flash) on the main thread.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"})
        if (OpenError e = Exec(db.get(), sql); e.rc != SQLITE_OK) return e;
    if (OpenError e = QuickCheck(db.get()); e.rc != SQLITE_OK) return e;
    if (OpenError e = Exec(db.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)");
        e.rc != SQLITE_OK)
        return e;
    OpenError error;
    store.get = Prepare(db.get(), "SELECT value FROM prefs WHERE key = ?1", error);
    store.put = Prepare(db.get(), "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value", error);
    store.remove = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1", error);
    store.removeAll = Prepare(db.get(), "DELETE FROM prefs", error);
    store.begin = Prepare(db.get(), "BEGIN IMMEDIATE", error);
    store.commit = Prepare(db.get(), "COMMIT", error);
    store.rollback = Prepare(db.get(), "ROLLBACK", error);
    if (error.rc != SQLITE_OK) {
        store.Reset();
        // A file that holds some other table named prefs is not ours to write into.
        if ((error.rc & 0xff) == SQLITE_ERROR) error.rc = SQLITE_CORRUPT;
        return error;
    }
    store.db = std::move(db);
    store.path = path;
    return {};
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return stamp;
}

/// Renames the damaged file (and its journal files) to a name that does not exist yet.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    movedTo = target;
    return true;
}

void FallBackToMemory(Store& store) {
    store.Reset();
    OpenInto(store, kMemory);
}

void Report(std::string* message, const std::string& text) {
    if (message) *message = text;
}

bool StepDone(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

/// One write's transaction: the change is made between Begin and Commit, and the test hook sees
/// both sides of the commit. Left without a commit, it rolls back.
class WriteTransaction {
public:
    WriteTransaction(Store& s, const char* what, const std::string& key) : s_(s), what_(what), key_(key) {}
    ~WriteTransaction() {
        if (open_) StepDone(s_.rollback.get());
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool Begin() {
        if (!s_.db) {
            Log::Error("Preferences: {} of \"{}\" failed: no store is open", what_, key_);
            return false;
        }
        open_ = StepDone(s_.begin.get());
        if (!open_) Fail();
        return open_;
    }
    /// Runs one statement of the change; false (logged) when it fails.
    bool Run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        Fail();
        return false;
    }
    bool Commit() {
        if (s_.hook) s_.hook(Prefs::WriteStage::Uncommitted, key_);
        if (!StepDone(s_.commit.get())) {
            Fail();
            return false;
        }
        open_ = false;
        if (s_.hook) s_.hook(Prefs::WriteStage::Committed, key_);
        return true;
    }

private:
    void Fail() { Log::Error("Preferences: {} of \"{}\" failed: {}", what_, key_, sqlite3_errmsg(s_.db.get())); }

    Store& s_;
    const char* what_;
    const std::string& key_;
    bool open_ = false;
};

/// Runs a prepared write in its own transaction; a failed write is logged (the game goes on,
/// the value stays unsaved).
bool RunWrite(Store& s, sqlite3_stmt* stmt, const char* what, const std::string& key) {
    WriteTransaction t(s, what, key);
    return t.Begin() && t.Run(stmt) && t.Commit();
}

/// A statement prepared for one use, for the rare writes that have no statement of their own.
struct OneUse {
    Stmt stmt;
    OneUse(sqlite3* db, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        stmt.reset(raw);
    }
    sqlite3_stmt* get() const { return stmt.get(); }
    void Text(int index, const std::string& v) const {
        sqlite3_bind_text(stmt.get(), index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
};

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return stamp;
}

/// Finds the row of key; the use keeps the statement positioned on it while it lives.
bool Lookup(Store& s, const std::string& key) {
    if (!s.db) return false;
    sqlite3_bind_text(s.get.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.get.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error("Preferences: reading \"{}\" failed: {}", key, sqlite3_errmsg(s.db.get()));
    return false;
}

Store& Ready() {
    Store& s = State();
    // Code that runs before the program opened its store (tests, tools) gets a store in memory.
    if (!s.db) OpenInto(s, kMemory);
    return s;
}

}  // namespace

bool Prefs::Open(const std::string& path, std::string* message) {
    Store& s = State();
    s.Reset();
    if (path != kMemory) {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
    }
    OpenError first = OpenInto(s, path);
    if (first.rc == SQLITE_OK) return true;

    if (path == kMemory || !IsDamage(first.rc)) {
        const std::string text = "Preferences store " + path + " cannot be opened (" + first.text +
                                 "); settings and progress are kept in memory only for this run";
        Log::Error("{}", text);
        Report(message, text);
        FallBackToMemory(s);
        return false;
    }

    std::string movedTo, moveError;
    if (!MoveAside(path, movedTo, moveError)) {
        const std::string text = "Preferences store " + path + " is damaged (" + first.text + ") and cannot be moved aside (" +
                                 moveError + "); settings and progress are kept in memory only for this run";
        Log::Error("{}", text);
        Report(message, text);
        FallBackToMemory(s);
        return false;
    }
    OpenError second = OpenInto(s, path);
    if (second.rc != SQLITE_OK) {
        const std::string text = "Preferences store " + path + " was damaged and moved aside to " + movedTo +
                                 ", but a new store cannot be made (" + second.text + "); keeping settings in memory";
        Log::Error("{}", text);
        Report(message, text);
        FallBackToMemory(s);
        return false;
    }
    const std::string text = "Preferences store " + path + " was damaged (" + first.text + "); it was moved aside to " +
                             movedTo + " and a new empty store was started";
    Log::Warning("{}", text);
    Report(message, text);
    return true;
}

void Prefs::Close() { State().Reset(); }

bool Prefs::IsOpen() { return static_cast<bool>(State().db); }

const std::string& Prefs::Path() { return State().path; }

bool Prefs::HasKey(const std::string& key) {
    Store& s = Ready();
    StmtUse use(s.get.get());
    return Lookup(s, key);
}

int Prefs::GetInt(const std::string& key, int fallback) {
    Store& s = Ready();
    StmtUse use(s.get.get());
    if (!Lookup(s, key) || sqlite3_column_type(s.get.get(), 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 v = sqlite3_column_int64(s.get.get(), 0);
    if (v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

void Prefs::SetInt(const std::string& key, int value) {
    Store& s = Ready();
    StmtUse use(s.put.get());
    sqlite3_bind_text(s.put.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s.put.get(), 2, value);
    RunWrite(s, s.put.get(), "writing", key);
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    Store& s = Ready();
    StmtUse use(s.get.get());
    if (!Lookup(s, key) || sqlite3_column_type(s.get.get(), 0) != SQLITE_TEXT) return fallback;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get.get(), 0));
    if (!text) return std::string();
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s.get.get(), 0)));
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store& s = Ready();
    StmtUse use(s.put.get());
    sqlite3_bind_text(s.put.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.put.get(), 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    RunWrite(s, s.put.get(), "writing", key);
}

void Prefs::DeleteKey(const std::string& key) {
    Store& s = Ready();
    StmtUse use(s.remove.get());
    sqlite3_bind_text(s.remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    RunWrite(s, s.remove.get(), "deleting", key);
}

void Prefs::DeleteAll() {
    Store& s = Ready();
    StmtUse use(s.removeAll.get());
    RunWrite(s, s.removeAll.get(), "deleting", "every key");
}

Prefs::Kind Prefs::KindOf(const std::string& key) {
    Store& s = Ready();
    StmtUse use(s.get.get());
    if (!Lookup(s, key)) return Kind::None;
    switch (sqlite3_column_type(s.get.get(), 0)) {
        case SQLITE_INTEGER: return Kind::Integer;
        case SQLITE_FLOAT: return Kind::Real;
        case SQLITE_TEXT: return Kind::Text;
        default: return Kind::Blob;
    }
}

std::vector<std::string> Prefs::KeysWithPrefix(const std::string& prefix) {
    Store& s = Ready();
    std::vector<std::string> keys;
    if (!s.db) return keys;
    // rowid order is write order: a copy is always a new row.
    const OneUse q(s.db.get(), "SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1 ORDER BY rowid");
    q.Text(1, prefix);
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(q.get(), 0)));
    }
    return keys;
}

std::string Prefs::KeepCopy(const std::string& key, const std::string& prefix, int keep) {
    Store& s = Ready();
    WriteTransaction t(s, "keeping a copy", key);
    if (!t.Begin()) return "";
    sqlite3* db = s.db.get();

    // The newest copy, and whether it already holds this value (a record that stays damaged
    // over several starts is kept once, not pushing the older copies out).
    const OneUse newest(db,
                        "SELECT c.key, c.value IS (SELECT value FROM prefs WHERE key = ?2), "
                        "EXISTS (SELECT 1 FROM prefs WHERE key = ?2) FROM prefs c "
                        "WHERE substr(c.key, 1, length(?1)) = ?1 ORDER BY c.rowid DESC LIMIT 1");
    newest.Text(1, prefix);
    newest.Text(2, key);
    if (sqlite3_step(newest.get()) == SQLITE_ROW) {
        if (!sqlite3_column_int(newest.get(), 2)) return "";
        if (sqlite3_column_int(newest.get(), 1)) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(newest.get(), 0));
            return text ? text : "";  // nothing written: the transaction rolls back
        }
    } else if (!HasKey(key)) {
        return "";
    }
    sqlite3_reset(newest.get());

    const std::string stamp = prefix + UtcStamp();
    std::string target = stamp;
    for (int n = 2; HasKey(target); ++n) target = stamp + "#" + std::to_string(n);
    const OneUse copy(db, "INSERT INTO prefs(key, value) SELECT ?1, value FROM prefs WHERE key = ?2");
    copy.Text(1, target);
    copy.Text(2, key);
    const OneUse prune(db,
                       "DELETE FROM prefs WHERE key IN (SELECT key FROM prefs WHERE substr(key, 1, length(?1)) = ?1 "
                       "ORDER BY rowid DESC LIMIT -1 OFFSET ?2)");
    prune.Text(1, prefix);
    sqlite3_bind_int(prune.get(), 2, keep < 1 ? 1 : keep);
    if (!t.Run(copy.get()) || !t.Run(prune.get()) || !t.Commit()) return "";
    return target;
}

void Prefs::SetWriteHook(WriteHook hook) { State().hook = hook; }

}  // namespace engine
