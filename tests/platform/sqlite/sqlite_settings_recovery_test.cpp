// A damaged settings file must never stop the game: it is detected at open, set aside intact
// for a later look, and the game continues from the last good backup or from defaults.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "engine/log.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/settings_snapshot.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using engine::LogLevel;
using testing::Snapshot;
using testing::TakeSnapshot;

int Problems(const engine::LogCapture& log) { return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error); }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

enum class Damage {
    GarbageEverywhere,
    GarbageHeader,
    GarbagePages,
    BrokenFreeList,  // every value still reads fine; only the integrity check sees it
    TruncatedToHalf,
    TruncatedToNothing,
    OtherProgramsFile,
};
enum class Backup { Kept, Missing, AlsoDamaged };

const char* Name(Damage damage) {
    switch (damage) {
        case Damage::GarbageEverywhere: return "GarbageEverywhere";
        case Damage::GarbageHeader: return "GarbageHeader";
        case Damage::GarbagePages: return "GarbagePages";
        case Damage::BrokenFreeList: return "BrokenFreeList";
        case Damage::TruncatedToHalf: return "TruncatedToHalf";
        case Damage::TruncatedToNothing: return "TruncatedToNothing";
        case Damage::OtherProgramsFile: return "OtherProgramsFile";
    }
    return "?";
}

const char* Name(Backup backup) {
    switch (backup) {
        case Backup::Kept: return "BackupKept";
        case Backup::Missing: return "BackupMissing";
        case Backup::AlsoDamaged: return "BackupAlsoDamaged";
    }
    return "?";
}

void Apply(Damage damage, const fs::path& file) {
    std::string bytes = ReadAll(file);
    ASSERT_GT(bytes.size(), 16384u) << "the history should span several pages";
    switch (damage) {
        case Damage::GarbageEverywhere: bytes = Garbage(bytes.size(), 1); break;
        case Damage::GarbageHeader: bytes.replace(0, 100, std::string(100, 'Z')); break;
        case Damage::GarbagePages: bytes.replace(4096, 8192, Garbage(8192, 2)); break;
        case Damage::BrokenFreeList:
            // Header fields at 32 and 36 (big-endian): first free-list page far past the end, five pages.
            bytes.replace(32, 8, std::string("\x00\x00\x7f\xff\x00\x00\x00\x05", 8));
            break;
        case Damage::TruncatedToHalf: bytes.resize(bytes.size() / 2); break;
        case Damage::TruncatedToNothing: bytes.clear(); break;
        case Damage::OtherProgramsFile: {
            fs::remove(file);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'00');",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            return;
        }
    }
    WriteAll(file, bytes);
}

class SqliteSettingsRecoveryTest : public ::testing::TestWithParam<std::tuple<Damage, Backup>> {
protected:
    // Building the history needs no power-cut safety; it only has to be fast.
    static constexpr SqliteSettingsOptions kQuick{.durability = SettingsDurability::Normal};

    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        // First session: a few hundred values, enough pages for damage to land in the data.
        {
            SettingsOpenResult opened = SqliteSettingsStore::Open(file_, kQuick);
            ASSERT_EQ(opened.status, SettingsOpenStatus::Created);
            for (int i = 0; i < 300; ++i) {
                opened.store->SetInt("level." + std::to_string(i), i);
                opened.store->SetString("note." + std::to_string(i), std::string(120, static_cast<char>('a' + i % 26)));
            }
            firstSession_ = TakeSnapshot(*opened.store);
        }
        // Second session: more progress, backed up when the store closes (a clean exit).
        SettingsOpenResult opened = SqliteSettingsStore::Open(file_, kQuick);
        ASSERT_EQ(opened.status, SettingsOpenStatus::Opened);
        opened.store->SetInt("coins", 999);
        opened.store->SetInt("level.0", -1);
        lastSession_ = TakeSnapshot(*opened.store);
    }

    testing::TempFolder temp_;
    fs::path file_ = temp_ / "settings.db";
    fs::path backup_ = SqliteSettingsStore::BackupPathFor(file_);
    Snapshot firstSession_;
    Snapshot lastSession_;
};

