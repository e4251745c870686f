/*
 * Drives the SQLite settings store against real files in a temporary folder and checks what
 * survives when it closes, loses its file, meets rows it cannot read or cannot write at all. Most
 * tests change values in an inner scope, let the open result go out of scope so that the store
 * closes, then open the same path again and compare. Separate SQLite connections read, alter or
 * lock the file, which tells what is on disk apart from what the store holds in memory. Log
 * captures count the problem lines, because a fault must be reported once and not at each call.
 */
#include "platform/sqlite/sqlite_settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>

#include "engine/log.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/settings_snapshot.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using engine::LogLevel;
using testing::Snapshot;
using testing::TakeSnapshot;

// Both levels are added up, so an expected count of 1 also rules out a second line at the other
// level.
int Problems(const engine::LogCapture& log) { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }

// Runs SQL on the settings file behind the store's back, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ needs a function that returns void and leaves only this helper; the calling test
    // runs on after a failed open.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite leaves `error` null on success, and a null char pointer must not be streamed, hence
    // the fallback to an empty text.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the first row of a query on `file`, read behind the store's back.
std::string RawQueryText(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Comes back unchanged when the file cannot be opened, the SQL fails, no row is found or the
    // value is NULL, so a comparison with a real value fails visibly.
    std::string text = "<error>";
    // Opened read only without the create flag: a missing file gives "<error>" instead of a new
    // empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // Numbers come back as text, so a stored 5 is compared with "5". The text belongs to the
        // statement and has to be copied before the statement is finalized.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            if (const unsigned char* value = sqlite3_column_text(statement, 0))
                text = reinterpret_cast<const char*>(value);
        sqlite3_finalize(statement);
    }
    // Stands outside the branch because SQLite usually hands out a handle even when the open
    // fails, and that handle must be closed too.
    sqlite3_close(db);
    return text;
}

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works without a folder
    // of its own.
    void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }

    // Uses the same path at each call. To test a real reopen, the earlier result must be gone
    // first, or two stores share the file.
    SettingsOpenResult Open(const SqliteSettingsOptions& options = {}) {
        return SqliteSettingsStore::Open(file_, options);
    }

    // Must stay above `file_`: members are initialized in order of declaration, and the path is
    // built from this folder.
    testing::TempFolder temp_;
    fs::path file_ = temp_ / "settings.db";
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveReopenWithTheirTypes) {
    const std::string big(1 << 20, 'x');
    // The length is given because a plain C string would end at the zero byte and leave just "a".
    const std::string withNul("a\0b", 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Lives outside the first session so that it can be compared after that store has closed.
    Snapshot written;
    {
        engine::LogCapture log;
        SettingsOpenResult opened = Open();
        EXPECT_EQ(opened.status, SettingsOpenStatus::Created);
        EXPECT_EQ(Problems(log), 0);
        SqliteSettingsStore& store = *opened.store;
        store.SetInt("zero", 0);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetFloat("half", 0.5f);
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("huge", -std::numeric_limits<float>::max());
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", nan);
        store.SetString("empty", "");
        store.SetString("unicode", "Würmchen 🐛 ワーム");
        store.SetString("big", big);
        store.SetString("nul", withNul);
        store.SetInt("", 7);  // an empty key is a key like any other
        store.SetString("ключ ✓", "v");
        // Same-session reads come from memory.
        EXPECT_EQ(store.GetString("big"), big);
        EXPECT_EQ(store.GetString("nul"), withNul);
        written = TakeSnapshot(store);
    }
    engine::LogCapture log;
    SettingsOpenResult reopened = Open();
    EXPECT_EQ(reopened.status, SettingsOpenStatus::Opened);
    EXPECT_EQ(Problems(log), 0);
    const SqliteSettingsStore& store = *reopened.store;
    EXPECT_EQ(TakeSnapshot(store), written);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    // The smallest positive float turns into 0 if it is rounded or flushed anywhere on the way to
    // disk and back.
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN is not equal to itself, so EXPECT_EQ cannot check it.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_TRUE(store.HasKey("empty"));
    // The default differs from the stored value, which tells an empty string apart from a missing
    // key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "Würmchen 🐛 ワーム");
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetInt(""), 7);
}

