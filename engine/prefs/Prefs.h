#pragma once
#include <string>
#include <vector>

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

    /// What a key holds: the store keeps every value as the kind it was written as.
    enum class Kind { None, Integer, Real, Text, Blob };
    static Kind KindOf(const std::string& key);

    /// Copies the value of key, of whatever kind, to a new key `prefix` + the UTC time
    /// ("2026-12-25T12:16:11Z", then "#2", "#3" within one second) and then keeps only the newest
    /// `keep` copies under prefix. A value equal to the newest copy is not copied again. Returns
    /// the key that holds the copy, empty when key holds nothing or the write failed.
    static std::string KeepCopy(const std::string& key, const std::string& prefix, int keep);
    /// Keys that start with prefix, the oldest written first.
    static std::vector<std::string> KeysWithPrefix(const std::string& prefix);

    /// Where a write stands when the write hook runs.
    enum class WriteStage { Uncommitted, Committed };
    using WriteHook = void (*)(WriteStage stage, const std::string& key);
    /// Fault injection for crash tests: the hook runs in every write, once with the change made
    /// inside its open transaction and once after the commit. Only test code sets it; nothing in
    /// the program (no option, no variable) can.
    static void SetWriteHook(WriteHook hook);
    /// Every write is already committed; kept for callers that ask for a flush.
    static void Save() {}
};

}  // namespace engine