TEST_P(SqliteSettingsRecoveryTest, DamagedFileIsSetAsideAndGameStartsFromBackupOrDefaults) {
    const auto [damage, backup] = GetParam();
    if (backup == Backup::Missing) fs::remove(backup_);
    if (backup == Backup::AlsoDamaged) WriteAll(backup_, Garbage(fs::file_size(backup_), 3));
    Apply(damage, file_);
    if (HasFatalFailure()) return;
    const std::string damagedBytes = ReadAll(file_);

    engine::LogCapture log;
    SettingsOpenResult opened = SqliteSettingsStore::Open(file_);

    // Set aside intact under a dated name.
    ASSERT_FALSE(opened.damagedFile.empty());
    EXPECT_TRUE(
        std::regex_match(opened.damagedFile.filename().string(), std::regex(R"(settings\.db\.damaged-\d{8}-\d{6})")))
        << opened.damagedFile;
    EXPECT_EQ(opened.damagedFile.parent_path(), temp_.Path());
    ASSERT_TRUE(fs::exists(opened.damagedFile));
    EXPECT_EQ(ReadAll(opened.damagedFile), damagedBytes);

    // One line says what happened and where the file went.
    EXPECT_EQ(Problems(log), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
    EXPECT_TRUE(log.Contains(opened.damagedFile.filename().string()));

    if (backup == Backup::Kept) {
        EXPECT_EQ(opened.status, SettingsOpenStatus::RestoredFromBackup);
        // The backup holds everything the last session saved, not the state it started from.
        EXPECT_EQ(TakeSnapshot(*opened.store), lastSession_);
        EXPECT_NE(lastSession_, firstSession_);
        EXPECT_EQ(opened.store->GetInt("coins"), 999);
    } else {
        EXPECT_EQ(opened.status, SettingsOpenStatus::ResetToDefaults);
        EXPECT_TRUE(opened.store->Keys().empty());
        EXPECT_TRUE(log.Contains(backup == Backup::Missing ? "no backup" : "backup is damaged"));
    }

    // The new file is a working store again.
    opened.store->SetInt("after", 1);
    const Snapshot expected = TakeSnapshot(*opened.store);
    opened = {};
    log.Clear();
    SettingsOpenResult reopened = SqliteSettingsStore::Open(file_);
    EXPECT_EQ(reopened.status, SettingsOpenStatus::Opened);
    EXPECT_EQ(TakeSnapshot(*reopened.store), expected);
    EXPECT_EQ(Problems(log), 0);
}

INSTANTIATE_TEST_SUITE_P(Damages, SqliteSettingsRecoveryTest,
                         ::testing::Combine(::testing::Values(Damage::GarbageEverywhere, Damage::GarbageHeader,
                                                              Damage::GarbagePages, Damage::BrokenFreeList,
                                                              Damage::TruncatedToHalf, Damage::TruncatedToNothing,
                                                              Damage::OtherProgramsFile),
                                            ::testing::Values(Backup::Kept, Backup::Missing, Backup::AlsoDamaged)),
                         [](const ::testing::TestParamInfo<std::tuple<Damage, Backup>>& testParam) {
                             return std::string(Name(std::get<0>(testParam.param))) + "_" +
                                    Name(std::get<1>(testParam.param));
                         });

// The log files beside a damaged database belong to it: left behind, SQLite would replay an
// old log into the new file.
TEST(SqliteSettingsRecovery, CompanionFilesMoveWithTheDamagedFileAndNamesNeverCollide) {
    testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path file = temp / "settings.db";
    std::vector<fs::path> damagedFiles;
    for (int round = 0; round < 2; ++round) {
        fs::remove(SqliteSettingsStore::BackupPathFor(file));
        WriteAll(file, Garbage(8192, 10 + round));
        WriteAll(fs::path(file) += "-wal", "old log " + std::to_string(round));
        WriteAll(fs::path(file) += "-shm", "old index " + std::to_string(round));
        engine::LogCapture log;
        SettingsOpenResult opened = SqliteSettingsStore::Open(file);
        EXPECT_EQ(opened.status, SettingsOpenStatus::ResetToDefaults);
        EXPECT_EQ(Problems(log), 1);
        ASSERT_FALSE(opened.damagedFile.empty());
        EXPECT_EQ(ReadAll(fs::path(opened.damagedFile) += "-wal"), "old log " + std::to_string(round));
        EXPECT_EQ(ReadAll(fs::path(opened.damagedFile) += "-shm"), "old index " + std::to_string(round));
        damagedFiles.push_back(opened.damagedFile);
        opened.store->SetInt("round", round);
        opened = {};
        SettingsOpenResult reopened = SqliteSettingsStore::Open(file);
        EXPECT_EQ(reopened.store->GetInt("round", -1), round);
    }
    // Two damaged files get their own names, even within the same second.
    EXPECT_NE(damagedFiles[0], damagedFiles[1]);
    EXPECT_TRUE(fs::exists(damagedFiles[0]));
    EXPECT_TRUE(fs::exists(damagedFiles[1]));
}

}  // namespace
}  // namespace platform
