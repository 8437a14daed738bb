#pragma once
#include <string>

namespace engine {

/// One preference read from a store on disk, for support look-ups such as --print-pref; it sits
/// beside Prefs because it reads the same table. The store is opened read-only: a
/// support look-up never creates the data folder or a store, and never moves a damaged one aside.
struct StoredPreference {
    enum class Status {
        Found,     ///< text holds the value (an integer printed in decimal)
        NoStore,   ///< no store at that path: nothing has been saved yet
        NoKey,     ///< the store holds no such key
        Unreadable ///< the store cannot be opened or read; text says why
    };
    Status status = Status::NoStore;
    std::string text;

    static StoredPreference Read(const std::string& storePath, const std::string& key);
};

}  // namespace engine