TEST_F(SqliteSettingsStoreTest, ReadingAnotherTypeGivesTheDefaultAndRewritingChangesType) {
    // Round 0 checks the values just set, round 1 the same values read from the file; the store
    // closes at the end of each pass.
    for (int round = 0; round < 2; ++round) {
        SettingsOpenResult opened = Open();
        SqliteSettingsStore& store = *opened.store;
        if (round == 0) {
            store.SetInt("coins", 120);
            store.SetFloat("volume", 0.25f);
            store.SetString("name", "Noodle");
            store.SetInt("skin", 3);
            store.SetString("skin", "gold");  // the same key, now a string
        }
        SCOPED_TRACE(round == 0 ? "written" : "reopened");
        // Types are not converted: the int 120 read as a string gives "none", not "120", and read
        // as a float below it gives -1.0.
        EXPECT_EQ(store.GetString("coins", "none"), "none");
        EXPECT_EQ(store.GetFloat("coins", -1.0f), -1.0f);
        EXPECT_EQ(store.GetInt("volume", -1), -1);
        EXPECT_EQ(store.GetInt("name", -1), -1);
        // The first write of "skin" was the int 3; getting -1 shows that the string replaced it
        // and did not join it.
        EXPECT_EQ(store.GetInt("skin", -1), -1);
        EXPECT_EQ(store.GetString("skin"), "gold");
        EXPECT_TRUE(store.HasKey("coins"));
        EXPECT_EQ(store.GetInt("missing", 42), 42);
    }
}

TEST_F(SqliteSettingsStoreTest, DeletionsAndKeysPersist) {
    {
        SettingsOpenResult opened = Open();
        SqliteSettingsStore& store = *opened.store;
        store.SetInt("level", 4);
        store.SetInt("best", 900);
        store.SetString("name", "Noodle");
        store.SetFloat("zoom", 1.5f);
        store.DeleteKey("best");
        // Deleting an absent key must be harmless and must not make the key appear.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("best"));
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level", "name", "zoom"}));
    }
    {
        SettingsOpenResult opened = Open();
        SqliteSettingsStore& store = *opened.store;
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level", "name", "zoom"}));
        EXPECT_EQ(store.GetInt("best", -1), -1);
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
        // Written after DeleteAll in the same session: after the reopen this key must stand alone,
        // with no old row back and the new one not swept away.
        store.SetInt("after-reset", 1);
    }
    SettingsOpenResult opened = Open();
    EXPECT_EQ(opened.store->Keys(), std::vector<std::string>{"after-reset"});
}

// The backup is what the player would lose least with: the state at the last Backup() (each
// match end) or the last clean close, never the state the run started from.
TEST_F(SqliteSettingsStoreTest, FileUsesWriteAheadLogAndBackupHoldsTheLastMatchEndAndCleanClose) {
    const fs::path backup = SqliteSettingsStore::BackupPathFor(file_);
    // Opens a new connection at each call, so it sees the backup file as it is at that moment,
    // even after a new file took its place.
    const auto backedUpCoins = [&] { return RawQueryText(backup, "SELECT ivalue FROM prefs WHERE key = 'coins'"); };
    {
        SettingsOpenResult opened = Open();
        opened.store->SetInt("coins", 5);
        // Checked while the store is open, since SQLite normally deletes the log when the last
        // connection closes.
        EXPECT_TRUE(fs::exists(fs::path(file_) += "-wal"));
        EXPECT_EQ(RawQueryText(file_, "PRAGMA journal_mode"), "wal");
        // "coins" is already set here, so 0 rows means the backup predates it; "0" instead of
        // "<error>" also proves that the backup exists and has its table.
        EXPECT_EQ(RawQueryText(backup, "SELECT count(*) FROM prefs"), "0") << "taken at the open";
        EXPECT_TRUE(opened.store->Backup());
        EXPECT_EQ(backedUpCoins(), "5");
        opened.store->SetInt("coins", 777);
        EXPECT_EQ(backedUpCoins(), "5") << "writes between two backups reach only the store";
    }
    EXPECT_EQ(backedUpCoins(), "777") << "the clean close backs up";
    // In write-ahead mode recent data may sit in a second file beside the database; a backup in
    // "delete" mode can be moved or copied alone.
    EXPECT_EQ(RawQueryText(backup, "PRAGMA journal_mode"), "delete") << "the backup is one self-contained file";
    EXPECT_FALSE(fs::exists(fs::path(backup) += ".tmp"));
    SettingsOpenResult reopened = Open();
    EXPECT_EQ(reopened.store->GetInt("coins"), 777);
}

