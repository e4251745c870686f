// Every screen of the game with keys and a controller: which screen the focus belongs to, the
// control it starts on, that Tab reaches every control once and wraps, that the arrows reach
// every control and never run into a dead end (they wrap), and what Back does.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../scenes/game_world.h"
#include "engine/input/controls.h"
#include "engine/render/screen.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/selectable.h"
#include "game/support/fresh_services.h"
#include "game/data/data_assets.h"
#include "game/scripting/script_runner.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/controls_content.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_canvas.h"
#include "game/ui/ui_controller.h"
#include "sdk/services_config.h"

namespace {

namespace ui = engine::ui;
using ui::FocusNavigator;
using ui::NavDirection;

std::string PathOf(const engine::GameObject* o) {
    std::string p = o->name;
    for (engine::Transform* t = o->transform().parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

std::string Focused() {
    ui::Selectable* f = FocusNavigator::Focused();
    return f ? PathOf(f->gameObject()) : std::string("nothing");
}

std::string ScopePath(const FocusNavigator::View& view) {
    return view.scopeComponent ? PathOf(view.scopeComponent->gameObject()) : std::string("none");
}

enum class Back { Closes, Stays };

struct ScreenCase {
    const char* name;
    std::function<void(game::UiController&)> open;
    std::string scope;       // the focus scope's object
    std::string firstFocus;  // the control focused when it opens
    Back back;               // what Escape / B does
    std::string afterBack;   // the scope on top after Back (when it closes)
};

const std::string kS = "Canvas/Screens/";
const std::string kLobby = kS + "UiMainLobby";

using game_test::FreshServices;

class FocusScreens : public ::testing::Test {
protected:
    FocusScreens() {
        EXPECT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 10));
        g.RunSeconds(6);           // the start cover lifts
        Press(engine::Key::Down);  // the ring shows, on Play
    }
    void Press(engine::Key key) {
        int frame = 0;
        g.beforeFrame = [&] {
            engine::Input::SetKey(key, frame == 0);
            ++frame;
        };
        g.Run(2);
        g.beforeFrame = nullptr;
    }
    game::UiController& Ui() { return *g.Gm()->uiController.Get(); }

    // Checks one shown screen: scope, first focus, Tab's round and the arrows' reach.
    void CheckShown(const ScreenCase& c) {
        FocusNavigator::View view = FocusNavigator::Look(g.world);
        ASSERT_EQ(ScopePath(view), c.scope);
        ASSERT_FALSE(view.candidates.empty());
        EXPECT_TRUE(FocusNavigator::RingVisible());
        EXPECT_EQ(Focused(), c.firstFocus);

        // Tab: every control once, then back to the first.
        std::set<std::string> all;
        for (ui::Selectable* s : view.candidates) all.insert(PathOf(s->gameObject()));
        std::set<std::string> tabbed;
        const std::string start = Focused();
        for (std::size_t i = 0; i < view.candidates.size(); ++i) {
            Press(engine::Key::Tab);
            tabbed.insert(Focused());
        }
        std::vector<std::string> missed;
        std::set_difference(all.begin(), all.end(), tabbed.begin(), tabbed.end(), std::back_inserter(missed));
        EXPECT_TRUE(missed.empty()) << "Tab never reaches " << missed.size() << " controls, the first "
                                    << (missed.empty() ? "" : missed.front());
        EXPECT_EQ(tabbed.size(), all.size());
        EXPECT_EQ(Focused(), start) << "Tab does not wrap to where it began";

        // Arrows: from the first control every other one is reached, and no move is a dead end.
        view = FocusNavigator::Look(g.world);
        std::set<ui::Selectable*> reached{FocusNavigator::Focused()};
        std::vector<ui::Selectable*> todo{FocusNavigator::Focused()};
        while (!todo.empty()) {
            ui::Selectable* from = todo.back();
            todo.pop_back();
            for (NavDirection d : {NavDirection::Up, NavDirection::Down, NavDirection::Left, NavDirection::Right}) {
                ui::Selectable* to = FocusNavigator::Neighbour(view, from, d);
                if (view.candidates.size() > 1) {
                    EXPECT_TRUE(to && to != from) << PathOf(from->gameObject()) << " going " << static_cast<int>(d);
                }
                if (to && reached.insert(to).second) todo.push_back(to);
            }
        }
        EXPECT_EQ(reached.size(), view.candidates.size()) << "some control cannot be reached with the arrows";
        // The keys follow the same moves (sideways: the top chart's list turns its pages up and down).
        ui::Selectable* beside = FocusNavigator::Neighbour(view, FocusNavigator::Focused(), NavDirection::Right);
        Press(engine::Key::Right);
        if (beside) {
            EXPECT_EQ(FocusNavigator::Focused(), beside);
        }
    }

    void CheckBack(const ScreenCase& c) {
        FocusNavigator::View before = FocusNavigator::Look(g.world);
        Press(engine::Key::Escape);
        g.RunSeconds(0.6);  // closing animations
        FocusNavigator::View after = FocusNavigator::Look(g.world);
        if (c.back == Back::Stays) {
            EXPECT_EQ(ScopePath(after), c.scope) << "Back closed a screen that has no way back";
            // Put away by hand for the next case.
            if (auto* screen = dynamic_cast<game::UICanvas*>(before.scopeComponent)) screen->Show(false, true);
            g.RunSeconds(0.3);
        } else {
            EXPECT_EQ(ScopePath(after), c.afterBack);
        }
    }

    FreshServices services;
    game_test::GameWorld g;
};

TEST_F(FocusScreens, EveryMenuScreenStartsOnItsMainControlReachesEveryControlAndGoesBack) {
    using game::UiController;
    const game::RewardEndGame prize{};
    const std::vector<ScreenCase> cases = {
        {"mode selection", [](UiController& u) { u.OpenUISelectMode(); }, kS + "UISelectMode",
         kS + "UISelectMode/Panel/Modes/Endless", Back::Closes, kLobby},
        {"role selection", [](UiController& u) { u.OpenUiSelectRole(); }, kS + "UISelectRole",
         kS + "UISelectRole/TeamA/Role0", Back::Closes, kLobby},
        {"profile", [](UiController& u) { u.OpenUIProfile(); }, kS + "UiProfile", kS + "UiProfile/Card/EditName",
         Back::Closes, kLobby},
        {"top chart", [](UiController& u) { u.OpenUiTopChart(); }, kS + "UiTopChart",
         kS + "UiTopChart/Card/Global/List", Back::Closes, kLobby},
        {"settings, general tab", [](UiController& u) { u.UiTop.Get()->OnClickBtnSetting(); },
         "Canvas/UiTop/SettingPanel", "Canvas/UiTop/SettingPanel/Card/Tab0", Back::Closes, kLobby},
        {"settings, arena tab",
         [](UiController& u) {
             u.UiTop.Get()->OnClickBtnSetting();
             u.UiTop.Get()->UISettings.Get()->ActiveContent(1);
         },
         "Canvas/UiTop/SettingPanel", "Canvas/UiTop/SettingPanel/Card/Tab0", Back::Closes, kLobby},
        {"settings, food tab",
         [](UiController& u) {
             u.UiTop.Get()->OnClickBtnSetting();
             u.UiTop.Get()->UISettings.Get()->ActiveContent(2);
         },
         "Canvas/UiTop/SettingPanel", "Canvas/UiTop/SettingPanel/Card/Tab0", Back::Closes, kLobby},
        {"settings, controls tab",
         [](UiController& u) {
             u.UiTop.Get()->OnClickBtnSetting();
             u.UiTop.Get()->UISettings.Get()->ActiveContent(3);
         },
         "Canvas/UiTop/SettingPanel", "Canvas/UiTop/SettingPanel/Card/Tab0", Back::Closes, kLobby},
        {"settings, display tab",
         [](UiController& u) {
             u.UiTop.Get()->OnClickBtnSetting();
             u.UiTop.Get()->UISettings.Get()->ActiveContent(4);
         },
         "Canvas/UiTop/SettingPanel", "Canvas/UiTop/SettingPanel/Card/Tab0", Back::Closes, kLobby},
        {"wardrobe", [](UiController& u) { u.OpenShopCharacter(); }, kS + "ShopCharacter",
         kS + "ShopCharacter/Contents/Content0/Viewport/Pages/Page0/Item0", Back::Closes, kLobby},
        {"event shop", [](UiController& u) { u.OpenUIEvent(); }, kS + "UiShopEvent", kS + "UiShopEvent/Buttons/Video",
         Back::Closes, kLobby},
        {"lucky wheel", [](UiController& u) { u.OpenLuckyWheel(); }, kS + "LuckyWheel", kS + "LuckyWheel/FreeSpin",
         Back::Closes, kLobby},
        {"daily gift's reward (quest popup)", [](UiController& u) { u.OpenPopupQuest(300); }, kS + "PopupQuest",
         kS + "PopupQuest/Panel/Claim", Back::Stays, ""},
        {"egg bank", [](UiController& u) { u.OpenUIEggLevel(); }, kS + "UIEggLevel", kS + "UIEggLevel/Panel/Back",
         Back::Closes, kLobby},
        {"egg reward", [](UiController& u) { u.OpenPopupLevelReward(100); }, kS + "EggReward",
         kS + "EggReward/Panel/Claim", Back::Stays, ""},
        {"level rewards", [](UiController& u) { u.OpenUiProgressReward(false); }, kS + "UiProgressReward",
         kS + "UiProgressReward/Back", Back::Closes, kLobby},
        {"chest keys", [prize](UiController& u) { u.OpenPopupChestKey(prize); }, kS + "PopupChestKey",
         kS + "PopupChestKey/Chests/Chest0/Closed", Back::Closes, kLobby},
        {"reward popup", [prize](UiController& u) { u.OpenPopupReward(prize, game::TypeDialogReward::LUCKY_WHEEL); },
         kS + "PopupRewardEndGame", kS + "PopupRewardEndGame/Panel/Claim", Back::Stays, ""},
        {"reward track", [](UiController& u) { u.OpenPopupShowRewards([] {}); }, kS + "PopupShowRewards",
         kS + "PopupShowRewards/Panel/Continue", Back::Stays, ""},
        {"booster upgrade", [](UiController& u) { u.OpenUiBoosterUpgrade(); }, kS + "UiBoosterUpgrade",
         kS + "UiBoosterUpgrade/Panel/Booster0/BtnUpgrade", Back::Closes, kLobby},
        {"rate popup", [](UiController&) { game::PopupRateGame::Instance()->Show(); }, "PopupRateGame",
         "PopupRateGame/Card/Star3", Back::Closes, kLobby},
        {"message dialog", [](UiController&) { game::PopupDialogCanvas::Instance()->Show("No Video!"); },
         "PopupDialogCanvas", "PopupDialogCanvas/Dialog/Ok", Back::Closes, kLobby},
    };
    // The lobby itself: Play first, and Back leaves it where it is.
    {
        SCOPED_TRACE("lobby");
        CheckShown({"lobby", {}, kLobby, kLobby + "/Play", Back::Stays, ""});
        Press(engine::Key::Escape);
        EXPECT_EQ(ScopePath(FocusNavigator::Look(g.world)), kLobby);
    }
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(Ui());
        g.RunSeconds(0.8);  // shown and popped in
        CheckShown(c);
        CheckBack(c);
        if (HasFatalFailure()) return;
    }
}

