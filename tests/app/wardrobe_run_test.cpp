// The wardrobe played from outside, through its real screens, as two sessions on one data
// folder: the first buys a skin, a face and a mask with the lobby's wardrobe, puts them on and
// plays a match in them; the second buys a face part in the event shop with an ad. The run
// reports and the stored values are what the taps imply.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_process.h"
#include "platform/files/test_temp_folder.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;
using namespace std::chrono_literals;

const std::string kShop = "Canvas/Screens/ShopCharacter/";

std::string Page(int tab, int page, int item) {
    return kShop + "Contents/Content" + std::to_string(tab) + "/Viewport/Pages/Page" + std::to_string(page) + "/Item" +
           std::to_string(item);
}

nlohmann::json Play(const fs::path& data, const fs::path& folder, const std::string& name, const std::string& script) {
    const fs::path file = folder / (name + ".txt");
    const fs::path report = folder / (name + ".json");
    std::ofstream(file) << script;
    GameProcess game({"--headless", "--seed", "5", "--data-dir", data.string(), "--sdk", "fill.app_open=0", "--script",
                      file.string(), "--report", report.string()});
    EXPECT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(WardrobeRun, BuyWearPlayThenBuyInTheEventShopByAd) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path data = temp / "data";
    fs::create_directories(data);

    const std::string wardrobe =
        "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\nsetgold 3000\n"
        "click Canvas/Screens/UiMainLobby/Shops/Wardrobe\nwait 0.3\n"
        // Skins: skin 2 for 500, tapped twice.
        "click " +
        Page(0, 0, 2) + "\nclick " + kShop + "Actions/Coin\nclick " + kShop +
        "Actions/Coin\n"
        // Faces: page 2, face 47 (row 2: 300) bought and worn.
        "click " +
        kShop + "Tabs/Tab1\nclick " + kShop + "NextPage\nwait 0.5\nclick " + kShop +
        "NextPage\nwait 0.5\n"
        "click " +
        Page(1, 2, 7) + "\nclick " + kShop +
        "Actions/Coin\n"
        // Pets: only looked at. Masks: mask 1 for 800.
        "click " +
        kShop + "Tabs/Tab2\nclick " + Page(2, 0, 3) +
        "\n"
        "click " +
        kShop + "Tabs/Tab3\nclick " + Page(3, 0, 1) + "\nclick " + kShop +
        "Actions/Coin\n"
        // A locked mask offers nothing.
        "click " +
        Page(3, 0, 8) + "\nclick " + kShop +
        "Actions/Coin\n"
        "click " +
        kShop + "Header/Back\nwait 0.3\nmode Endless\nwaitstate IN_GAME 10\nwait 1.5\nquit\n";
    const nlohmann::json first = Play(data, temp.Path(), "wardrobe", wardrobe);
    ASSERT_TRUE(first.is_object());
    const nlohmann::json& stored = first["stored"];
    EXPECT_EQ(stored["GOLD"], 3000 - 500 - 300 - 800);
    for (const char* key : {"DataTypeSkinSKIN2", "DataTypeSkinFLAG47", "DataTypeSkinMASK1"})
        EXPECT_EQ(stored[key], 1) << key;
    EXPECT_FALSE(stored.contains("DataTypeSkinMASK8")) << "the level lock held";
    EXPECT_EQ(stored["DataEquipSkinSKIN"], 2);
    EXPECT_EQ(stored["DataEquipSkinFLAG"], 47);
    EXPECT_EQ(stored["DataEquipSkinMASK"], 1);
    ASSERT_TRUE(first.contains("playerWorm")) << first.dump();
    EXPECT_EQ(first["playerWorm"], (nlohmann::json{{"skin", 2}, {"flag", 47}, {"mask", 1}, {"pet", 0}}))
        << "the match's worm wears what was put on, with the everyone's-first pet";

    // The event shop's third offer is the column part 3: with face 47 worn it makes face 43.
    const std::string event =
        "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\n"
        "click Canvas/Screens/UiMainLobby/Shops/Event\nwait 0.3\n"
        "click Canvas/Screens/UiShopEvent/Items/Item2\nclick Canvas/Screens/UiShopEvent/Buttons/Video\n"
        "wait 0.2\nwaithidden SdkAdOverlay/FullScreenAd 40\nwait 0.5\nquit\n";
    const nlohmann::json second = Play(data, temp.Path(), "event", event);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["stored"]["GOLD"], 1400) << "an ad costs no gold";
    EXPECT_EQ(second["stored"]["DataTypeSkinFLAG43"], 1);
    EXPECT_EQ(second["stored"]["DataEquipSkinFLAG"], 43);
    EXPECT_EQ(second["stored"]["DataEquipSkinMASK"], 1) << "the event shop leaves the mask on";
}

}  // namespace
