// The command line of scripted and autoplayed runs: --script and --report take a file each;
// --autoplay takes a mode and a level; mode names are read by the game's one parser.
#include <gtest/gtest.h>

#include "game/data/types.h"
#include "platform/sdl2/app_options.h"

namespace {

TEST(ScriptCommandLine, ScriptAndReportTakeAFileEach) {
    platform::CommandLine ok = platform::ParseCommandLine(
        std::vector<std::string_view>{"--headless", "--script", "runs/match.txt", "--report=out/r.json"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.options.script, "runs/match.txt");
    EXPECT_EQ(ok.options.report, "out/r.json");
    EXPECT_EQ(ok.options.mode, platform::AppMode::Headless);

    for (std::vector<std::string_view> bad :
         {std::vector<std::string_view>{"--script"}, std::vector<std::string_view>{"--report="},
          std::vector<std::string_view>{"--script="}}) {
        platform::CommandLine parsed = platform::ParseCommandLine(bad);
        EXPECT_FALSE(parsed.ok()) << bad[0];
    }
    EXPECT_NE(platform::CommandLineHelp().find("--script FILE"), std::string::npos);
}

TEST(ScriptCommandLine, AutoplayTakesAModeAndALevel) {
    platform::CommandLine ok = platform::ParseCommandLine(
        std::vector<std::string_view>{"--headless", "--autoplay", "--mode", "Coop", "--level=10", "--frames", "600"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.autoplay);
    EXPECT_EQ(ok.options.gameMode, "Coop");
    EXPECT_EQ(ok.options.level, 10);

    using Args = std::vector<std::string_view>;
    for (const Args& bad :
         {Args{"--headless", "--autoplay", "--mode="},  // no mode named
          Args{"--headless", "--mode", "Time"},         // a mode without autoplay
          Args{"--headless", "--autoplay", "--level", "0"}, Args{"--headless", "--autoplay", "--level", "11"},
          Args{"--autoplay", "--level", "3"}}) {  // would overwrite a player's level
        EXPECT_FALSE(platform::ParseCommandLine(bad).ok()) << bad.back();
    }
}

// The command line and the script step `mode` share this one reading of mode names.
TEST(ScriptCommandLine, ModeNamesAreThePlayableModesSpelledExactly) {
    for (game::GameplayMode m : game::kPlayableModes) EXPECT_EQ(game::ParseGameplayMode(game::ToString(m)), m);
    for (std::string_view bad : {"Event", "", "endless", "Coop ", "3"})
        EXPECT_EQ(game::ParseGameplayMode(bad), std::nullopt) << bad;
}

}  // namespace
