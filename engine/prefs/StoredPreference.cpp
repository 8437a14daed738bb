#include "engine/prefs/StoredPreference.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace engine {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

StoredPreference Unreadable(const std::string& path, const std::string& why) {
    return {StoredPreference::Status::Unreadable, "cannot read the preferences store " + path + ": " + why};
}

/// A file: URI for path with every byte outside the unreserved set percent-encoded, so nothing in
/// the path can add or change open options.
std::string FileUri(const std::string& path, const char* query) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

}  // namespace

StoredPreference StoredPreference::Read(const std::string& storePath, const std::string& key) {
    std::error_code ec;
    if (!std::filesystem::exists(storePath, ec)) return {Status::NoStore, {}};
    if (!std::filesystem::is_regular_file(storePath, ec)) return Unreadable(storePath, "not a file");
    sqlite3* raw = nullptr;
    // With no write-ahead log beside it the file holds every committed write, and opening it as
    // immutable reads it without making the -wal and -shm files a read-only WAL reader needs.
    // With a log there (the game is running, or was killed), read through it as a reader does.
    const bool logBeside = std::filesystem::exists(storePath + "-wal", ec);
    const std::string uri = FileUri(storePath, logBeside ? "mode=ro" : "immutable=1");
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, CloseDb> db(raw);
    if (rc != SQLITE_OK) return Unreadable(storePath, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(db.get(), 2000);
    sqlite3_stmt* rawStmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT value FROM prefs WHERE key = ?1", -1, &rawStmt, nullptr) != SQLITE_OK)
        return Unreadable(storePath, sqlite3_errmsg(db.get()));
    std::unique_ptr<sqlite3_stmt, FinalizeStmt> stmt(rawStmt);
    sqlite3_bind_text(stmt.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(stmt.get());
    if (step == SQLITE_DONE) return {Status::NoKey, {}};
    if (step != SQLITE_ROW) return Unreadable(storePath, sqlite3_errmsg(db.get()));
    switch (sqlite3_column_type(stmt.get(), 0)) {
        case SQLITE_INTEGER: return {Status::Found, std::to_string(sqlite3_column_int64(stmt.get(), 0))};
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
            return {Status::Found, text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), 0)))
                                        : std::string()};
        }
        default: return Unreadable(storePath, "\"" + key + "\" holds neither an integer nor a text");
    }
}

}  // namespace engine
