#include "platform/files/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log.h"
#include "platform/files/test_temp_folder.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) an environment variable and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        SetDataFolderOverride({});
    }
    void TearDown() override {
        SetDataFolderOverride({});
        ResetDataFolder();
    }

    testing::TempFolder temp_;
    // Every test starts from a known environment; HOME points into the temp folder so the
    // per-user folder never lands in the real home.
    ScopedEnv home_{"HOME", (temp_ / "home").string()};
    ScopedEnv xdg_{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv env_{"WRIGGLE_DATA_DIR", std::nullopt};
};

TEST_F(DataFolderTest, CommandLineFolderWinsOverEnvironmentAndIsCreated) {
    ScopedEnv env("WRIGGLE_DATA_DIR", (temp_ / "from-env").string());
    SetDataFolderOverride(temp_ / "from-cli" / "nested");

    std::optional<fs::path> folder = DataFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, temp_ / "from-cli" / "nested");
    EXPECT_TRUE(fs::is_directory(*folder));
    EXPECT_FALSE(fs::exists(temp_ / "from-env"));
    EXPECT_EQ(DataPath("settings.db"), temp_ / "from-cli" / "nested" / "settings.db");
}

TEST_F(DataFolderTest, EnvironmentFolderIsUsedWithoutCommandLineFolder) {
    ScopedEnv env("WRIGGLE_DATA_DIR", (temp_ / "from-env" / "a").string());
    std::optional<fs::path> folder = DataFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, temp_ / "from-env" / "a");
    EXPECT_TRUE(fs::is_directory(*folder));
}

TEST_F(DataFolderTest, RelativeCommandLineFolderIsTakenFromCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(temp_.Path());
    SetDataFolderOverride("rel/data");
    std::optional<fs::path> folder = DataFolder();
    fs::current_path(before);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->is_absolute());
    EXPECT_TRUE(fs::is_directory(temp_ / "rel" / "data"));
    EXPECT_TRUE(fs::equivalent(*folder, temp_ / "rel" / "data"));
}

// Without a command-line or WRIGGLE_DATA_DIR folder the per-user folder is used. An empty
// or relative XDG_DATA_HOME does not count (XDG rules): $HOME/.local/share does.
struct UserFolderCase {
    const char* name;
    std::optional<std::string> xdgDataHome;  // "@" stands for an absolute folder in the temp folder
    std::optional<std::string> wriggleDataDir;
    bool underXdg;
};

class DataFolderUserFolderTest : public DataFolderTest, public ::testing::WithParamInterface<UserFolderCase> {};

TEST_P(DataFolderUserFolderTest, ResolvesPerUserFolder) {
    const UserFolderCase& c = GetParam();
    std::optional<std::string> xdg = c.xdgDataHome;
    if (xdg == "@") xdg = (temp_ / "xdg").string();
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
    ScopedEnv dirEnv("WRIGGLE_DATA_DIR", c.wriggleDataDir);
    // A relative XDG_DATA_HOME would be taken from here if it were (wrongly) honoured.
    const fs::path before = fs::current_path();
    fs::current_path(temp_.Path());
    std::optional<fs::path> folder = DataFolder();
    fs::current_path(before);

    const fs::path expected = c.underXdg ? temp_ / "xdg" / "Wriggle Studio" / "WriggleArena"
                                         : temp_ / "home" / ".local" / "share" / "Wriggle Studio" / "WriggleArena";
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_FALSE(fs::exists(temp_ / "relative"));
    EXPECT_FALSE(fs::exists(temp_ / "Wriggle Studio"));
    EXPECT_FALSE(fs::exists("/Wriggle Studio"));
}

INSTANTIATE_TEST_SUITE_P(
    XdgDataHome, DataFolderUserFolderTest,
    ::testing::Values(UserFolderCase{"Unset", std::nullopt, std::nullopt, false},
                      UserFolderCase{"Empty", std::string(), std::nullopt, false},
                      UserFolderCase{"Relative", std::string("relative/share"), std::nullopt, false},
                      UserFolderCase{"Absolute", std::string("@"), std::nullopt, true},
                      UserFolderCase{"EmptyWriggleDataDirIgnored", std::string("@"), std::string(), true}),
    [](const ::testing::TestParamInfo<UserFolderCase>& testParam) { return std::string(testParam.param.name); });

TEST_F(DataFolderTest, FolderThatCannotBeCreatedIsLoggedOnceAndRemembered) {
    // A regular file where a folder should be: nothing can be made under it (even as root).
    const fs::path blocker = temp_ / "blocker";
    std::ofstream(blocker) << "not a folder";
    SetDataFolderOverride(blocker / "data");

    engine::LogCapture log;
    EXPECT_FALSE(DataFolder());
    EXPECT_FALSE(DataPath("settings.db"));
    EXPECT_FALSE(DataFolder());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains((blocker / "data").string()));

    // A usable folder given later is picked up.
    SetDataFolderOverride(temp_ / "good");
    EXPECT_EQ(DataFolder(), temp_ / "good");
}

TEST_F(DataFolderTest, ScopedFolderRestoresPreviousOverride) {
    SetDataFolderOverride(temp_ / "outer");
    {
        ScopedDataFolder scoped(temp_ / "inner");
        EXPECT_EQ(DataFolder(), temp_ / "inner");
    }
    EXPECT_EQ(DataFolderOverride(), temp_ / "outer");
    EXPECT_EQ(DataFolder(), temp_ / "outer");
}

}  // namespace
}  // namespace platform
