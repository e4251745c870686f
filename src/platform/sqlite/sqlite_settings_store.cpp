#include "platform/sqlite/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "platform/files/data_folder.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The `type` column: which of the value columns holds the value.
enum class StoredType : int { Int = 1, Float = 2, String = 3 };

// The value columns may be NULL because a row fills just the one its type names. The primary key
// on key is what the ON CONFLICT(key) of the upsert depends on.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT"
    ") WITHOUT ROWID";
// ReadValue and OpenChecked read these columns by position, 0 to 4, so the order must stay in step
// with them. Naming the columns also makes preparing fail on a prefs table with another layout.
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue FROM prefs";
// WriteRow binds by these numbers: 1 key, 2 type, 3 int, 4 float, 5 string. Parameters left
// unbound are NULL, so a key that changes from string to int also loses its old svalue.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
    "fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The v2 close matters: it accepts a connection that still has live statements and finishes
// closing when the last one is finalised. OpenChecked can close its connection while its SELECT
// still exists.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Appends to the full name instead of replacing the extension, so settings.db becomes
// settings.db-wal, the name SQLite itself uses.
fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
// is 11, SQLITE_CORRUPT. Without the mask such codes would count as merely unusable.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// The connection's message describes its most recent failing call, so ask for it before using or
// closing the connection again. Without a connection there is only the general text for the code.
std::string ErrorText(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs `sql` to the end and keeps the first column of its first row.
int QueryFirstText(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    // Stepping goes on past the first row because an error can still turn up later, and the caller
    // must see it. A NULL in the first column reads as an empty string.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (first) {
            const unsigned char* text = sqlite3_column_text(raw, 0);
            firstRow = text ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    // Reaching the end is reported as SQLITE_OK, so callers compare with one success code for
    // queries and plain statements alike.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The text must therefore outlive
// the step; WriteRow steps and clears the bindings before it returns.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL; an empty string must stay an empty string.
    sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// The byte count keeps text with embedded NULs whole. It is asked for after the text, since
// fetching the text may convert the value and change its size.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

// Opening a file ends in one of these.
enum class Verdict {
    Ok,        // checked and loaded
    Damaged,   // the file is not a sound settings database
    Unusable,  // the file may be fine, but cannot be used now (no permission, I/O error, locked)
};

// Unusable is the starting verdict, so a result that was never filled in cannot pass for a good
// one. The connection is open only with Ok; otherwise reason says what went wrong.
struct CheckedDatabase {
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    DbHandle db;
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values;
    int unreadableRows = 0;
};

// One row of the prefs table, or empty when the row cannot be read as the game wrote it.
std::optional<std::variant<int, float, std::string>> ReadValue(sqlite3_stmt* row) {
    // SQLite columns do not enforce their declared type, and its column functions convert
    // silently: the text 'abc' in ivalue would read as 0. Checking the stored type first turns
    // such a row into an unreadable one.
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    switch (static_cast<StoredType>(sqlite3_column_int64(row, 1))) {
        case StoredType::Int: {
            if (sqlite3_column_type(row, 2) != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            // SQLite integers have 64 bits. A stored 2147483648 is refused here instead of
            // wrapping to a negative int.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
            return static_cast<int>(value);
        }
        case StoredType::Float:
            switch (sqlite3_column_type(row, 3)) {
                case SQLITE_FLOAT:
                case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(row, 3));
                // SQLite stores a NaN as NULL.
                case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
                default: return std::nullopt;
            }
        case StoredType::String:
            if (sqlite3_column_type(row, 4) != SQLITE_TEXT) return std::nullopt;
            return ColumnText(row, 4);
    }
    // Reached for a type number that is none of the three known ones.
    return std::nullopt;
}

// Every SQLite database starts with these 16 bytes. Checking them before SQLite opens the file
// keeps a file that is plainly not a database (and its -wal) exactly as it was found: SQLite
// would otherwise take over a -wal beside it and rewrite it.
std::optional<std::string> HeaderProblem(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    std::error_code ec;
    // A missing or empty file is no header problem: SQLite may create the first, and OpenChecked
    // judges the second together with its log.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0) return std::nullopt;
    char header[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // unreadable: SQLite reports why
    in.read(header, sizeof header);
    // The count catches short files: one of 10 bytes yields 10, not 16, and is reported without
    // looking at its contents.
    if (in.gcount() == static_cast<std::streamsize>(sizeof header) && std::memcmp(header, kMagic, sizeof header) == 0)
        return std::nullopt;
    return std::string("not a database: unknown header");
}

// Opens `file` (creating it when missing), checks it, switches it to the write-ahead log and
// loads every value.
// `readOnly` opens an existing file without changing it (a folder the game may not write to):
// the layout is read as it is and nothing is switched or created.
CheckedDatabase OpenChecked(const fs::path& file, const SqliteSettingsOptions& options, bool readOnly = false) {
    CheckedDatabase result;
    auto fail = [&result](int code, std::string_view step) -> CheckedDatabase {
        result.verdict = IsDamage(code) ? Verdict::Damaged : Verdict::Unusable;
        result.reason = std::string(step) + ": " + ErrorText(result.db.get(), code);
        result.db.reset();
        return std::move(result);
    };

    // A file cut to nothing (e.g. a copy interrupted by a power cut) would open as a valid
    // empty database and silently lose everything; it is treated as damaged so the backup
    // gets its chance. A brand-new database whose first pages still sit in the log is fine.
    std::error_code ec;
    // Something other than a file where the store should be (a folder, a pipe) holds no
    // progress, and SQLite cannot open it: it is set aside like a damaged file, so the backup
    // gets its chance.
    if (const fs::file_status status = fs::status(file, ec);
        fs::exists(status) && status.type() != fs::file_type::regular) {
        result.verdict = Verdict::Damaged;
        result.reason = status.type() == fs::file_type::directory ? "a folder, not a file" : "not a regular file";
        return result;
    }
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec) {
        const fs::path wal = WithSuffix(file, "-wal");
        if (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) {
            result.verdict = Verdict::Damaged;
            result.reason = "the file is empty";
            return result;
        }
    }
    if (std::optional<std::string> problem = HeaderProblem(file)) {
        result.verdict = Verdict::Damaged;
        result.reason = *problem;
        return result;
    }

    sqlite3* raw = nullptr;
    int rc = SQLITE_OK;
    std::string check;
    if (readOnly) {
        // A read-only open still wants to make the log's index beside the file; where the folder
        // forbids that and no log is left over, the file is read as it stands (immutable).
        const fs::path wal = WithSuffix(file, "-wal");
        const bool noLog = !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0;
        for (const bool immutable : {false, true}) {
            if (immutable && !noLog) break;
            const std::string uri = "file:" + file.string() + (immutable ? "?immutable=1" : "");
            sqlite3* attempt = nullptr;
            rc = sqlite3_open_v2(immutable ? uri.c_str() : file.c_str(), &attempt,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (immutable ? SQLITE_OPEN_URI : 0),
                                 nullptr);
            result.db.reset(attempt);
            if (rc == SQLITE_OK) {
                sqlite3_extended_result_codes(attempt, 1);
                rc = QueryFirstText(attempt, "PRAGMA quick_check", check);
            }
            if (rc == SQLITE_OK) break;
        }
        raw = result.db.get();
        if (rc != SQLITE_OK) return fail(rc, "read-only open");
    } else {
        rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
        result.db.reset(raw);
        if (rc != SQLITE_OK) return fail(rc, "open");
        // SQLite quietly opens a file it may not write for reading only; every write would fail.
        if (sqlite3_db_readonly(raw, "main") == 1) {
            result.reason = "the file may only be read";
            result.db.reset();
            return result;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, options.busyTimeoutMs);
        if ((rc = QueryFirstText(raw, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc, "quick_check");
    }
    if (check != "ok") {
        result.verdict = Verdict::Damaged;
        result.reason = "quick_check: " + check;
        result.db.reset();
        return result;
    }

    // The layout is checked before anything changes the file, so that another program's file
    // is set aside exactly as it was.
    if (!readOnly && (rc = Exec(raw, kCreateTable)) != SQLITE_OK) return fail(rc, "creating the table");
    sqlite3_stmt* rawSelect = nullptr;
    rc = sqlite3_prepare_v2(raw, kSelectAll, -1, &rawSelect, nullptr);
    StatementHandle select(rawSelect);
    if (rc != SQLITE_OK) {
        // A prefs table without the expected columns: some other program's file.
        if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_FORMAT;
        return fail(rc, "unexpected table layout");
    }

    if (!readOnly) {
        std::string mode;
        if ((rc = QueryFirstText(raw, "PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return fail(rc, "journal_mode");
        if (mode != "wal")
            engine::Log::Warning("settings: '" + file.string() + "' cannot use a write-ahead log (journal mode " +
                                 mode + "); writes still commit one by one");
        const char* synchronous = options.durability == SettingsDurability::Full ? "PRAGMA synchronous=FULL"
                                                                                 : "PRAGMA synchronous=NORMAL";
        if ((rc = Exec(raw, synchronous)) != SQLITE_OK) return fail(rc, "synchronous");
    }

    while ((rc = sqlite3_step(rawSelect)) == SQLITE_ROW) {
        std::optional<std::variant<int, float, std::string>> value = ReadValue(rawSelect);
        if (!value) {
            ++result.unreadableRows;
            continue;
        }
        result.values.insert_or_assign(ColumnText(rawSelect, 0), std::move(*value));
    }
    if (rc != SQLITE_DONE) return fail(rc, "reading the values");

    result.verdict = Verdict::Ok;
    return result;
}

// Errors are not reported. A missing file is none for fs::remove, and one that cannot be deleted
// is met again when the caller next opens the path.
void RemoveDatabaseFiles(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(WithSuffix(file, suffix), ec);
}

// Moves a damaged file and its companions to settings.db.damaged-YYYYMMDD-HHMMSS[-N].
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::error_code ec;
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path target = base;
    // Two moves within one second share a stamp, so the names run base, base-2, base-3. The -wal
    // name is tested too, because a log can have been moved without a main file. Renaming onto a
    // taken name would replace what is there.
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n)
        target = WithSuffix(base, "-" + std::to_string(n));

    // The main file goes first: if it cannot be moved, the function returns with the companions
    // still beside it.
    if (fs::exists(file, ec)) {
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        // The suffix goes after the new name, so SQLite still finds the log that belongs to the
        // moved file.
        fs::rename(companion, WithSuffix(target, suffix), ec);
        // A log left behind would be replayed into the new database: it must go either way.
        if (ec && !fs::remove(companion, ec)) {
            error = "cannot clear '" + companion.string() + "': " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// Copies every page of `from` into `to` with SQLite's online backup.
int CopyDatabase(sqlite3* from, sqlite3* to) {
    // Errors of this call are recorded on the destination connection, which is why the code is
    // read from there.
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return sqlite3_extended_errcode(to);
    // A count of -1 copies all remaining pages in one step.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // Finishing comes first in either case, as it frees the backup object. The step's code is then
    // preferred, because finishing does not report a step that was merely busy or locked.
    if (stepped != SQLITE_DONE) return stepped;
    return finished;
}

// Writes a verified copy of `db` to `backupFile`: the pages go to a temp file beside it (SQLite's
// online backup, so writes may go on meanwhile), the copy is checked, and only then renamed over
// the old backup. A crash or a kill at any point leaves the previous backup whole.
bool WriteBackup(sqlite3* db, const fs::path& backupFile, std::string& why) {
    const fs::path temp = WithSuffix(backupFile, ".tmp");
    RemoveDatabaseFiles(temp);  // what an interrupted backup left
    int rc = SQLITE_OK;
    {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
        DbHandle copy(raw);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(raw, 1);
            rc = CopyDatabase(db, raw);
        }
        std::string answer;
        // Keep the copy a single self-contained file.
        if (rc == SQLITE_OK) rc = QueryFirstText(raw, "PRAGMA journal_mode=DELETE", answer);
        if (rc == SQLITE_OK) rc = QueryFirstText(raw, "PRAGMA quick_check", answer);
        if (rc == SQLITE_OK && answer != "ok") {
            why = "the copy failed its check (" + answer + ")";
            copy.reset();
            RemoveDatabaseFiles(temp);
            return false;
        }
        if (rc != SQLITE_OK) {
            why = ErrorText(raw, rc);
            copy.reset();
            RemoveDatabaseFiles(temp);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, backupFile, ec);
    if (ec) {
        why = "cannot put the copy in place: " + ec.message();
        RemoveDatabaseFiles(temp);
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = open(backupFile.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

// Puts the last good backup in place of `file`, if there is one that passes its check.
bool RestoreBackup(const fs::path& backupFile, const fs::path& file, std::string& whyNot) {
    std::error_code ec;
    if (!fs::exists(backupFile, ec)) {
        whyNot = "no backup";
        return false;
    }
    if (std::optional<std::string> problem = HeaderProblem(backupFile)) {
        whyNot = "the backup is damaged too (" + *problem + ")";
        return false;
    }
    sqlite3* rawSource = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a backup that vanishes after the check above is an
    // error and not a new empty database.
    int rc = sqlite3_open_v2(backupFile.c_str(), &rawSource, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle source(rawSource);
    std::string check;
    if (rc == SQLITE_OK) rc = QueryFirstText(rawSource, "PRAGMA quick_check", check);
    if (rc == SQLITE_OK && check != "ok") {
        whyNot = "the backup is damaged too (quick_check: " + check + ")";
        return false;
    }
    // The number itself is not used. The query fails when there is no prefs table, which a sound
    // database of another kind would pass quick_check without.
    if (rc == SQLITE_OK) rc = QueryFirstText(rawSource, "SELECT count(*) FROM prefs", check);
    if (rc != SQLITE_OK) {
        whyNot = std::string(IsDamage(rc) ? "the backup is damaged too (" : "the backup cannot be used (") +
                 ErrorText(rawSource, rc) + ")";
        return false;
    }

    sqlite3* rawTarget = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &rawTarget, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                         nullptr);
    DbHandle target(rawTarget);
    // A failure can leave a partly written target behind; Open deletes it before it starts from
    // defaults.
    if (rc == SQLITE_OK) rc = CopyDatabase(rawSource, rawTarget);
    if (rc != SQLITE_OK) {
        whyNot = "the backup could not be copied (" + ErrorText(rawTarget, rc) + ")";
        return false;
    }
    return true;
}

bool SameValue(int a, int b) { return a == b; }
// Comparing bits makes a NaN equal to the same NaN, so storing it repeatedly costs no write. It
// also tells 0.0 from -0.0, which == would not, so a change of sign is saved.
bool SameValue(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameValue(const std::string& a, const std::string& b) { return a == b; }

}  // namespace

const char* ToString(SettingsOpenStatus status) {
    switch (status) {
        case SettingsOpenStatus::Opened: return "opened";
        case SettingsOpenStatus::Created: return "created";
        case SettingsOpenStatus::RestoredFromBackup: return "restored from backup";
        case SettingsOpenStatus::ResetToDefaults: return "reset to defaults";
        case SettingsOpenStatus::MemoryOnly: return "memory only";
        case SettingsOpenStatus::ReadOnly: return "read only";
    }
    return "?";
}

// The backup sits beside the file: settings.db gives settings.db.bak.
fs::path SqliteSettingsStore::BackupPathFor(const fs::path& file) { return WithSuffix(file, ".bak"); }

SettingsOpenResult SqliteSettingsStore::Open(const fs::path& file, const SqliteSettingsOptions& options) {
    SettingsOpenResult result;
    result.store.reset(new SqliteSettingsStore());
    const std::string name = "'" + file.string() + "'";
    const std::string memoryOnly = "keeping settings in memory for this run";

    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    CheckedDatabase checked = OpenChecked(file, options);
    // A folder (or a pipe) in the file's place is moved aside only when a backup can take its
    // place; without one the path is left as it is and the run keeps its values in memory.
    if (checked.verdict == Verdict::Damaged && !fs::is_regular_file(file, ec) &&
        !fs::is_regular_file(BackupPathFor(file), ec))
        checked.verdict = Verdict::Unusable;

    if (checked.verdict == Verdict::Unusable && existed && fs::is_regular_file(file, ec)) {
        // The file may still be read (a read-only folder or file): the player's progress is
        // shown, and said once to be kept for this run only.
        CheckedDatabase readable = OpenChecked(file, options, /*readOnly=*/true);
        if (readable.verdict == Verdict::Ok) {
            engine::Log::Warning("settings: " + name + " can only be read (" + checked.reason +
                                 "); showing the saved progress, but progress made now cannot be saved");
            result.status = SettingsOpenStatus::ReadOnly;
            result.store->values_ = std::move(readable.values);
            result.store->file_ = file;
            result.store->readOnly_ = true;
            return result;
        }
    }
    if (checked.verdict == Verdict::Unusable) {
        engine::Log::Error("settings: cannot use " + name + " (" + checked.reason + "); " + memoryOnly);
        return result;
    }
    if (checked.verdict == Verdict::Ok) {
        result.status = existed ? SettingsOpenStatus::Opened : SettingsOpenStatus::Created;
    } else {
        // Damaged: set the file aside (never delete the player's data), then start again
        // from the backup or from defaults. Everything that happens is told in one line.
        std::string line = "settings: " + name + " is damaged (" + checked.reason + ")";
        checked = CheckedDatabase{};
        std::string error;
        std::optional<fs::path> aside = MoveAside(file, error);
        if (!aside) {
            engine::Log::Error(line + "; it cannot be moved aside (" + error + "); " + memoryOnly);
            return result;
        }
        result.damagedFile = *aside;
        line += "; moved it to '" + aside->filename().string() + "'";

        std::string whyNoBackup;
        bool restored = RestoreBackup(BackupPathFor(file), file, whyNoBackup);
        if (restored) {
            checked = OpenChecked(file, options);
            if (checked.verdict != Verdict::Ok) {
                restored = false;
                whyNoBackup = "the restored backup failed its check (" + checked.reason + ")";
            }
        }
        if (!restored) {
            checked = CheckedDatabase{};
            RemoveDatabaseFiles(file);
            checked = OpenChecked(file, options);
        }
        if (checked.verdict != Verdict::Ok) {
            engine::Log::Error(line + "; a new file cannot be made either (" + checked.reason + "); " + memoryOnly);
            return result;
        }
        if (restored) {
            result.status = SettingsOpenStatus::RestoredFromBackup;
            line += "; restored the last good backup (" + std::to_string(checked.values.size()) + " values)";
        } else {
            result.status = SettingsOpenStatus::ResetToDefaults;
            line += "; starting from defaults: " + whyNoBackup;
        }
        engine::Log::Warning(line);
    }

    SqliteSettingsStore& store = *result.store;
    store.values_ = std::move(checked.values);
    if (checked.unreadableRows > 0)
        engine::Log::Warning("settings: ignored " + std::to_string(checked.unreadableRows) + " unreadable values in " +
                             name);

    sqlite3* db = checked.db.get();
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &store.upsert_}, {kDelete, &store.delete_}, {kDeleteAll, &store.deleteAll_}};
    for (const auto& [sql, slot] : statements) {
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) {
            engine::Log::Error("settings: cannot prepare writes to " + name + " (" + ErrorText(db, rc) + "); " +
                               memoryOnly);
            for (sqlite3_stmt** other : {&store.upsert_, &store.delete_, &store.deleteAll_}) {
                sqlite3_finalize(*other);
                *other = nullptr;
            }
            result.status = SettingsOpenStatus::MemoryOnly;
            return result;
        }
    }
    store.db_ = checked.db.release();
    store.file_ = file;
    // The file passed its check: it is the last good copy now.
    store.Backup();
    return result;
}

SettingsOpenResult SqliteSettingsStore::OpenInDataFolder(const SqliteSettingsOptions& options) {
    if (std::optional<fs::path> file = DataPath("settings.db")) return Open(*file, options);
    engine::Log::Error("settings: no data folder; keeping settings in memory for this run");
    SettingsOpenResult result;
    result.store.reset(new SqliteSettingsStore());
    return result;
}

bool SqliteSettingsStore::Backup() {
    if (!db_) return false;
    std::string why;
    if (WriteBackup(db_, BackupPathFor(file_), why)) {
        backupWarned_ = false;
        return true;
    }
    // Failing here costs only the safety net: one warning per run of failures, and the game goes on.
    if (!backupWarned_)
        engine::Log::Warning("settings: could not back up '" + file_.string() + "' to '" +
                             BackupPathFor(file_).filename().string() + "': " + why);
    backupWarned_ = true;
    return false;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // A clean exit leaves a backup of everything saved.
    Backup();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
}

// The stored type must match the question: a value saved with SetInt gives GetFloat its default,
// with no conversion. The other getters keep the same rule.
int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SqliteSettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SqliteSettingsStore::SetInts(std::span<const std::pair<std::string, int>> values) {
    for (const auto& [key, value] : values) values_[key] = Value(value);
    if (!db_) return;
    if (needsRewrite_) {
        AfterWrite(RewriteAll());
        return;
    }
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    for (auto it = values.begin(); rc == SQLITE_OK && it != values.end(); ++it) {
        const Value stored(it->second);
        rc = WriteRow(it->first, &stored);
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    AfterWrite(rc);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

template <typename T>
void SqliteSettingsStore::Set(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Value(std::move(value))).first;
    } else {
        // Games tend to store the same value again and again (every frame, every screen);
        // an unchanged value costs no disk write.
        const T* current = std::get_if<T>(&it->second);
        // While a rewrite is pending even an unchanged value goes on, so that it serves as another
        // try at saving.
        if (current && SameValue(*current, value) && !needsRewrite_) return;
        it->second = Value(std::move(value));
    }
    if (!db_) return;
    // After a failed write the table may lack earlier changes too. If saving key A failed and B is
    // set next, writing B alone would leave A out, so the whole map is written.
    AfterWrite(needsRewrite_ ? RewriteAll() : WriteRow(it->first, &it->second));
}

// Deleting an absent key normally does nothing. With a rewrite pending it still retries the save,
// since the table may hold rows the map has already dropped.
void SqliteSettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    } else if (!needsRewrite_) {
        return;
    }
    if (!db_) return;
    // The caller's key is used because erasing destroyed the map's copy. A null value asks
    // WriteRow for a delete.
    AfterWrite(needsRewrite_ ? RewriteAll() : WriteRow(key, nullptr));
}

void SqliteSettingsStore::DeleteAll() {
    values_.clear();
    if (!db_) return;
    AfterWrite(needsRewrite_ ? RewriteAll() : DeleteEveryRow());
}

std::vector<std::string> SqliteSettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

// A null value deletes the row, any other stores it. The type number written here decides which
// column ReadValue looks at when the row is loaded.
int SqliteSettingsStore::WriteRow(std::string_view key, const Value* value) {
    sqlite3_stmt* statement = value ? upsert_ : delete_;
    BindText(statement, 1, key);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Int));
            sqlite3_bind_int(statement, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Float));
            // Every float fits a double exactly, so it comes back unchanged. SQLite turns a NaN
            // into NULL, and ReadValue turns that back into a NaN.
            sqlite3_bind_double(statement, 4, static_cast<double>(*f));
        } else {
            sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::String));
            BindText(statement, 5, std::get<std::string>(*value));
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // Resetting keeps the bindings. Without this, an int 5 followed by a string would store the
    // string's row with ivalue 5 as well, and the statement would still point at the previous
    // caller's text.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteSettingsStore::DeleteEveryRow() {
    const int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Makes the table equal to the map in one transaction, so a failure halfway leaves the old rows in
// place. BEGIN IMMEDIATE asks for the write lock at the start, so a lock held by others shows
// before any work is done.
int SqliteSettingsStore::RewriteAll() {
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = DeleteEveryRow();
    for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) rc = WriteRow(it->first, &it->second);
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    // SQLite rolls back by itself after some errors, such as a full disk. Autocommit is then on
    // again and there is nothing left to undo. The first error stays in rc for the log.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return rc;
}

// Tracks an outage through needsRewrite_: the first failure sets it and logs, further failures are
// silent, and the first success clears it. Clearing is right because the callers choose RewriteAll
// while the flag is set, so that success covered the whole map.
void SqliteSettingsStore::AfterWrite(int rc) {
    if (rc == SQLITE_OK) {
        if (needsRewrite_) {
            needsRewrite_ = false;
            engine::Log::Info("settings: saving to '" + file_.string() + "' works again; every value is on disk");
        }
        return;
    }
    // One line per outage, not one per write: the game may keep writing while the disk is full.
    if (!needsRewrite_) {
        needsRewrite_ = true;
        engine::Log::Error("settings: cannot save to '" + file_.string() + "' (" + sqlite3_errstr(rc) + ", code " +
                           std::to_string(rc) + "); values are kept in memory and saved once writing works again");
    }
}

}  // namespace platform
