// A phone kills the game in the middle of a shopping spree in the wardrobe. Whatever the moment,
// the gold that is gone is exactly the price of the faces that are owned: a purchase is never
// half stored (gold taken without the face, or the face without the gold).
//
// The game runs as a child process (in a hidden window, at phone speed) on a session that opens
// the wardrobe and buys face after face with its real buttons, and is killed with SIGKILL at a
// random moment after its first purchase; the next session goes on from what the store kept.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <random>
#include <string>

#include "app/game_process.h"
#include "app/settings_db.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace {

namespace fs = std::filesystem;
using app_test::GameProcess;
using namespace std::chrono_literals;

constexpr int kKills = 5;
constexpr int kStartGold = 1000000;
constexpr int kPages = 20;  // every row of faces (the player is level 5: no row is locked)

#ifdef WRIGGLE_SANITIZED
constexpr int kSlowest = 3000;
#else
constexpr int kSlowest = 1200;
#endif

// The faces' terms of the shipped catalogue: a face with a price costs
// 200 + 50 x row; the fifth column of each six and the last column are not sold for gold.
int Price(int face) {
    const int row = face / 20, column = face % 20;
    if (column == 19 || column % 6 == 5) return 0;
    return 200 + 50 * row;
}

// A session shops from page `first` on (each session starts on a page of its own, so it finds
// faces to buy at once).
std::string ShoppingScript(int first) {
    const std::string shop = "Canvas/Screens/ShopCharacter/";
    std::string s =
        "waitstate LOBBY 60\nwaithidden LoadingStartCanvas/LoadingStart 60\n"
        "click Canvas/Screens/UiMainLobby/Shops/Wardrobe\nwait 0.3\nclick " +
        shop + "Tabs/Tab1\nwait 0.2\n";
    for (int page = 0; page < first; ++page) s += "click " + shop + "NextPage\nwait 0.4\n";
    for (int page = first; page < kPages; ++page) {
        for (int k = 0; k < 20; ++k) {
            const std::string item =
                shop + "Contents/Content1/Viewport/Pages/Page" + std::to_string(page) + "/Item" + std::to_string(k);
            s += "click " + item + "\nclick " + shop + "Actions/Coin\n";
        }
        s += "click " + shop + "NextPage\nwait 0.5\n";
    }
    return s + "wait 100000\n";
}

int StoredInt(const fs::path& file, const std::string& key, int fallback) {
    const std::optional<std::string> text =
        app_test::QueryText(file, "SELECT ivalue FROM prefs WHERE key = '" + key + "'");
    return text && !text->empty() ? std::stoi(*text) : fallback;
}

TEST(GameKill, AKillMidPurchaseNeverTakesGoldWithoutTheItemNorTheReverse) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const fs::path data = temp / "data";
    fs::create_directories(data);
    const fs::path file = data / "settings.db";
    {
        platform::SettingsOpenResult opened = platform::SqliteSettingsStore::Open(file);
        opened.store->SetInt("GOLD", kStartGold);
        opened.store->SetInt("_PlayerLevel", 5);
    }
    const fs::path script = temp / "shopping.txt";
    std::mt19937 random(20270103);
    int bought = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        std::ofstream(script, std::ios::trunc) << ShoppingScript(kill % kPages);
        // In a (hidden) window, at 60 frames a second like a phone: a headless run would be done
        // shopping before any kill could land.
        GameProcess game({"--seed", std::to_string(kill), "--data-dir", data.string(), "--sdk", "fill.app_open=0",
                          "--script", script.string()},
                         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(game.Started());
        // Killed while it shops: after its first purchase of the session, at a random moment.
        if (!game.WaitForOutput("Bought FLAG", 90s)) {
            const int code = game.Wait();
            FAIL() << "no purchase (exit " << code << ")\n"
                   << game.Output().substr(game.Output().size() > 3000 ? game.Output().size() - 3000 : 0);
        }
        game.Pump(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, kSlowest)(random)));
        game.Kill();
        ASSERT_EQ(game.Wait(), 128 + SIGKILL) << "the session ended before its kill\n" << game.Output();

        int spent = 0;
        bought = 0;
        for (int face = 2; face < 20 * kPages; ++face)
            if (StoredInt(file, "DataTypeSkinFLAG" + std::to_string(face), 0) == 1) {
                spent += Price(face);
                ++bought;
            }
        EXPECT_EQ(StoredInt(file, "GOLD", -1), kStartGold - spent) << bought << " faces owned";
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(bought, kKills) << "the sessions bought too little: the kills came too early";
    std::printf("%d kills; %d faces bought\n", kKills, bought);
}

}  // namespace
