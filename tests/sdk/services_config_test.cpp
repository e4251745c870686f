/*
 * Settings are changed one key=value pair at a time with ApplyPair, or from a whole argument list
 * with ConsumeServicesArgs, which takes out the arguments it uses. The tests separate two kinds of
 * trouble: a bad pair, a missing value or an unreadable file returns false with a message, while
 * an unusable entry inside a valid settings file is only logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/files/test_temp_folder.h"
#include "sdk/services_config.h"

namespace {

TEST(ServicesConfigTest, PairsSetTheirSettingAndBadOnesLeaveItAlone) {
    sdk::ServicesConfig c;
    std::string error;
    EXPECT_TRUE(c.ApplyPair("fill.interstitial=0.25", error)) << error;
    EXPECT_FLOAT_EQ(c.Fill(sdk::AdKind::Interstitial), 0.25f);
    // Setting one ad kind's fill leaves the others at their default of 1.
    EXPECT_FLOAT_EQ(c.Fill(sdk::AdKind::Rewarded), 1.0f);
    EXPECT_TRUE(c.ApplyPair("latency=0.2..0.9", error));
    EXPECT_FLOAT_EQ(c.loadLatencyMin, 0.2f);
    EXPECT_FLOAT_EQ(c.loadLatencyMax, 0.9f);
    // A single number stands for a range of no width, so both ends become 0.5.
    EXPECT_TRUE(c.ApplyPair("revenue=0.5", error));
    EXPECT_DOUBLE_EQ(c.revenueMin, 0.5);
    EXPECT_DOUBLE_EQ(c.revenueMax, 0.5);
    EXPECT_TRUE(c.ApplyPair("no_network=true", error));
    EXPECT_TRUE(c.noNetwork);
    EXPECT_TRUE(c.ApplyPair("seed=77", error));
    EXPECT_EQ(c.seed, 77u);
    EXPECT_TRUE(c.ApplyPair("remote=https://config.example.test/v.json", error));
    EXPECT_EQ(c.remoteSource, "https://config.example.test/v.json");
    EXPECT_FLOAT_EQ(c.frequencyCapSeconds, 30) << "the in-match interval by default";
    EXPECT_TRUE(c.ApplyPair("frequency_cap=0", error));
    EXPECT_FLOAT_EQ(c.frequencyCapSeconds, 0);

    // Taken after the good pairs, so the checks at the end compare with 0.25, 0.9 and 77 rather
    // than with defaults.
    const sdk::ServicesConfig before = c;
    struct Bad {
        const char* pair;
    };
    // Out of range, unknown ad kind, reversed range, not a boolean, negative seed, unknown key, no
    // equals sign, not a number, negative time. NaN needs care: every ordered comparison with it
    // is false, so a test such as value < 0 lets it through.
    for (Bad bad :
         {Bad{"fill.interstitial=1.5"}, Bad{"fill.video=1"}, Bad{"latency=3..1"}, Bad{"no_network=perhaps"},
          Bad{"seed=-3"}, Bad{"colour=red"}, Bad{"fill"}, Bad{"rewarded_seconds=nan"}, Bad{"frequency_cap=-5"}}) {
        // A new string for each pair, so a message left by an earlier one cannot pass for this
        // one's.
        std::string problem;
        EXPECT_FALSE(c.ApplyPair(bad.pair, problem)) << bad.pair;
        EXPECT_FALSE(problem.empty()) << bad.pair;
    }
    EXPECT_FLOAT_EQ(c.Fill(sdk::AdKind::Interstitial), before.Fill(sdk::AdKind::Interstitial));
    EXPECT_FLOAT_EQ(c.loadLatencyMax, before.loadLatencyMax);
    EXPECT_EQ(c.seed, before.seed);
}

TEST(ServicesConfigTest, CommandLineTakesTheFileThenThePairsAndLeavesOtherArguments) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    {
        std::ofstream(temp / "sdk.json") << R"({"fill": 0.5, "auto_finish": true, "country": "FR", "bogus": 1,
                                             "latency": [1, 2]})";
    }
    sdk::ServicesConfig c;
    // The service options sit between foreign ones. --seed 4 must stay, although seed is also a
    // service setting: that one is reached as a pair after --sdk.
    std::vector<std::string> args{
        "--frames", "10", "--sdk-config", (temp / "sdk.json").string(), "--sdk", "fill.banner=0", "--seed", "4"};
    std::string error;
    engine::LogCapture log;
    ASSERT_TRUE(sdk::ConsumeServicesArgs(args, c, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--frames", "10", "--seed", "4"}));
    // The file's plain fill reaches Rewarded as 0.5, while the pair lowers Banner alone to 0.
    EXPECT_FLOAT_EQ(c.Fill(sdk::AdKind::Rewarded), 0.5f);
    EXPECT_FLOAT_EQ(c.Fill(sdk::AdKind::Banner), 0.0f);
    EXPECT_TRUE(c.autoFinish);
    EXPECT_EQ(c.countryCode, "FR");
    // The unknown key and the array are reported, not fatal.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "service settings"), 2);

    // The option is last, with no pair after it.
    std::vector<std::string> missing{"--sdk"};
    EXPECT_FALSE(sdk::ConsumeServicesArgs(missing, c, error));
    { std::ofstream(temp / "broken.json") << "{ not json"; }
    // Unlike an unknown key, a file that does not parse stops the command line.
    std::vector<std::string> broken{"--sdk-config", (temp / "broken.json").string()};
    EXPECT_FALSE(sdk::ConsumeServicesArgs(broken, c, error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
}

// --sdk-config reads only a regular file of a settings file's size: anything else stops the
// command line with a message that says what the path names, before a byte is read.
TEST(ServicesConfigTest, ASettingsFileThatIsNoFileIsRefused) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const std::filesystem::path large = temp / "large.json";
    std::ofstream(large) << "{}";
    // Grows the file to 8,388,608 bytes without writing them; it still begins with a valid object,
    // and the expected message is about its size.
    std::filesystem::resize_file(large, 8u * 1024 * 1024);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{"/dev/zero", "character device"},
                 {temp.Path().string(), "folder"},
                 {large.string(), "larger than"},
                 {(temp / "missing.json").string(), "cannot be opened"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<std::string> args{"--sdk-config", c.path, "--headless"};
        sdk::ServicesConfig config;
        std::string error;
        EXPECT_FALSE(sdk::ConsumeServicesArgs(args, config, error));
        // The message must give the reason that fits each path; a general failure text would not
        // do.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
