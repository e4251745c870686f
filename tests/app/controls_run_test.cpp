// Rebinding played from outside, through the settings panel's real screens, as sessions on one
// data folder: the first binds the boost to F (and is refused F for Pause), the second finds F
// still the boost's, and a damaged stored binding found at start is logged and back to its default.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_process.h"
#include "app/settings_db.h"
#include "platform/files/test_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;

const std::string kPanel = "Canvas/UiTop/SettingPanel/Card/";
const std::string kControls = kPanel + "Pages/Controls/";
const std::string kOpenControls =
    "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\n"
    "click Canvas/UiTop/Setting\nwait 0.2\nclick " +
    kPanel + "Tab3\nwait 0.2\n";

// A slot clicked, then a key pressed and let go, as a player does.
std::string Rebind(const std::string& slot, const std::string& key) {
    return "click " + kControls + slot + "\nwait 0.1\nkeydown " + key + "\nwait 0.1\nkeyup " + key + "\nwait 0.1\n";
}

struct Session {
    nlohmann::json report;
    std::string output;
};

Session Play(const fs::path& data, const fs::path& folder, const std::string& name, const std::string& script) {
    const fs::path file = folder / (name + ".txt");
    const fs::path report = folder / (name + ".json");
    std::ofstream(file) << script;
    GameProcess game({"--headless", "--seed", "5", "--data-dir", data.string(), "--sdk", "fill.app_open=0", "--script",
                      file.string(), "--report", report.string()});
    EXPECT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    std::ifstream in(report);
    return {nlohmann::json::parse(in, nullptr, false), game.Output()};
}

TEST(ControlsRun, ABindingMadeInTheSettingsIsStillThereAfterARestart) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path data = temp / "data";
    fs::create_directories(data);

    const Session first = Play(data, temp.Path(), "bind",
                               kOpenControls + Rebind("Boost/Key1", "F") + Rebind("Pause/Key2", "F") + "click " + kPanel +
                                   "Tab4\nwait 0.2\nclick " + kPanel + "Pages/Display/UiScale/Next\nwait 0.1\nquit\n");
    ASSERT_TRUE(first.report.is_object()) << first.output;
    EXPECT_EQ(first.report["stored"]["ControlsBoost"], "F LeftShift|A");
    EXPECT_EQ(first.report["stored"]["UiScale"], 110);
    EXPECT_NE(first.output.find("F is already used by Boost"), std::string::npos) << first.output;
    EXPECT_EQ(first.report["stored"]["ControlsPause"], "P -|Start") << "the refusal changed nothing";
    // On disk, as another program reads it.
    EXPECT_EQ(app_test::QueryText(data / "settings.db", "SELECT svalue FROM prefs WHERE key = 'ControlsBoost'"),
              "F LeftShift|A");

    // A new run reads the binding back: F is still the boost's, so Pause is refused it again,
    // and Space, free now, goes to Pause.
    const Session second = Play(data, temp.Path(), "again",
                                kOpenControls + Rebind("Pause/Key2", "F") + Rebind("Pause/Key2", "Space") + "quit\n");
    ASSERT_TRUE(second.report.is_object()) << second.output;
    EXPECT_NE(second.output.find("F is already used by Boost"), std::string::npos) << second.output;
    EXPECT_EQ(second.report["stored"]["ControlsBoost"], "F LeftShift|A");
    EXPECT_EQ(second.report["stored"]["ControlsPause"], "P Space|Start");

    // Damaged behind the game's back: logged at start, and the boost is Space again.
    ASSERT_TRUE(app_test::QueryText(data / "settings.db",
                                    "UPDATE prefs SET svalue = 'F F F|nothing' WHERE key = 'ControlsBoost'", false));
    const Session third =
        Play(data, temp.Path(), "damaged", kOpenControls + Rebind("SteerUp/Key2", "LeftShift") + "quit\n");
    ASSERT_TRUE(third.report.is_object()) << third.output;
    EXPECT_NE(third.output.find("the stored ControlsBoost"), std::string::npos) << third.output;
    // The boost's default keys are back (Left Shift is the boost's) but for Space, which Pause's
    // stored binding holds: the player's other choices stay as they were.
    EXPECT_EQ(third.output.find("every binding is back to its default"), std::string::npos) << third.output;
    EXPECT_NE(third.output.find("L Shift is already used by Boost"), std::string::npos) << third.output;
}

}  // namespace
