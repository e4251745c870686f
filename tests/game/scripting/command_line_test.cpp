// The command line of a scripted run: --script and --report take a file each.
#include <gtest/gtest.h>

#include "platform/sdl2/app_options.h"

namespace {

TEST(ScriptCommandLine, ScriptAndReportTakeAFileEach) {
    platform::CommandLine ok = platform::ParseCommandLine(
        std::vector<std::string_view>{"--headless", "--script", "runs/match.txt", "--report=out/r.json"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.options.script, "runs/match.txt");
    EXPECT_EQ(ok.options.report, "out/r.json");
    EXPECT_EQ(ok.options.mode, platform::AppMode::Headless);

    for (std::vector<std::string_view> bad : {std::vector<std::string_view>{"--script"},
                                             std::vector<std::string_view>{"--report="},
                                             std::vector<std::string_view>{"--script="}}) {
        platform::CommandLine parsed = platform::ParseCommandLine(bad);
        EXPECT_FALSE(parsed.ok()) << bad[0];
    }
    EXPECT_NE(platform::CommandLineHelp().find("--script FILE"), std::string::npos);
}

}  // namespace