// A backup interrupted half-way (a crash, a kill) leaves its temp file behind; the last good
// backup is untouched, and the next backup clears the leftover.
TEST_F(SqliteSettingsStoreTest, AnInterruptedBackupKeepsThePreviousOne) {
    const fs::path backup = SqliteSettingsStore::BackupPathFor(file_);
    SettingsOpenResult opened = Open();
    opened.store->SetInt("coins", 12);
    ASSERT_TRUE(opened.store->Backup());
    // Plays the interrupted backup: 5000 bytes that are no database, under the temp name. The next
    // Backup() has to get past them.
    std::ofstream(fs::path(backup) += ".tmp", std::ios::binary) << std::string(5000, 'x');
    EXPECT_EQ(RawQueryText(backup, "SELECT ivalue FROM prefs WHERE key = 'coins'"), "12");
    opened.store->SetInt("coins", 13);
    EXPECT_TRUE(opened.store->Backup());
    EXPECT_EQ(RawQueryText(backup, "SELECT ivalue FROM prefs WHERE key = 'coins'"), "13");
    EXPECT_FALSE(fs::exists(fs::path(backup) += ".tmp"));
}

// A folder where the file should be holds no progress; with a good backup beside it, the game
// goes on from the backup and the folder is kept (moved aside) for a later look.
TEST_F(SqliteSettingsStoreTest, AFolderInTheFilesPlaceGivesWayToTheBackup) {
    {
        SettingsOpenResult opened = Open();
        opened.store->SetInt("coins", 777);
    }
    fs::remove(file_);
    // The log files must not outlive the database they belong to. fs::remove just returns false if
    // a clean close already took them away.
    fs::remove(fs::path(file_) += "-wal");
    fs::remove(fs::path(file_) += "-shm");
    fs::create_directory(file_);
    // The content shows later that the folder was moved whole, not deleted and made anew.
    std::ofstream(file_ / "inside") << "kept";
    engine::LogCapture log;
    SettingsOpenResult opened = Open();
    EXPECT_EQ(opened.status, SettingsOpenStatus::RestoredFromBackup);
    // The database itself is gone, so 777 can only come from the backup written when the first
    // store closed.
    EXPECT_EQ(opened.store->GetInt("coins"), 777);
    EXPECT_EQ(Problems(log), 1);
    ASSERT_FALSE(opened.damagedFile.empty());
    EXPECT_TRUE(fs::exists(opened.damagedFile / "inside"));
    EXPECT_TRUE(fs::is_regular_file(file_));
}

TEST_F(SqliteSettingsStoreTest, RowsTheGameCannotReadAreSkippedWithOneWarning) {
    {
        SettingsOpenResult opened = Open();
        opened.store->SetInt("good", 1);
    }
    // Each row breaks a different rule: 5000000000 is above 2147483647, the largest 32-bit int,
    // 'seven' is text where a number belongs, and the last row has no value at all.
    RawExec(file_,
            "INSERT INTO prefs VALUES('unknown-type', 9, 1, NULL, NULL);"
            "INSERT INTO prefs VALUES('too-big', 1, 5000000000, NULL, NULL);"
            "INSERT INTO prefs VALUES('int-as-text', 1, 'seven', NULL, NULL);"
            "INSERT INTO prefs VALUES('no-string', 3, NULL, NULL, NULL);");
    engine::LogCapture log;
    SettingsOpenResult opened = Open();
    EXPECT_EQ(opened.status, SettingsOpenStatus::Opened);
    EXPECT_EQ(opened.store->Keys(), std::vector<std::string>{"good"});
    EXPECT_EQ(log.Count(LogLevel::Warning, "4 unreadable"), 1);
    EXPECT_EQ(Problems(log), 1);
    // Clearing the store also clears the unreadable rows.
    opened.store->DeleteAll();
    // Closes the store before the next open. Assigning Open() directly would run the new open
    // while the old store still held the file.
    opened = {};
    // Drops the warning of the first open, so the count below covers the second open alone.
    log.Clear();
    opened = Open();
    EXPECT_EQ(Problems(log), 0);
}

