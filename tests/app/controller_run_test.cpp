// The game played from outside with a controller alone, through its own loop: the script gives
// only D-pad, stick and button steps (no tap), from the lobby to a match, the result screens and
// back to the lobby, and every wait for the focus ring is met. Once headless, where the steps
// go straight into the game's input, and once in a window with --virtual-pad, where they press a
// controller attached inside SDL and reach the game through SDL's events as a real pad's do.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_process.h"
#include "platform/files/test_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;

std::string ControllerLoopScript() {
    const std::string s = "Canvas/Screens/";
    return "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\n"
           "pad Down\nwaitfocus " +
           s +
           "UiMainLobby/Play 2\n"
           "pad A\nwaitfocus " +
           s +
           "UISelectMode/Panel/Modes/Endless 2\nwait 0.3\n"
           "pad Right\nwaitfocus " +
           s +
           "UISelectMode/Panel/Modes/Time 2\n"
           "pad Left\npad A\nwaitstate IN_GAME 5\nwait 1\n"
           "stick 0 1\nwaitshown " +
           s +
           "PopupLastChance 30\nstick 0 0\n"
           "waitshown " +
           s +
           "PopupLastChance/Skip 6\npad B\n"
           "waitshown " +
           s +
           "UiLose 5\nwaithidden SdkAdOverlay/FullScreenAd 8\nwait 0.5\n"
           "waitfocus " +
           s +
           "UiLose/BtnHome 2\npad A\n"
           "waitfocus " +
           s +
           "PopupShowRewards/Panel/Continue 5\npad A\n"
           "waitstate LOBBY 15\nwaithidden SdkAdOverlay/FullScreenAd 8\nwaitfocus " +
           s + "UiMainLobby/Play 5\n";
}

struct LoopRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;
};

// Plays the loop with the game's own options `args` (the script and the report are added).
LoopRun PlayLoop(const platform::testing::TempFolder& temp, std::vector<std::string> args,
                 const std::vector<std::string>& env = {}) {
    const fs::path file = temp / "pad.txt";
    const fs::path report = temp / "pad.json";
    std::ofstream(file) << ControllerLoopScript();
    args.insert(args.end(),
                {"--seed", "5", "--sdk", "fill.app_open=0", "--script", file.string(), "--report", report.string()});
    GameProcess game(args, env);
    LoopRun run;
    if (!game.Started()) return run;
    // A window plays at 60 frames a second: the loop takes a while there.
    run.exitCode = game.Finish(std::chrono::minutes(4));
    run.output = game.Output();
    std::ifstream in(report);
    run.report = nlohmann::json::parse(in, nullptr, false);
    return run;
}

// The loop came round: back in the lobby after one game, no step failed, no wait gave up.
void ExpectTheLoopCameRound(const LoopRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.output;  // 3 would be a wait that gave up
    ASSERT_TRUE(run.report.is_object()) << run.output;
    const nlohmann::json& r = run.report;
    EXPECT_EQ(r["gameState"], "LOBBY");
    EXPECT_EQ(r["statistics"]["gamesPlayed"], 1);
    EXPECT_EQ(r["script"]["stepsRun"], r["script"]["steps"]);
    EXPECT_EQ(r["script"]["failedSteps"], 0);
}

TEST(ControllerRun, LobbyModeMatchResultsAndBackWithTheControllerAlone) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    ExpectTheLoopCameRound(PlayLoop(temp, {"--headless"}));
}

TEST(ControllerRun, TheSameLoopOnAVirtualControllerThroughSdl) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    // Ads close by themselves as they do headless; the window keeps its settings in the test's folder.
    const LoopRun run = PlayLoop(temp,
                                 {"--virtual-pad", "--data-dir", (temp / "data").string(), "--sdk", "auto_finish=true"},
                                 {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    if (run.output.find("SDL refused the virtual game controller") != std::string::npos)
        GTEST_SKIP() << "SDL refused a virtual game controller on this machine:\n" << run.output;
    // Opened as a plugged-in controller is, and the steps went to it rather than into the game.
    EXPECT_NE(run.output.find("game controller \"Wriggle Arena virtual controller\" connected"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("pad steps go straight to the game"), std::string::npos) << run.output;
    ExpectTheLoopCameRound(run);
}

}  // namespace
