// The lobby screen on its own, in a world that holds only what it reaches: the game manager
// (the level record, the player data and the profile), the screens' controller with the top bar,
// the lobby and the mode selection, and a level manager once a level counts as loaded. No start
// scene, no ads, no sound, no frame run.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "game/data/helper.h"
#include "game/data/profile.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/menus/ui_top.h"
#include "../../support/service_world.h"

namespace {

// Each test builds its own world here: the game manager comes first, then the three screens, and
// the lobby is shown before the test body starts. Tests drive the screens by calling their
// handlers directly.
struct LobbyWorld {
    LobbyWorld() {
        services.AddGameManager();
        services.AddScreens({game::BuildUiTop, game::BuildUiMainLobby, game::BuildUISelectMode});
        Lobby()->Show(true, true);
    }

    game::GameManager* Gm() const { return game::GameManager::Instance(); }
    game::UiController* Ui() const { return services.controller.Get(); }
    game::UiMainLobby* Lobby() const { return Ui()->UiMainLobby.Get(); }
    game::UISelectMode* Mode() const { return Ui()->UISelectMode.Get(); }
    // This reads the object's own active flag, so a hidden parent would not make it false.
    bool CoinFrontShown() const { return Ui()->textCoinFront.Get()->activeSelf(); }
    // Gold is written through the player data manager and read back through the profile, so the
    // two must agree on one stored amount.
    void SetGold(int gold) const { Gm()->PlayerDataManager().SetGold(gold); }
    int Gold() const { return Gm()->Profile().GetGold(); }

    game_test::ServiceWorld services;
};

TEST(LobbyScreens, PlayOpensTheModeSelectionOnlyWhileALevelIsLoaded) {
    LobbyWorld g;
    ASSERT_NE(g.Lobby(), nullptr);
    ASSERT_NE(g.Mode(), nullptr);
    game::UiTop* top = g.Ui()->UiTop.Get();
    ASSERT_NE(top, nullptr);
    top->Show(true);  // as the level does when it comes up
    ASSERT_TRUE(top->IsShown());
    ASSERT_TRUE(g.CoinFrontShown());

    // No level manager filed: no level is loaded and Play does nothing.
    g.Lobby()->OnClickBtnPlay();
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_FALSE(g.Mode()->IsShow());

    // The level manager is all that changes between the two Play calls, so the different outcome
    // comes from it.
    game::LevelManager& level = g.services.AddLevelManager();
    g.Lobby()->OnClickBtnPlay();
    EXPECT_FALSE(g.Lobby()->IsShow());
    EXPECT_FALSE(g.Lobby()->gameObject()->activeSelf());
    EXPECT_TRUE(g.Mode()->IsShow());
    EXPECT_FALSE(g.CoinFrontShown());
    EXPECT_FALSE(top->IsShown());

    // A level manager destroyed with its scene counts as gone at once.
    g.Mode()->Show(false, true);
    // The second Play left the lobby hidden and the mode selection open, so both are put back
    // before the last attempt.
    g.Lobby()->Show(true, true);
    // No frame runs between the destruction and the click, so Play must notice the loss without
    // waiting for an update.
    g.services.world.Destroy(level.gameObject());
    g.Lobby()->OnClickBtnPlay();
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_FALSE(g.Mode()->IsShow());
}

TEST(LobbyScreens, LobbyShowsTheLevelAndTheCollectedKeys) {
    LobbyWorld g;
    // The record is changed in a copy and handed back through the setter.
    game::DataLevel level = g.Gm()->DataLevel();
    level.displayLevel = 7;
    g.Gm()->PlayerDataManager().SetDataLevel(level);
    // Slots are compared by texture identity: a filled slot carries exactly this texture and an
    // empty one carries another.
    const engine::TextureId full = game::lobby_art::KeyIcon(true).texture;
    // Each pair is the stored keys and the slots expected full. With 2 keys, slots 0 and 1 are
    // full and slot 2 is not; 5 keys still fill just the three slots there are.
    for (const auto& [keys, filled] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {5, 3}}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        g.Gm()->PlayerDataManager().SetKey(keys);
        // Hiding and showing again makes the lobby take up the values just stored.
        g.Lobby()->Show(false, true);
        g.Lobby()->Show(true, true);
        EXPECT_EQ(g.Lobby()->txtCurentLevel.Get()->text, "LEVEL 7");
        ASSERT_EQ(g.Lobby()->listImgKeys.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g.Lobby()->listImgKeys[static_cast<std::size_t>(i)].Get()->sprite.texture == full, i < filled)
                << "slot " << i;
    }
}

TEST(LobbyScreens, PlayerCardShowsNameLevelAndProgress) {
    LobbyWorld g;
    game::ProfileHelper::SetPlayerName("Wiggles");
    game::ProfileHelper::SetPlayerLevel(2);
    // A quarter of the threshold should fill a quarter of the bar. If the threshold is a whole
    // number it has to divide by four: 1000 gives 250 and 0.25, while 10 would give 2 and 0.2.
    game::ProfileHelper::SetAccumulatedScore(game::ProfileHelper::GetLevelThreshold(2) / 4);
    g.Lobby()->Show(false, true);
    g.Lobby()->Show(true, true);
    auto* card = g.Lobby()->btnProfile.Get()->gameObject()->GetComponent<game::ProfileLobby>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->txtPlayerName.Get()->text, "Wiggles");
    EXPECT_EQ(card->txtPlayerLevel.Get()->text, "2");
    EXPECT_FLOAT_EQ(card->lvlProgress.Get()->fillAmount, 0.25f);
    EXPECT_EQ(game::ProfileLobby::Progress(10, 0), 0.0f) << "no threshold: an empty bar, not a division by zero";
}

