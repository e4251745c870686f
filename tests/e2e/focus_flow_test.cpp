// Whole loops played without a pointer: lobby -> mode selection -> a match (paused, its settings
// opened and closed, then steered into the bound) -> the revive offer declined -> the lose screen
// -> Home -> the reward track -> the lobby again. Once with the keyboard alone and once with a
// game controller alone (its D-pad, stick and buttons as the platform reports them). Every step
// waits for the focus ring where a player would look for it, and no pointer event is ever made.
#include <gtest/gtest.h>

#include <string>

#include "../game/scenes/game_world.h"
#include "engine/ui/focus_navigator.h"
#include "game/support/fresh_services.h"
#include "game/core/game_fsm.h"
#include "game/scripting/script_runner.h"
#include "sdk/services_config.h"

namespace {

using game::GameState;

// The controls of one loop, by what they do.
struct Controls {
    std::string reveal, right, down, submit, back, pause;
    std::string steerOn, steerOff;
};

const Controls kKeys{"press Down",   "press Right",  "press Down", "press Enter",
                     "press Escape", "press Escape", "keydown Up", "keyup Up"};
const Controls kPad{"pad Down",  "pad Right", "stick 0 -1\nwait 0.05\nstick 0 0", "pad A", "pad B", "pad Start",
                    "stick 0 1", "stick 0 0"};

const std::string kScreens = "Canvas/Screens/";
const std::string kNoAd = "waithidden SdkAdOverlay/FullScreenAd 8\n";

std::string Loop(const Controls& c) {
    auto focus = [](const std::string& path, double t = 2) {
        return "waitfocus " + path + " " + std::to_string(t) + "\n";
    };
    std::string s;
    s += "waitstate LOBBY 5\nwaithidden LoadingStartCanvas/LoadingStart 8\n";
    s += "waitshown " + kScreens + "UiMainLobby/Play 2\n";
    // The first press only shows the ring, on the lobby's main button.
    s += c.reveal + "\n" + focus(kScreens + "UiMainLobby/Play");
    s += c.submit + "\n" + focus(kScreens + "UISelectMode/Panel/Modes/Endless");
    s += "wait 0.3\n";  // the panel pops in
    s += c.right + "\n" + focus(kScreens + "UISelectMode/Panel/Modes/Time");
    s += c.back + "\nwaithidden " + kScreens + "UISelectMode 2\n" + focus(kScreens + "UiMainLobby/Play");
    s += c.submit + "\n" + focus(kScreens + "UISelectMode/Panel/Modes/Endless") + "wait 0.3\n";
    s += c.submit + "\nwaitstate IN_GAME 3\nwait 1\n";
    // Pause, the settings over it and back out of both.
    s += c.pause + "\n" + focus("PauseCanvas/Overlay/Card/Resume");
    s += c.down + "\n" + focus("PauseCanvas/Overlay/Card/Settings");
    s += c.submit + "\n" + focus("PauseCanvas/Overlay/SettingPanel/Card/Tab0");
    s += c.back + "\nwaithidden PauseCanvas/Overlay/SettingPanel 1\n" + focus("PauseCanvas/Overlay/Card/Settings");
    s += c.back + "\nwaithidden PauseCanvas/Overlay 1\n";
    // Into the bound; the offer declined with Back once its "No, thanks" shows.
    s += c.steerOn + "\nwaitshown " + kScreens + "PopupLastChance 25\n" + c.steerOff + "\n";
    s += "waitshown " + kScreens + "PopupLastChance/Skip 6\n" + c.back + "\n";
    s += "waitshown " + kScreens + "UiLose 5\n" + kNoAd + "wait 0.5\n";
    s += c.back + "\n";  // Home
    s += "waitshown " + kScreens + "PopupShowRewards/Panel/Continue 3\n" + kNoAd;
    s += focus(kScreens + "PopupShowRewards/Panel/Continue", 3) + c.submit + "\n";
    s += "waitstate LOBBY 10\n" + kNoAd + focus(kScreens + "UiMainLobby/Play", 5);
    return s;
}

using game_test::FreshServices;

class FocusFlow : public ::testing::TestWithParam<bool> {};

TEST_P(FocusFlow, AWholeLoopWithoutAPointer) {
    FreshServices services;
    game_test::GameWorld g;
    const bool pad = GetParam();
    game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript(Loop(pad ? kPad : kKeys)));
    ASSERT_EQ(runner.script().malformedLines, 0);
    int pointerEvents = 0;
    std::vector<GameState> states;
    g.beforeFrame = [&] {
        runner.BeforeFrame();
        pointerEvents += static_cast<int>(engine::Input::PointerEvents().size());
        if (g.Gm()->GameStateController().HasState() && (states.empty() || states.back() != g.State()))
            states.push_back(g.State());
    };
    const bool done = g.RunUntil([&] { return runner.Done(); }, 120);
    g.beforeFrame = nullptr;
    std::string warnings;
    for (const engine::LogCapture::Line& line : g.log.Lines())
        if (line.level >= engine::LogLevel::Warning) warnings += "\n  " + line.text;
    ASSERT_TRUE(done) << "stopped at step " << runner.StepsRun() << warnings;
    EXPECT_EQ(runner.TimedOutWaits(), 0) << warnings;
    EXPECT_EQ(runner.FailedSteps(), 0) << warnings;
    EXPECT_EQ(pointerEvents, 0);
    EXPECT_EQ(states,
              (std::vector<GameState>{GameState::LOBBY, GameState::IN_GAME, GameState::END_GAME, GameState::LOBBY}));
    EXPECT_TRUE(engine::ui::FocusNavigator::RingVisible());
}

INSTANTIATE_TEST_SUITE_P(KeysOrController, FocusFlow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("ControllerAlone") : std::string("KeyboardAlone");
                         });

}  // namespace
