/*
 * Checks the key-value store kept in an SQLite file: reopening, typed reads, damaged files, kept
 * copies and the write hook. Prefs is static, with one open store at a time, so each test opens it
 * and the fixture closes it. What is really on disk is judged through a second SQLite connection,
 * which also plants value kinds that Prefs has no setter for. Damage is made by writing plain
 * bytes where the database should be.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/fixtures/game/GameFixture.h"

using engine::Prefs;
using kitrace::test::LogCapture;
using kitrace::test::TempDir;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so the result can be compared exactly with what was
// written.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Reads a value through a second connection, as another process would see the file.
std::string ReadWithOtherConnection(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key during the call.
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // Stays in place when no row is found, so a missing key can be told from an empty value.
    std::string out = "<none>";
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

/// Runs one statement through a second connection (for values this store never writes itself).
void ExecWithOtherConnection(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Without the create flag, a wrong path gives an error and not a new empty database.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must be freed by it; on success the pointer is still
    // null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

class PrefsStore : public ::testing::Test {
protected:
    // The body of the destructor runs before the members are destroyed, so the store is closed
    // before dir goes.
    ~PrefsStore() override { Prefs::Close(); }
    TempDir dir;
    // Built from dir, so it must stay declared after it.
    std::string path = dir.File("data/prefs.db");
};

TEST_F(PrefsStore, ValuesSurviveReopening) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("IS_SOUNDS_ENABLED", 0);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int before
    // the minus is applied.
    Prefs::SetInt("big", -2147483647 - 1);
    Prefs::SetString("PersistableStateKey", "{\"coins\":5}");
    Prefs::SetString("empty", "");
    // Holds a two-byte and a four-byte UTF-8 sequence, which must come back byte for byte.
    Prefs::SetString("unicode", "Jos\xC3\xA9 \xF0\x9F\x9A\x97");
    Prefs::SetString("overwritten", "first");
    Prefs::SetString("overwritten", "second");
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("IS_SOUNDS_ENABLED", 1), 0);
    EXPECT_EQ(Prefs::GetInt("big"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetString("PersistableStateKey"), "{\"coins\":5}");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // A stored empty text is a value of its own: the fallback is for keys that are absent or of
    // another kind.
    EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
    EXPECT_EQ(Prefs::GetString("unicode"), "Jos\xC3\xA9 \xF0\x9F\x9A\x97");
    EXPECT_EQ(Prefs::GetString("overwritten"), "second");
    EXPECT_FALSE(Prefs::HasKey("never"));
    EXPECT_EQ(Prefs::GetInt("never", 7), 7);
    EXPECT_EQ(Prefs::GetString("never", "x"), "x");
}

TEST_F(PrefsStore, EveryWriteIsCommittedBeforeItReturns) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetString("PersistableStateKey", "{\"coins\":12}");
    // No close, no flush: another reader of the file sees the write at once.
    EXPECT_EQ(ReadWithOtherConnection(path, "PersistableStateKey"), "{\"coins\":12}");
    // The write-ahead log stands beside the database while the store is open. The other connection
    // reads the commit although the store has not been closed.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    Prefs::DeleteKey("PersistableStateKey");
    EXPECT_EQ(ReadWithOtherConnection(path, "PersistableStateKey"), "<none>");
}

TEST_F(PrefsStore, AValueOfTheOtherKindReadsAsTheFallback) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetString("s", "12");
    Prefs::SetInt("i", 12);
    // Nothing is converted: the text "12" does not read as the number 12, nor the number as text.
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetString("i", "fallback"), "fallback");
    Prefs::SetInt("s", 3);  // a key may change kind
    EXPECT_EQ(Prefs::GetInt("s", -1), 3);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("s"));
    EXPECT_FALSE(Prefs::HasKey("i"));
}

TEST_F(PrefsStore, ADamagedStoreIsMovedAsideNotEmptied) {
    fs::create_directories(fs::path(path).parent_path());
    // Lacks the header an SQLite file starts with, so SQLite cannot take it for a database.
    const std::string garbage = "this was a preferences store once\n" + std::string(5000, 'x');
    // The stream is a temporary and closes at the end of this statement, so the bytes are in the
    // file before Open reads it.
    std::ofstream(path, std::ios::binary) << garbage;
    // Must exist before Open, or the warning would be missed.
    LogCapture log;
    std::string message;
    ASSERT_TRUE(Prefs::Open(path, &message));
    EXPECT_NE(message.find("moved aside"), std::string::npos) << message;
    ASSERT_EQ(log.warnings.size(), 1u);

    std::vector<fs::path> moved;
    for (auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string name = e.path().filename().string();
        // Companion files with these endings may stand beside the moved one, and are left out so
        // that only the database itself is counted.
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.rfind("prefs.db.damaged-", 0) == 0 && !journal) moved.push_back(e.path());
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), garbage);
    EXPECT_NE(message.find(moved[0].string()), std::string::npos);

    // The new store works and keeps what is written from now on.
    Prefs::SetInt("coins", 3);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("coins"), 3);
}

TEST_F(PrefsStore, AStoreThatCannotBeOpenedKeepsValuesInMemory) {
    fs::create_directories(path);  // a directory where the file should be
    std::string message;
    // Open answers false here, yet the setters and getters below still work. The result says
    // whether values will last, not whether the store can be used.
    EXPECT_FALSE(Prefs::Open(path, &message));
    EXPECT_NE(message.find("memory"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_directory(path));  // nothing was moved or removed
    Prefs::SetString("k", "v");
    EXPECT_EQ(Prefs::GetString("k"), "v");
}

// ---- kinds, copies and the write hook ----

TEST_F(PrefsStore, KindOfTellsWhatAKeyHolds) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetInt("int", 3);
    Prefs::SetString("text", "3");
    Prefs::SetString("empty", "");
    // The blob starts with a zero byte, so a copy handled as a C string would lose all of it.
    ExecWithOtherConnection(path, "INSERT INTO prefs VALUES('real', 2.5), ('blob', x'00ff7b')");
    struct Case { const char* key; Prefs::Kind kind; };
    for (const Case c : {Case{"int", Prefs::Kind::Integer}, Case{"text", Prefs::Kind::Text}, Case{"empty", Prefs::Kind::Text},
                         Case{"real", Prefs::Kind::Real}, Case{"blob", Prefs::Kind::Blob}, Case{"none", Prefs::Kind::None}})
        EXPECT_EQ(Prefs::KindOf(c.key), c.kind) << c.key;
}

TEST_F(PrefsStore, KeepCopyKeepsTheValueAsStoredAndOnlyTheNewestCopies) {
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::KeepCopy("record", "record.aside.", 2), "");  // nothing to copy
    EXPECT_TRUE(Prefs::KeysWithPrefix("record.aside.").empty());

    ExecWithOtherConnection(path, "INSERT INTO prefs VALUES('record', x'00ff7b')");
    // KeepCopy returns the key it copied to, or an empty text when there was nothing to copy. The
    // blob keeps its kind.
    const std::string blobCopy = Prefs::KeepCopy("record", "record.aside.", 2);
    ASSERT_NE(blobCopy, "");
    EXPECT_EQ(Prefs::KindOf(blobCopy), Prefs::Kind::Blob);
    EXPECT_EQ(Prefs::KeepCopy("record", "record.aside.", 2), blobCopy);  // the same value: no second copy

    Prefs::SetString("record", "second");
    const std::string second = Prefs::KeepCopy("record", "record.aside.", 2);
    Prefs::SetInt("record", 3);
    const std::string third = Prefs::KeepCopy("record", "record.aside.", 2);
    // With a limit of 2, the third distinct value pushes out the oldest copy, the blob. The keys
    // come back oldest first.
    EXPECT_EQ(Prefs::KeysWithPrefix("record.aside."), (std::vector<std::string>{second, third}));
    EXPECT_NE(second, third);
    EXPECT_EQ(Prefs::GetString(second), "second");
    EXPECT_EQ(Prefs::GetInt(third), 3);
    EXPECT_FALSE(Prefs::HasKey(blobCopy));
    EXPECT_EQ(Prefs::GetInt("record"), 3);  // the original stays
    Prefs::SetString("unrelated.aside.x", "kept");  // another prefix is not pruned
    Prefs::SetString("record", "fourth");
    Prefs::KeepCopy("record", "record.aside.", 2);
    EXPECT_EQ(Prefs::GetString("unrelated.aside.x"), "kept");
}

// The hook is a free function, so what it sees is gathered in globals that a test must clear
// before use.
std::vector<std::pair<Prefs::WriteStage, std::string>> gSeen;
std::string gAbandon;  ///< the key whose write the hook abandons before its commit

// The call is noted before the throw, so an abandoned write still leaves its Uncommitted entry in
// gSeen.
void WatchWrites(Prefs::WriteStage stage, const std::string& key) {
    gSeen.emplace_back(stage, key);
    if (stage == Prefs::WriteStage::Uncommitted && key == gAbandon) throw std::runtime_error("abandoned");
}

TEST_F(PrefsStore, EveryWriteIsOneTransactionTheHookSeesOnBothSidesOfItsCommit) {
    ASSERT_TRUE(Prefs::Open(path));
    Prefs::SetString("record", "before");
    gSeen.clear();
    gAbandon = "record";
    Prefs::SetWriteHook(&WatchWrites);
    EXPECT_THROW(Prefs::SetString("record", "after"), std::runtime_error);
    // Has to be cleared before KeepCopy below, which reports the source key "record" and would be
    // abandoned too.
    gAbandon.clear();
    // Abandoned inside its transaction, the write is undone, seen by this connection and others.
    EXPECT_EQ(Prefs::GetString("record"), "before");
    EXPECT_EQ(ReadWithOtherConnection(path, "record"), "before");

    Prefs::SetInt("n", 1);
    Prefs::DeleteKey("n");
    Prefs::KeepCopy("record", "record.aside.", 5);
    Prefs::DeleteAll();
    // The hook is taken off before the next write, so "unwatched" must not turn up in the list.
    Prefs::SetWriteHook(nullptr);
    Prefs::SetString("unwatched", "x");
    using S = Prefs::WriteStage;
    // Nine entries: one for the abandoned write, which never reached its commit, then a pair each
    // for SetInt, DeleteKey, KeepCopy and DeleteAll. DeleteAll reports one "every key" and not a
    // pair for each key.
    const std::vector<std::pair<S, std::string>> expected = {
        {S::Uncommitted, "record"}, {S::Uncommitted, "n"}, {S::Committed, "n"}, {S::Uncommitted, "n"}, {S::Committed, "n"},
        {S::Uncommitted, "record"}, {S::Committed, "record"}, {S::Uncommitted, "every key"}, {S::Committed, "every key"}};
    EXPECT_EQ(gSeen, expected);
    EXPECT_FALSE(Prefs::HasKey("record"));
    EXPECT_EQ(Prefs::GetString("unwatched"), "x");  // the store works on after an abandoned write
}

}  // namespace
