#pragma once
// The settings file read behind the game's back, as another program would: raw SQLite, so the
// check does not depend on the store it checks.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace app_test {

// The first column of the first row of `sql` on `file`, or empty when the query fails.
inline std::optional<std::string> QueryText(const std::filesystem::path& file, const std::string& sql,
                                            bool readOnly = true) {
    sqlite3* db = nullptr;
    std::optional<std::string> text;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const unsigned char* value = sqlite3_column_text(statement, 0);
                text = value ? reinterpret_cast<const char*>(value) : "";
            } else if (rc == SQLITE_DONE) {
                text = "";
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return text;
}

// The stored gold, -1 when the file holds none, empty when the file cannot be read.
inline std::optional<int> StoredGold(const std::filesystem::path& file) {
    std::optional<std::string> text = QueryText(file, "SELECT ivalue FROM prefs WHERE key = 'GOLD'");
    if (!text) return std::nullopt;
    return text->empty() ? -1 : std::stoi(*text);
}

}  // namespace app_test
