// A phone kills a game without warning, in the middle of a match or of a backup. Whatever the
// moment, the store and its backup must pass SQLite's integrity check, the gold a player had
// must never go back, and a restore from the backup must keep what the last match end saved.
//
// The game runs as a child process on a scripted session that earns gold match after match
// (each match end backs the store up) and is killed with SIGKILL at a random moment. Half the
// kills are aimed at a backup: the test watches the data folder for the backup's temp file and
// kills within the time a backup takes. The store is padded so that a backup takes a while.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>

#include <fstream>
#include <random>
#include <string>

#include "app/game_process.h"
#include "app/settings_db.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace {
namespace fs = std::filesystem;
using app_test::GameProcess;
using namespace std::chrono_literals;

constexpr int kKills = 50;
#ifdef WRIGGLE_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kMatchesPerRun = 30;
constexpr int kGoldPerMatch = 10000;

// A session: gold earned in small steps from the first frame (while the start-up screen still
// shows), then match after match from the lobby, each one setting a higher gold than anything
// before and then ending.
std::string EarningScript(int goldBefore) {
    std::string script;
    for (int step = 1; step <= 50; ++step)
        script += "setgold " + std::to_string(goldBefore + step * 100) + "\nwait 0.02\n";
    script += "waitstate LOBBY\n";
    for (int match = 1; match <= kMatchesPerRun; ++match) {
        script += "setgold " + std::to_string(goldBefore + match * kGoldPerMatch) + "\n";
        script += "mode Endless\nendgame Lose\nwaitstate END_GAME\nloadlevel\nwaitstate LOBBY\n";
    }
    return script;
}

// Watches a folder for a file of one name being created.
class CreationWatch {
public:
    CreationWatch(const fs::path& folder, std::string name) : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~CreationWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    // Waits up to `timeout` for the file to be created; true when it was.
    bool Wait(GameProcess& game, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        alignas(inotify_event) char buffer[4096];
        while (std::chrono::steady_clock::now() < end) {
            for (ssize_t n = read(fd_, buffer, sizeof buffer); n > 0; n = read(fd_, buffer, sizeof buffer)) {
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    if (event->len > 0 && name_ == event->name) return true;
                    at += sizeof(inotify_event) + event->len;
                }
            }
            game.Pump(1ms);
        }
        return false;
    }

private:
    int fd_ = -1;
    std::string name_;
};

TEST(GameKill, FiftyKillsDuringPlayAndBackupsLeaveASoundStoreWhoseGoldNeverGoesBack) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path data = temp / "data";
    fs::create_directories(data);
    const fs::path file = data / "settings.db";
    const fs::path backup = platform::SqliteSettingsStore::BackupPathFor(file);
    const fs::path backupTemp = fs::path(backup) += ".tmp";
    {
        // A long-played store: a few megabytes of progress make every backup take a while.
        platform::SettingsOpenResult opened =
            platform::SqliteSettingsStore::Open(file, {.durability = platform::SettingsDurability::Normal});
        for (int i = 0; i < 800; ++i) opened.store->SetString("history." + std::to_string(i), std::string(2000, 'h'));
        opened.store->SetInt("GOLD", 0);
    }
    const fs::path script = temp / "session.txt";
    std::mt19937 random(20270103);
    int gold = 0;
    int killedMidBackup = 0, aimedAtBackup = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        std::ofstream(script, std::ios::trunc) << EarningScript(gold);
        CreationWatch watch(data, backupTemp.filename().string());
        ASSERT_TRUE(watch.Ok());
        GameProcess game(
            {"--headless", "--seed", std::to_string(kill), "--data-dir", data.string(), "--script", script.string()});
        ASSERT_TRUE(game.Started());
        if (kill % 2 == 1) {
            // Aimed at a backup: the one at the start, or one at a match end (the sanitizer
            // build takes seconds to reach a match: there only the one at the start).
            const int skip = std::uniform_int_distribution<int>(0, kSanitized ? 0 : 3)(random);
            bool seen = true;
            for (int i = 0; i <= skip && seen; ++i) seen = watch.Wait(game, 20s);
            ASSERT_TRUE(seen) << game.Output();
            ++aimedAtBackup;
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        } else {
            // Anywhere from the start-up to a few matches in (the sanitizer build starts slower).
            // Every fourth session first waits for its earning to begin, so that however slowly
            // a loaded machine starts the game, the run earns something to lose.
            if (kill % 4 == 0) {
                const auto end = std::chrono::steady_clock::now() + 20s;
                while (std::chrono::steady_clock::now() < end && app_test::StoredGold(file).value_or(0) <= gold)
                    game.Pump(5ms);
            }
            game.Pump(std::chrono::milliseconds(
                std::uniform_int_distribution<int>(kSanitized ? 200 : 5, kSanitized ? 1500 : 500)(random)));
        }
        game.Kill();
        ASSERT_EQ(game.Wait(), 128 + SIGKILL) << "the session ended before its kill\n" << game.Output();
        if (fs::exists(backupTemp)) ++killedMidBackup;

        EXPECT_EQ(app_test::QueryText(file, "PRAGMA integrity_check", /*readOnly=*/false), "ok");
        const std::optional<int> stored = app_test::StoredGold(file);
        ASSERT_TRUE(stored.has_value());
        EXPECT_GE(*stored, gold) << "gold went back";
        if (fs::exists(backup)) {
            EXPECT_EQ(app_test::QueryText(backup, "PRAGMA integrity_check"), "ok");
            const std::optional<int> backedUp = app_test::StoredGold(backup);
            ASSERT_TRUE(backedUp.has_value());
            EXPECT_LE(*backedUp, *stored) << "the backup is never ahead of the store";
        }
        gold = std::max(gold, *stored);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(gold, 0) << "the sessions earned nothing: the kills came too early";
    EXPECT_GT(killedMidBackup, 0) << "no kill landed inside a backup";
    std::printf("%d kills, %d aimed at a backup, %d left a half-written backup; gold reached %d\n", kKills,
                aimedAtBackup, killedMidBackup, gold);
}

// The store is lost after a kill (here: overwritten with garbage). What the backup brings back
// is what the last match end saved, not the state the run started with.
TEST(GameKill, RestoringFromTheBackupKeepsWhatTheLastMatchEndSaved) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path data = temp / "data";
    fs::create_directories(data);
    const fs::path file = data / "settings.db";
    const fs::path script = temp / "session.txt";
    std::ofstream(script) << "waitstate LOBBY\nsetgold 777\nmode Endless\nendgame Lose\nwaitstate END_GAME\n"
                             "wait 1\nsetgold 778\nwait 100000\n";
    GameProcess game({"--headless", "--seed", "3", "--data-dir", data.string(), "--script", script.string()});
    ASSERT_TRUE(game.WaitForOutput("backed up at the match's end", 30s)) << game.Output();
    // Killed once the progress after the match end is in the store too.
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (app_test::StoredGold(file) != 778 && std::chrono::steady_clock::now() < end) game.Pump(2ms);
    ASSERT_EQ(app_test::StoredGold(file), 778);
    game.Kill();
    ASSERT_EQ(game.Wait(), 128 + SIGKILL);

    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
    platform::SettingsOpenResult reopened = platform::SqliteSettingsStore::Open(file);
    EXPECT_EQ(reopened.status, platform::SettingsOpenStatus::RestoredFromBackup);
    EXPECT_EQ(reopened.store->GetInt("GOLD", -1), 777);
}

}  // namespace
