#pragma once
#include <string>

namespace kitrace {

/// The kit's integer preferences. Ours live in the game's preferences store under keys of
/// their own ("CryptoPrefs.<key>"), so they never meet the game's keys; there is no cipher to
/// pretend with.
class CryptoPrefs {
public:
    static constexpr const char* kKeyPrefix = "CryptoPrefs.";

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// The key as stored in the preferences store.
    static std::string StoredKey(const std::string& key) { return kKeyPrefix + key; }
};

}  // namespace kitrace