TEST(GiftBox, FirstGiftIsAnItemThenGoldUnlessTheChanceFalls) {
    LobbyWorld g;
    game::PlayerDataManager& data = g.Gm()->PlayerDataManager();
    game::DataShopSkin shop;
    // The unlock types are combined as bits, so one entry can be sold for coins and also belong to
    // the wheel, as flag 9 does below.
    const int spin = static_cast<int>(game::TypeUnlockSkin::SPIN);
    const int coin = static_cast<int>(game::TypeUnlockSkin::COIN);
    shop.listDataShopSkins = {
        {.idSkin = 0, .typeUnlock = coin}, {.idSkin = 5, .typeUnlock = spin}, {.idSkin = 6, .typeUnlock = coin}};
    shop.listDataShopFlags = {{.idSkin = 1, .typeUnlock = coin},
                              {.idSkin = 9, .typeUnlock = coin | spin},
                              {.idSkin = 12, .typeUnlock = coin}};
    data.DataShopSkin = shop;
    game::UiMainLobby* lobby = g.Lobby();
    g.SetGold(0);

    // Never opened: the next gift is an item, the skin first (6: 0 is everyone's, 5 is the wheel's).
    ASSERT_TRUE(lobby->IsShowGift());
    EXPECT_TRUE(lobby->isFistOpen);
    lobby->OnRewardGift(0);
    EXPECT_TRUE(data.GetUnlockSkin(game::TypeEquipment::SKIN, 6));
    EXPECT_FALSE(data.GetUnlockSkin(game::TypeEquipment::SKIN, 5));
    EXPECT_EQ(g.Gold(), 0);
    EXPECT_FALSE(lobby->isFistOpen);

    // First again with every skin owned: a flag (12; 1 is everyone's, 9 is the wheel's).
    lobby->isFistOpen = true;
    lobby->OnRewardGift(0);
    EXPECT_TRUE(data.GetUnlockSkin(game::TypeEquipment::FLAG, 12));
    EXPECT_FALSE(data.GetUnlockSkin(game::TypeEquipment::FLAG, 9));
    EXPECT_EQ(g.Gold(), 0);

    // Nothing left to give: gold from 200 to 999, whatever the chance says.
    int gifts = 0;
    for (int i = 0; i < 40; ++i) {
        // Just the first round is a first gift; the other 39 go through the chance. Both paths
        // must end in gold once no item is left.
        lobby->isFistOpen = i == 0;
        const int before = g.Gold();
        lobby->OnRewardGift(0);
        const int gained = g.Gold() - before;
        EXPECT_GE(gained, 200);
        EXPECT_LE(gained, 999);
        ++gifts;
    }
    EXPECT_EQ(gifts, 40);
}

TEST(GiftBox, NotFirstGiftIsAnItemAboutOneTimeInFive) {
    LobbyWorld g;
    game::PlayerDataManager& data = g.Gm()->PlayerDataManager();
    game::DataShopSkin shop;
    // There are 399 skins for 300 gifts, so the items cannot run out and turn later gifts into
    // gold.
    for (int id = 1; id < 400; ++id) shop.listDataShopSkins.push_back({.idSkin = id});
    data.DataShopSkin = shop;
    int items = 0;
    constexpr int kGifts = 300;
    for (int i = 0; i < kGifts; ++i) {
        const int before = g.Gold();
        g.Lobby()->OnRewardGift(0);
        // Unchanged gold marks an item, since a gold gift adds at least 200.
        if (g.Gold() == before) ++items;
    }
    // One in five of 300 is 60. The bounds let 31 to 89 items pass, wide enough that chance alone
    // hardly ever fails the test.
    EXPECT_GT(items, kGifts * 10 / 100);
    EXPECT_LT(items, kGifts * 30 / 100);
}

TEST(GiftBox, AvailableSixHundredSecondsAfterTheLastOpening) {
    LobbyWorld g;
    game::PlayerDataManager& data = g.Gm()->PlayerDataManager();
    // Five minutes before midnight, so the 600 seconds run over into the next day.
    const game::LocalTime opened = *game::Helper::ParseDateTime("2024-03-05 23:55:00");
    data.SetTimeLoginOpenGift(game::Helper::FormatDateTime(opened));
    game::LocalTime now = opened + std::chrono::seconds(599);
    // The clock reads the local variable by reference: assigning to it moves the game's time.
    game::Helper::SetClock([&] { return now; });
    EXPECT_FALSE(g.Lobby()->IsShowGift());
    EXPECT_EQ(data.GetTimeLoginOpenGift(), "2024-03-05 23:55:00") << "nothing stored";
    EXPECT_FALSE(g.Lobby()->isFistOpen);
    now = opened + std::chrono::seconds(600);
    EXPECT_TRUE(g.Lobby()->IsShowGift());
    // Asking is enough to store the current time, so a second question at this moment would start
    // a new wait.
    EXPECT_EQ(data.GetTimeLoginOpenGift(), "2024-03-06 00:05:00");
    EXPECT_FALSE(g.Lobby()->isFistOpen);

    data.SetTimeLoginOpenGift("yesterday-ish");
    EXPECT_TRUE(g.Lobby()->IsShowGift()) << "a damaged time does not hold the gift back";
    EXPECT_EQ(data.GetTimeLoginOpenGift(), "2024-03-06 00:05:00");
    EXPECT_TRUE(g.services.log.Contains("unreadable"));
    // The clock still refers to a local variable, so it has to be removed before the test returns.
    game::Helper::SetClock({});
}

}  // namespace
