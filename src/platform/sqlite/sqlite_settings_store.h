#pragma once
// The settings store the game ships with: player progress in an SQLite file
// (settings.db in the data folder), one row per key.
//
// - Every value is loaded into memory when the store opens, so reads never
//   touch the disk; each write is its own committed transaction (write-ahead
//   log) before SetInt & co. return.
// - At open the file is checked (PRAGMA quick_check). A damaged file is moved
//   aside as settings.db.damaged-YYYYMMDD-HHMMSS (with its -wal/-shm), one line
//   is logged, and the game goes on from the last good backup or, without one,
//   from defaults. Something else in the file's place (a folder) is set aside the
//   same way.
// - Backups: settings.db.bak is the last good copy. It is written after every good
//   open, whenever Backup() is called (the game calls it at each match end) and when
//   the store closes (a clean exit), through a temp file that is checked before it
//   replaces the previous backup, so a crash mid-backup keeps the old one.
// - A file that can be read but not written (a read-only folder) is opened read-only:
//   the player's data is shown, one line says that progress cannot be saved, and
//   writes stay in memory for this run.
// - When no database can be used at all (folder missing or not writable) the
//   store keeps values in memory for this run; it never throws or crashes.
// - A failed write (disk full, file locked) is logged once; the value stays in
//   memory so the running game sees it, and the whole store is written again
//   by the next write that succeeds.
// Not thread-safe: the game uses it from the main thread.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// How far a write is pushed towards storage before the setter returns.
enum class SettingsDurability {
    // synchronous=FULL: the log is flushed to storage on every write; an
    // acknowledged write survives a killed process and a power cut.
    Full,
    // synchronous=NORMAL: survives a killed or crashed process, but the last
    // writes before a power cut or an OS crash may be lost.
    Normal,
};

struct SqliteSettingsOptions {
    SettingsDurability durability = SettingsDurability::Full;
    // How long a write waits for another connection's lock before it fails.
    int busyTimeoutMs = 200;
};

enum class SettingsOpenStatus {
    Opened,              // the existing file passed its check
    Created,             // there was no file: a new, empty store
    RestoredFromBackup,  // the file was damaged and set aside; the last good backup was restored
    ResetToDefaults,     // the file was damaged and set aside; no usable backup, so the store starts empty
    MemoryOnly,          // no database could be used: values live in memory for this run only
    ReadOnly,            // the file could only be read: its values are shown, new ones stay in memory
};

const char* ToString(SettingsOpenStatus status);

struct SettingsOpenResult;

class SqliteSettingsStore final : public engine::SettingsStore {
public:
    // Opens (or creates) the store at `file`. Never fails: the result always holds a
    // usable store and says how it was obtained.
    static SettingsOpenResult Open(const std::filesystem::path& file, const SqliteSettingsOptions& options = {});
    // Opens settings.db in the data folder (memory only when there is no data folder).
    static SettingsOpenResult OpenInDataFolder(const SqliteSettingsOptions& options = {});

    // The last-good copy kept next to `file`.
    static std::filesystem::path BackupPathFor(const std::filesystem::path& file);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    // One transaction for all of them.
    void SetInts(std::span<const std::pair<std::string, int>> values) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;

    // Copies the store to BackupPathFor(File()) as it is now; false (after one warning for a run of
    // failures) when it cannot, or when there is nothing to write to (memory only, read only).
    bool Backup();

    // The database file; empty when the store lives in memory only.
    const std::filesystem::path& File() const { return file_; }
    // No write reaches a file (also true of a read-only store).
    bool IsMemoryOnly() const { return db_ == nullptr; }
    bool IsReadOnly() const { return readOnly_; }
    // True while writes are failing and the disk lags behind memory.
    bool HasUnsavedChanges() const { return needsRewrite_; }

private:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    SqliteSettingsStore() = default;

    template <typename T>
    void Set(std::string_view key, T value);
    // The writers return SQLITE_OK or the SQLite error code.
    // One row, or its deletion when `value` is null.
    int WriteRow(std::string_view key, const Value* value);
    int DeleteEveryRow();
    // The whole cache in one transaction, replacing what is on disk.
    int RewriteAll();
    // Runs after a write attempt: remembers and reports a failure, or the recovery.
    void AfterWrite(int rc);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    ValueMap values_;
    bool needsRewrite_ = false;
    bool readOnly_ = false;
    bool backupWarned_ = false;
};

struct SettingsOpenResult {
    std::unique_ptr<SqliteSettingsStore> store;  // never null
    SettingsOpenStatus status = SettingsOpenStatus::MemoryOnly;
    std::filesystem::path damagedFile;  // where a damaged file was moved, if one was
};

}  // namespace platform
