#pragma once
#include <string>

namespace engine {

/// The persistent preferences store: integers and strings by key, in SQLite (WAL). Every write
/// is committed before it returns. A damaged store is moved aside (reported in the log and by
/// Open's message), never silently emptied.
class Prefs {
public:
    /// Opens or creates the store at path (":memory:" for a store that lives with the process).
    /// Returns false with a message when it cannot; the store then works in memory.
    static bool Open(const std::string& path, std::string* message = nullptr);
    static void Close();
    static bool IsOpen();
    static const std::string& Path();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int fallback = 0);  ///< fallback also when the key holds a string
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Every write is already committed; kept for callers that ask for a flush.
    static void Save() {}
};

}  // namespace engine