// Turned to landscape the screens stand in a portrait column in the middle: a popup's dim then
// covers only the column, and still nothing under it is focused.
TEST_F(FocusScreens, InLandscapeAPopupStillHidesTheLobbyUnderIt) {
    Ui().UiMainLobby.Get()->OnClickScreenRotation();
    g.RunSeconds(0.5);
    ASSERT_GT(engine::Screen::ReferenceSize().x, engine::Screen::ReferenceSize().y);
    Ui().OpenUISelectMode();
    g.RunSeconds(0.8);
    FocusNavigator::View view = FocusNavigator::Look(g.world);
    EXPECT_EQ(ScopePath(view), kS + "UISelectMode");
    for (ui::Selectable* s : view.candidates)
        EXPECT_EQ(PathOf(s->gameObject()).find("UiMainLobby"), std::string::npos) << PathOf(s->gameObject());
    EXPECT_EQ(Focused(), kS + "UISelectMode/Panel/Modes/Endless");
    Ui().UiMainLobby.Get()->OnClickScreenRotation();
    g.RunSeconds(0.5);
}

// The screens of a match: the pause overlay (and its settings), the revive offer, the lose and
// win screens and the reward track after them.
TEST_F(FocusScreens, TheMatchScreensTooFromPauseToTheResults) {
    auto run = [&](const std::string& text) {
        game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript(text));
        g.beforeFrame = [&] { runner.BeforeFrame(); };
        EXPECT_TRUE(g.RunUntil([&] { return runner.Done(); }, 40));
        g.beforeFrame = nullptr;
        EXPECT_EQ(runner.TimedOutWaits(), 0);
        EXPECT_EQ(runner.FailedSteps(), 0);
    };
    run("mode Endless\nwaitstate IN_GAME 3\nwait 1\npress Escape\nwaitshown PauseCanvas/Overlay 1\nwait 0.2\n");
    CheckShown({"pause", {}, "PauseCanvas/Overlay", "PauseCanvas/Overlay/Card/Resume", Back::Closes, "none"});
    // Settings over the pause: Back closes it and gives the pause its Settings button back.
    run("waitfocus PauseCanvas/Overlay/Card/Settings 1\npress Enter\nwait 0.3\n");
    CheckShown({"pause's settings",
                {},
                "PauseCanvas/Overlay/SettingPanel",
                "PauseCanvas/Overlay/SettingPanel/Card/Tab0",
                Back::Closes,
                "PauseCanvas/Overlay"});
    CheckBack({"pause's settings", {}, "", "", Back::Closes, "PauseCanvas/Overlay"});
    EXPECT_EQ(Focused(), "PauseCanvas/Overlay/Card/Settings");
    CheckBack({"pause", {}, "", "", Back::Closes, "none"});

    run("keydown Up\nwaitshown " + kS + "PopupLastChance 25\nkeyup Up\nwait 0.5\n");
    CheckShown({"revive offer", {}, kS + "PopupLastChance", kS + "PopupLastChance/Panel/Revive", Back::Closes, ""});
    run("waitshown " + kS + "PopupLastChance/Skip 6\npress Escape\nwaitshown " + kS +
        "UiLose 5\nwaithidden SdkAdOverlay/FullScreenAd 8\nwait 0.5\n");
    CheckShown({"lose screen", {}, kS + "UiLose", kS + "UiLose/BtnHome", Back::Closes, ""});
    run("press Escape\nwaitshown " + kS +
        "PopupShowRewards/Panel/Continue 3\nwaithidden SdkAdOverlay/FullScreenAd 8\n"
        "wait 0.5\npress Enter\nwaitstate LOBBY 10\n");

    run("waithidden SdkAdOverlay/FullScreenAd 8\nmode Time\nwaitstate IN_GAME 3\nwait 1\nendgame Win\nwaitshown " + kS +
        "UiWin 5\nwaithidden SdkAdOverlay/FullScreenAd 8\nwait 0.8\n");
    // The first match's end asks for a rating, over the win screen: its Back is Skip.
    CheckShown({"rate popup over the results", {}, "PopupRateGame", "PopupRateGame/Card/Star3", Back::Closes, ""});
    CheckBack({"rate popup over the results", {}, "", "", Back::Closes, kS + "UiWin"});
    CheckShown({"win screen", {}, kS + "UiWin", kS + "UiWin/BtnHome", Back::Closes, ""});
    run("press Escape\nwaitshown " + kS + "PopupShowRewards/Panel/Continue 3\n");
}

}  // namespace

