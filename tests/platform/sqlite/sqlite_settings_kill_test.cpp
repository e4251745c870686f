// A phone kills a game without warning. Every write the store acknowledged (the setter
// returned) must be in the file afterwards, and the file must open cleanly.
//
// A child process runs a storm of writes and reports each acknowledged one down a pipe; the
// parent kills it with SIGKILL in mid-storm, then replays the same storm into a memory store
// up to the last acknowledged write and compares. The one write in flight at the kill may or
// may not have landed; nothing else may differ.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/settings_snapshot.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using testing::TakeSnapshot;

constexpr std::uint32_t kStormLength = 200000;

// Write number `i` of the storm: ints, floats, strings and deletions over a few dozen keys,
// the way a match end updates progress.
void StormWrite(engine::SettingsStore& store, std::uint32_t i) {
    const int n = static_cast<int>(i);
    const std::string slot = std::to_string((i / 4) % 16);
    switch (i % 4) {
        case 0: store.SetInt("storm.int." + slot, n); break;
        case 1: store.SetFloat("storm.float." + slot, static_cast<float>(n) * 0.5f); break;
        case 2:
            store.SetString("storm.text." + slot, "progress " + std::to_string(n) + std::string(n % 200, '.'));
            break;
        case 3:
            if ((i / 4) % 2 == 0)
                store.DeleteKey("storm.toggle");
            else
                store.SetInt("storm.toggle", n);
            break;
    }
}

// Child side: only the store work, then _exit; it never returns into the test framework.
[[noreturn]] void RunStorm(const fs::path& file, SettingsDurability durability, int ackFd) {
    SettingsOpenResult opened = SqliteSettingsStore::Open(file, {.durability = durability});
    if (opened.store->IsMemoryOnly()) _exit(2);
    for (std::uint32_t i = 0; i < kStormLength; ++i) {
        StormWrite(*opened.store, i);
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Reads one acknowledgement; false at the end of the pipe.
bool ReadAck(int fd, std::uint32_t& ack) {
    auto* bytes = reinterpret_cast<unsigned char*>(&ack);
    size_t got = 0;
    while (got < sizeof ack) {
        const ssize_t n = read(fd, bytes + got, sizeof ack - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

class SqliteSettingsKillTest : public ::testing::TestWithParam<SettingsDurability> {};

TEST_P(SqliteSettingsKillTest, EveryAcknowledgedWriteSurvivesSigkill) {
    // Kill points, in acknowledged writes: right after the start, early, and past the first
    // automatic checkpoint of the write-ahead log (about a thousand commits).
    for (const std::uint32_t killAfter : {1u, 57u, 640u, 1530u}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledged writes");
        testing::TempFolder temp;
        ASSERT_FALSE(temp.Path().empty());
        const fs::path file = temp / "settings.db";

        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunStorm(file, GetParam(), pipeFds[1]);
        }
        close(pipeFds[1]);

        std::uint32_t ack = 0;
        std::uint32_t acknowledged = 0;  // writes 0 .. acknowledged-1 were acknowledged
        bool inOrder = true;
        while (acknowledged < killAfter && ReadAck(pipeFds[0], ack)) inOrder &= (ack == acknowledged++);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Acknowledgements already in the pipe when the kill landed count too.
        while (ReadAck(pipeFds[0], ack)) inOrder &= (ack == acknowledged++);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the storm ended on its own (status " << status << ")";
        ASSERT_TRUE(inOrder);
        ASSERT_GE(acknowledged, killAfter);

        // What the file must hold: the storm up to the last acknowledged write, or one more.
        std::unique_ptr<engine::SettingsStore> model = engine::MakeMemorySettingsStore();
        for (std::uint32_t i = 0; i < acknowledged; ++i) StormWrite(*model, i);
        const testing::Snapshot acknowledgedState = TakeSnapshot(*model);
        StormWrite(*model, acknowledged);
        const testing::Snapshot inFlightState = TakeSnapshot(*model);

        engine::LogCapture log;
        SettingsOpenResult reopened = SqliteSettingsStore::Open(file);
        EXPECT_EQ(reopened.status, SettingsOpenStatus::Opened);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
        const testing::Snapshot stored = TakeSnapshot(*reopened.store);
        if (stored != inFlightState) {
            EXPECT_EQ(stored, acknowledgedState);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Durability, SqliteSettingsKillTest,
                         ::testing::Values(SettingsDurability::Full, SettingsDurability::Normal),
                         [](const ::testing::TestParamInfo<SettingsDurability>& testParam) {
                             return std::string(testParam.param == SettingsDurability::Full ? "Full" : "Normal");
                         });

}  // namespace
}  // namespace platform
