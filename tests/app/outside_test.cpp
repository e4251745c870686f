// The game driven only from outside, the way a player or a script would: what it does with odd
// files on its command line, a second game on the same data folder, --level on a player's folder,
// and what its log says about where the folder came from.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "app/game_process.h"
#include "app/settings_db.h"
#include "game/data/data_level.h"
#include "platform/files/folder_lock.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace {
namespace fs = std::filesystem;
using app_test::GameProcess;
using namespace std::chrono_literals;

// A run given a script that is no script ends at once with an error and a non-zero code: a
// device that never ends, a pipe nobody writes to, a folder, a file too large.
TEST(GameFromOutside, AScriptThatIsNoFileStopsTheRunAtOnce) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path fifo = temp / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = temp / "huge.txt";
    std::ofstream(huge) << "wait 1\n";
    fs::resize_file(huge, 512ull * 1024 * 1024);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {"/dev/zero", "character device"},
        {fifo.string(), "named pipe"},
        {temp.Path().string(), "folder"},
        {huge.string(), "larger than"},
        {(temp / "missing.txt").string(), "cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameProcess game({"--headless", "--script", c.path});
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.Finish(20s), 2);
        EXPECT_FALSE(game.TimedOut());
        EXPECT_EQ(game.Lines("[error] script:"), 1) << game.Output();
        EXPECT_EQ(game.Lines(c.why), 1) << game.Output();
    }
}

// A second game on a folder in use says so in one line and stops; the lock goes with its
// holder however it ends, so a killed game never shuts the next one out.
TEST(GameFromOutside, OneGamePerDataFolder) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    {
        std::string why;
        std::optional<platform::FolderLock> held = platform::FolderLock::Acquire(temp.Path(), why);
        ASSERT_TRUE(held.has_value()) << why;
        GameProcess second({"--headless", "--frames", "5", "--data-dir", temp.Path().string()});
        EXPECT_EQ(second.Finish(20s), 4);
        EXPECT_EQ(second.Lines("another game"), 1) << second.Output();
        EXPECT_EQ(second.Lines("[error]"), 1) << second.Output();
        EXPECT_FALSE(fs::exists(temp / "settings.db")) << "the second game must not open the store";
    }
    // A game holding the folder is killed mid-run: the next one starts normally.
    fs::path script = temp.Path().parent_path() / (temp.Path().filename().string() + "-long.txt");
    std::ofstream(script) << "waitstate LOBBY\nwait 100000\n";
    {
        GameProcess first({"--headless", "--data-dir", temp.Path().string(), "--script", script.string()});
        ASSERT_TRUE(first.WaitForOutput("settings: ", 20s)) << first.Output();
        GameProcess refused({"--headless", "--frames", "5", "--data-dir", temp.Path().string()});
        EXPECT_EQ(refused.Finish(20s), 4) << refused.Output();
        EXPECT_EQ(refused.Lines("(process " + std::to_string(first.Pid()) + ")"), 1) << refused.Output();
        first.Kill();
        EXPECT_EQ(first.Wait(), 128 + SIGKILL);
    }
    fs::remove(script);
    GameProcess next({"--headless", "--frames", "5", "--data-dir", temp.Path().string()});
    EXPECT_EQ(next.Finish(20s), 0) << next.Output();
}

// --level plays a level without touching the player's level record or the highest level reached,
// even when the match is won.
TEST(GameFromOutside, LevelOptionLeavesTheStoredLevelRecordAlone) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path file = temp / "settings.db";
    game::DataLevel record;
    record.level = 3;
    record.displayLevel = 3;
    {
        platform::SettingsOpenResult opened = platform::SqliteSettingsStore::Open(file);
        opened.store->SetString("DataLevel", record.ToJson());
        opened.store->SetInt("DataMaxLevelReached", 3);
        opened.store->SetInt("GOLD", 40);
    }
    const fs::path script = temp / "win.txt";
    std::ofstream(script) << "waitstate LOBBY\nmode Endless\nendgame Win\nwaitstate END_GAME\nsetgold 90\nquit\n";
    GameProcess game({"--headless", "--level", "7", "--data-dir", temp.Path().string(), "--script", script.string()});
    EXPECT_EQ(game.Finish(30s), 0) << game.Output();
    EXPECT_EQ(app_test::QueryText(file, "SELECT svalue FROM prefs WHERE key = 'DataLevel'"), record.ToJson());
    EXPECT_EQ(app_test::QueryText(file, "SELECT ivalue FROM prefs WHERE key = 'DataMaxLevelReached'"), "3");
    EXPECT_EQ(app_test::StoredGold(file), 90) << "everything else is saved as usual";
}

// The log names where the data folder came from, and says --data-dir only when it was given.
TEST(GameFromOutside, TheLogSaysTrulyWhereTheDataFolderCameFrom) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* source;
    } cases[] = {
        {{"--headless", "--frames", "2"}, {"WRIGGLE_DATA_DIR="}, "(from this run's own folder"},
        {{"--headless", "--frames", "2", "--data-dir", (temp / "given").string()}, {}, "(from --data-dir)"},
        {{"--headless", "--frames", "2"}, {"WRIGGLE_DATA_DIR=" + (temp / "env").string()}, "(from WRIGGLE_DATA_DIR)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        GameProcess game(c.args, c.env);
        EXPECT_EQ(game.Finish(20s), 0) << game.Output();
        EXPECT_EQ(game.Lines("data folder: "), 1) << game.Output();
        EXPECT_EQ(game.Lines(c.source), 1) << game.Output();
        if (std::string_view(c.source) != "(from --data-dir)") {
            EXPECT_EQ(game.Lines("--data-dir)"), 0) << game.Output();
        }
    }
}

}  // namespace