// Rebinding with the keyboard alone: Enter on a focused slot starts listening without being taken
// as the key to bind, the next key (an arrow too) is the answer and not a move of the ring, and
// the panel stays open throughout.
TEST_F(FocusScreens, EnterOnABindingSlotListensForTheNextKey) {
    engine::Controls::Reset();
    game::UiTop& top = *Ui().UiTop.Get();
    top.OnClickBtnSetting();
    top.UISettings.Get()->ActiveContent(3);
    g.RunSeconds(0.8);
    auto* page = dynamic_cast<game::ControlsContent*>(top.UISettings.Get()->contents[3].Get());
    ASSERT_NE(page, nullptr);
    game::KeyCapture& boost = *page->captures[static_cast<std::size_t>(engine::Action::Boost) * 3].Get();
    FocusNavigator::SetFocus(&boost);
    Press(engine::Key::Enter);
    ASSERT_TRUE(boost.IsCapturing()) << page->Message();
    Press(engine::Key::Down);
    EXPECT_FALSE(boost.IsCapturing());
    EXPECT_EQ(Focused(), PathOf(boost.gameObject()));
    EXPECT_EQ(page->Message(), "Down is already used by Steer down");
    Press(engine::Key::Enter);
    ASSERT_TRUE(boost.IsCapturing());
    Press(engine::Key::G);
    EXPECT_EQ(engine::Controls::Settings().bindings.Of(engine::Action::Boost).keys[0], engine::Key::G);
    EXPECT_EQ(ScopePath(FocusNavigator::Look(g.world)), "Canvas/UiTop/SettingPanel");
    engine::Controls::Reset();
}
