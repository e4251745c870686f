// Keys and chests in the real game: the key each match lays and the player's head takes once, the
// lobby opening the chest popup from three keys, gold chests without a video, three keys per
// video, the grand prize in the first chest after one, Done after two videos, and Close taking
// the keys left.
#include <gtest/gtest.h>

#include <string>

#include "game/core/level_manager.h"
#include "game/rewards/arena_key.h"
#include "game/rewards/popup_chest_key.h"
#include "game/rewards/rewards_art.h"
#include "game/scripting/script_runner.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/popup_dialog_canvas.h"
#include "rewards_world.h"

namespace {

using game::ItemChest;
using game::PopupChestKey;
using game::RewardEndGame;
using game::TypeEquipment;

// These tests act on the running game through the chest popup, the profile's key count and the
// player's gold. SetKeys fixes the keys first, then the popup opens either directly through
// OpenPopupChestKey or by way of Reload and the lobby. OpenOne presses the button of a closed
// chest and measures the gold it paid, while OnRewardedVideo is called directly in place of
// watching a video.
class ChestKeysTest : public rewards_test::RewardsWorld {
protected:
    PopupChestKey& Popup() { return *Ui().PopupChestKey.Get(); }
    // AddKey takes a change rather than a total, so the difference from the current count is
    // passed: going from 2 keys to 0 adds -2.
    void SetKeys(int keys) { Gm().Profile().AddKey(keys - Gm().Profile().GetKey(), "test"); }
    int Keys() { return Gm().Profile().GetKey(); }
    // The first chest still closed.
    ItemChest* Closed() {
        for (auto& c : Popup().listChest)
            if (!c.Get()->IsOpened()) return c.Get();
        return nullptr;
    }
    // Returns the gold gained by one press, so 0 means an item came out or nothing opened. With no
    // closed chest left the test is marked failed and the press is skipped, which keeps the null
    // pointer from being used.
    int OpenOne() {
        const int gold = Gold();
        ItemChest* chest = Closed();
        EXPECT_NE(chest, nullptr);
        if (chest) chest->btnChest.Get()->onClick.Invoke();
        return Gold() - gold;
    }
    bool Shown(const engine::Handle<engine::ui::Button>& b) { return b.Get()->gameObject()->activeSelf(); }
    // A failed ASSERT here leaves only this helper, and the calling test still runs its next line.
    void Reload() {
        Gm().LoadLevel();
        ASSERT_TRUE(G().RunUntil([&] { return G().InLobby(); }, 5));
        Seconds(0.2);
    }
    const RewardEndGame kPrize{TypeEquipment::SKIN, 7, 4, 400};
};

TEST_F(ChestKeysTest, EachMatchLaysOneKeyThePlayerTakesOnce) {
    Gm().currentGameMode = game::GameplayMode::Endless;
    game::LevelManager::SharedInstance()->SetupGameplay(0, false, false);
    Gm().StartCurrentLevel();
    Seconds(1.5);
    game::ArenaKey* key = game::ArenaKeyPlacer::CurrentKey();
    ASSERT_NE(key, nullptr);
    EXPECT_FALSE(Gm().DataLevel().isKeyCollected);
    key->Collect();
    // The second call comes before the game runs on, so it reaches the same key object and must
    // not add to the count.
    key->Collect();
    EXPECT_EQ(Keys(), 1);
    EXPECT_TRUE(Gm().PlayerDataManager().GetDataLevel().isKeyCollected);
    Seconds(0.1);
    EXPECT_EQ(game::ArenaKeyPlacer::CurrentKey(), nullptr) << "the key is gone from the arena";
}

TEST_F(ChestKeysTest, TheLobbyOpensThePopupFromThreeKeys) {
    struct Case {
        int keys;
        bool opens;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.keys);
        SetKeys(c.keys);
        Reload();
        EXPECT_EQ(Popup().IsShow(), c.opens);
        // Closing with Done leaves no popup open from this case that a later check could mistake
        // for a new one.
        if (Popup().IsShow()) Popup().OnClickBtnDone();
    }
    // A retry goes straight into its match: the chests wait for the next lobby.
    SetKeys(3);
    Gm().retry = true;
    Gm().currentGameMode = game::GameplayMode::Endless;
    Gm().LoadLevel();
    ASSERT_TRUE(G().RunUntil([&] { return G().State() == game::GameState::IN_GAME; }, 5));
    EXPECT_FALSE(Popup().IsShow());
    // The prize is the track's item, the position held to the last one.
    Data().SetCurrentIndexRewardEndGame(99);
    // The three keys set above are unspent because no popup opened in the match, so this lobby has
    // enough to open it.
    Reload();
    ASSERT_TRUE(Popup().IsShow());
    EXPECT_EQ(Popup().reward, Data().DataRewardEndGame.Datas.back());
}