// While another connection holds the write lock every write fails: the game keeps seeing its
// values, one line is logged for the whole outage, and the first write that works again puts
// everything on disk.
TEST_F(SqliteSettingsStoreTest, FailedWritesAreLoggedOnceKeptInMemoryAndSavedLater) {
    {
        SettingsOpenResult opened = Open();
        opened.store->SetInt("doomed", 1);
        opened.store->SetInt("coins", 10);
    }
    // Five milliseconds instead of the default wait, so the writes that are bound to fail give up
    // quickly.
    SettingsOpenResult opened = Open({.busyTimeoutMs = 5});
    SqliteSettingsStore& store = *opened.store;

    sqlite3* locker = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &locker), SQLITE_OK);
    // Takes the write lock at once without changing anything. Without IMMEDIATE, SQLite would wait
    // for a first write before locking.
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        // Five changes follow, all failing on disk: memory must show the last state, coins 30 and
        // no "doomed", with one error line for the five.
        store.SetInt("coins", 20);
        store.SetFloat("volume", 0.5f);
        store.SetString("name", "Noodle");
        store.DeleteKey("doomed");
        store.SetInt("coins", 30);
        EXPECT_EQ(store.GetInt("coins"), 30);
        EXPECT_EQ(store.GetString("name"), "Noodle");
        EXPECT_FALSE(store.HasKey("doomed"));
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_EQ(log.Count(LogLevel::Error, "cannot save"), 1);
        EXPECT_EQ(Problems(log), 1);
    }
    ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(locker);
    {
        engine::LogCapture log;
        // The same value again: not new, but the disk still lags, so it is written.
        store.SetInt("coins", 30);
        // One successful write clears the whole backlog, including volume, name and the deletion,
        // not just the key it was called for.
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);
        EXPECT_EQ(Problems(log), 0);
    }
    const Snapshot expected = TakeSnapshot(store);
    opened = {};
    SettingsOpenResult reopened = Open();
    EXPECT_EQ(TakeSnapshot(*reopened.store), expected);
    EXPECT_EQ(reopened.store->GetInt("coins"), 30);
    // This row was on disk before the lock, so its absence proves that the delayed deletion was
    // saved as well.
    EXPECT_FALSE(reopened.store->HasKey("doomed"));
}

// When no database can be used the game still runs, keeping values in memory.
struct UnusableCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    bool fileIsFolder;  // else the parent folder is a regular file
};

// The base fixture already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SqliteSettingsUnusableTest : public SqliteSettingsStoreTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(SqliteSettingsUnusableTest, FallsBackToMemoryWithOneLine) {
    fs::path file;
    if (GetParam().fileIsFolder) {
        file = temp_ / "settings.db";
        // No backup lies beside this folder. With one, the store would move the folder aside and
        // restore, as AFolderInTheFilesPlaceGivesWayToTheBackup shows.
        fs::create_directory(file);
    } else {
        // A regular file as parent: no folder or database can be created below it.
        std::ofstream(temp_ / "blocker") << "x";
        file = temp_ / "blocker" / "settings.db";
    }
    engine::LogCapture log;
    SettingsOpenResult opened = SqliteSettingsStore::Open(file);
    EXPECT_EQ(opened.status, SettingsOpenStatus::MemoryOnly);
    EXPECT_TRUE(opened.store->IsMemoryOnly());
    EXPECT_EQ(log.Count(LogLevel::Error, "in memory"), 1);
    EXPECT_EQ(Problems(log), 1);
    SqliteSettingsStore& store = *opened.store;
    store.SetInt("coins", 3);
    store.SetString("name", "Noodle");
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"coins", "name"}));
    // Still the one line from the open; changes kept in memory add none.
    EXPECT_EQ(Problems(log), 1);
    // Nothing was moved or deleted: the path may hold the player's data on a better day.
    EXPECT_TRUE(opened.damagedFile.empty());
    if (GetParam().fileIsFolder) {
        EXPECT_TRUE(fs::is_directory(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteSettingsUnusableTest,
                         ::testing::Values(UnusableCase{"FolderInTheWay", true}, UnusableCase{"NoSuchFolder", false}),
                         [](const ::testing::TestParamInfo<UnusableCase>& testParam) {
                             return std::string(testParam.param.name);
                         });

TEST_F(SqliteSettingsStoreTest, OpensSettingsFileInDataFolder) {
    // Has to outlive both opens, as the second must find the same data folder as the first.
    ScopedDataFolder folder(temp_ / "data");
    {
        SettingsOpenResult opened = SqliteSettingsStore::OpenInDataFolder();
        EXPECT_EQ(opened.status, SettingsOpenStatus::Created);
        EXPECT_EQ(opened.store->File(), temp_ / "data" / "settings.db");
        opened.store->SetInt("level", 6);
    }
    SettingsOpenResult opened = SqliteSettingsStore::OpenInDataFolder();
    EXPECT_EQ(opened.store->GetInt("level"), 6);
}

}  // namespace
}  // namespace platform
