// A data folder the game may only read (a read-only mount, a folder whose rights were changed)
// with a readable store in it: the player's progress is shown, one line says it cannot be
// saved, the game runs on in memory, and the file is left exactly as it was.
//
// Root may write anywhere, so the open runs in a child process that drops to an unprivileged
// user first; it reports what it saw down a pipe.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/log.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct ReadOnlyCase {
    const char* name;
    mode_t fileMode;  // the folder is always read-only
};

// What the child saw: "status coins problems-after-open problems-after-writes".
std::string OpenAsUnprivileged(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(2);
        std::string seen;
        {
            engine::LogCapture log;
            SettingsOpenResult opened = SqliteSettingsStore::Open(file);
            const std::string status = ToString(opened.status);
            const int afterOpen = log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
            const int coins = opened.store->GetInt("coins", -1);
            opened.store->SetInt("coins", 1000);
            opened.store->SetString("name", "Noodle");
            const bool kept = opened.store->GetInt("coins") == 1000;
            opened.store->Backup();
            opened = {};
            const int afterWrites = log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error);
            seen = status + " " + std::to_string(coins) + " " + std::to_string(afterOpen) + " " +
                   std::to_string(afterWrites) + (kept ? " kept" : " lost");
        }
        [[maybe_unused]] const ssize_t n = write(fds[1], seen.data(), seen.size());
        _exit(0);
    }
    close(fds[1]);
    std::string seen;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) seen.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seen;
}

class SqliteSettingsReadOnlyTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(SqliteSettingsReadOnlyTest, ShowsTheSavedProgressAndSaysOnceItCannotBeSaved) {
    testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path file = temp / "settings.db";
    {
        SettingsOpenResult opened = SqliteSettingsStore::Open(file);
        opened.store->SetInt("coins", 777);
    }
    ASSERT_EQ(chmod(file.c_str(), GetParam().fileMode), 0);
    ASSERT_EQ(chmod(temp.Path().c_str(), 0555), 0);
    const auto before = fs::last_write_time(file);

    // Opened read only: the stored 777 coins, one warning, and nothing more when the game writes.
    EXPECT_EQ(OpenAsUnprivileged(file), "read only 777 1 1 kept");

    chmod(temp.Path().c_str(), 0755);
    EXPECT_EQ(fs::last_write_time(file), before);
    SettingsOpenResult reopened = SqliteSettingsStore::Open(file);
    EXPECT_EQ(reopened.store->GetInt("coins"), 777);
    EXPECT_FALSE(reopened.store->HasKey("name"));
}

INSTANTIATE_TEST_SUITE_P(Rights, SqliteSettingsReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0444}, ReadOnlyCase{"WritableFile", 0666}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& rights) {
                             return std::string(rights.param.name);
                         });

}  // namespace
}  // namespace platform