TEST_F(ChestKeysTest, ChestsPayGoldUntilAVideoThenTheNextHoldsTheGrandPrize) {
    SetKeys(3);
    Ui().OpenPopupChestKey(kPrize);
    EXPECT_EQ(Popup().imgIconReward.Get()->sprite.texture, game::rewards_art::ItemIcon(TypeEquipment::SKIN, 7).texture)
        << "the grand prize on show";
    // Three keys open three chests before any video, and each must pay between 100 and 249 gold.
    for (int i = 0; i < 3; ++i) {
        const int g = OpenOne();
        EXPECT_GE(g, 100);
        EXPECT_LE(g, 249);
    }
    EXPECT_EQ(Keys(), 0);
    EXPECT_TRUE(Shown(Popup().btnVideo)) << "no key left: the video offers more";
    const int gold = Gold();
    // The press goes to a chest that is still closed, so the missing key is the only thing that
    // can stop it. This test opens seven chests in all (three, three, then one) and needs at least
    // that many in the popup.
    Closed()->btnChest.Get()->onClick.Invoke();
    EXPECT_EQ(Gold(), gold) << "no key, no chest";
    ASSERT_NE(game::PopupDialogCanvas::Instance(), nullptr);
    EXPECT_TRUE(game::PopupDialogCanvas::Instance()->IsShow());
    EXPECT_EQ(game::PopupDialogCanvas::Instance()->text.Get()->text, "Not Enough Key");

    Popup().OnRewardedVideo(1);
    EXPECT_EQ(Keys(), 3);
    EXPECT_FALSE(Shown(Popup().btnVideo));
    // Read before the chest opens, because handing out the grand prize moves the track on by one.
    const int position = Data().GetCurrentIndexRewardEndGame();
    EXPECT_EQ(OpenOne(), 0) << "the grand prize is the item, not gold";
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::SKIN, 7));
    EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), position + 1);
    EXPECT_GE(OpenOne(), 100) << "later chests give gold again";
    OpenOne();

    // The second video, its keys spent: Done replaces the video button.
    Popup().OnRewardedVideo(1);
    EXPECT_FALSE(Shown(Popup().btnDone));
    // One chest opened after the second video is enough to bring up Done, while the video button
    // stays hidden.
    OpenOne();
    EXPECT_TRUE(Shown(Popup().btnDone));
    EXPECT_FALSE(Shown(Popup().btnVideo));
}

TEST_F(ChestKeysTest, AnOwnedGrandPrizePaysItsGold) {
    Data().SetUnlockSkin(TypeEquipment::SKIN, 7);
    SetKeys(0);
    Ui().OpenPopupChestKey(kPrize);
    EXPECT_EQ(Popup().imgIconReward.Get()->sprite.texture, game::rewards_art::CoinIcon().texture);
    Popup().OnRewardedVideo(1);
    // The exact amount is the last value of kPrize. An ordinary chest stays at 249 or below, so
    // 400 can only be the grand prize paid as gold.
    EXPECT_EQ(OpenOne(), 400);
    EXPECT_TRUE(Popup().IsOpenPrize);
}

TEST_F(ChestKeysTest, CloseTakesTheKeysLeftDoneKeepsThem) {
    struct Case {
        bool close;
        int keysAfter;
    };
    // Both cases start from 3 keys and open one chest, leaving 2. Close then brings the count to
    // 0, while Done leaves it at 2.
    for (const Case c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.close);
        SetKeys(3);
        Ui().OpenPopupChestKey(kPrize);
        OpenOne();
        ASSERT_EQ(Keys(), 2);
        c.close ? Popup().OnClickBtnClose() : Popup().OnClickBtnDone();
        EXPECT_EQ(Keys(), c.keysAfter);
        EXPECT_FALSE(Popup().IsShow());
        EXPECT_TRUE(Ui().UiMainLobby.Get()->IsShow()) << "the lobby shows again";
    }
    // Reopening resets the chests and the video count.
    SetKeys(5);
    Ui().OpenPopupChestKey(kPrize);
    EXPECT_EQ(Popup().NumberWatchVideo, 0);
    // Each case above opened a chest, so a reopened popup that kept its old state would fail here.
    for (auto& chest : Popup().listChest) EXPECT_FALSE(chest.Get()->IsOpened());
    int marks = 0;
    // activeSelf adds 1 for each visible mark, so the sum is the number of marks shown.
    for (auto& m : Popup().listObjKeys) marks += m.Get()->activeSelf();
    EXPECT_EQ(marks, static_cast<int>(Popup().listObjKeys.size())) << "more keys than marks: every mark shows";
}

}  // namespace
