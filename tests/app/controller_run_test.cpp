// The game played from outside with a controller alone, through its own loop: the script gives
// only D-pad, stick and button steps (no tap), from the lobby to a match, the result screens and
// back to the lobby, and every wait for the focus ring is met.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_process.h"
#include "platform/files/test_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;

TEST(ControllerRun, LobbyModeMatchResultsAndBackWithTheControllerAlone) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const std::string s = "Canvas/Screens/";
    const std::string script =
        "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\n"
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
    const fs::path file = temp / "pad.txt";
    const fs::path report = temp / "pad.json";
    std::ofstream(file) << script;
    GameProcess game({"--headless", "--seed", "5", "--sdk", "fill.app_open=0", "--script", file.string(), "--report",
                      report.string()});
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 0) << game.Output();  // 3 would be a wait that gave up
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["gameState"], "LOBBY");
    EXPECT_EQ(r["statistics"]["gamesPlayed"], 1);
    EXPECT_EQ(r["script"]["stepsRun"], r["script"]["steps"]);
    EXPECT_EQ(r["script"]["failedSteps"], 0);
}

}  // namespace
