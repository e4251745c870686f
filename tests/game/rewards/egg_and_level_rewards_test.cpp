// The egg bank and the level-reward track in the real game: the egg of level n full at n x 200
// coins, its claim by video moving to n + 1, the pictures past the last one, damaged values; each
// level reward claimable once, an owned item paid as gold, and the level-up fill at a level start.
#include <gtest/gtest.h>

#include <string>

#include "engine/settings_store.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/rewards/egg_level.h"
#include "game/rewards/level_rewards.h"
#include "game/rewards/popup_reward_end_game.h"
#include "rewards_world.h"

namespace {

using game::TypeEquipment;
using game::TypeGift;

// Two fixtures set up saved progress, open a screen of the running game and check both what it
// shows and what it stores. The egg tests write the egg level and saved coins before opening,
// because opening is where the values are corrected and written back. The level-reward tests put
// their own steps on the track and set the player's level first, then claim through each step's
// button. Timed waits let the fills and the delayed claim button reach the state being checked.
class EggLevelTest : public rewards_test::RewardsWorld {
protected:
    game::UIEggLevel& Egg() { return *Ui().UIEggLevel.Get(); }
    bool ClaimShown() { return Egg().btnClaim.Get()->gameObject()->activeSelf(); }
};

TEST_F(EggLevelTest, AnEggFillsTowardsItsLevelTimesTwoHundred) {
    Data().SetSaveCoin(150);
    Ui().OpenUIEggLevel();
    // Long enough for the fill to finish, after which 150 of 200 coins stands at 0.75.
    Seconds(1.6);
    EXPECT_EQ(Egg().progressScore.Get()->text, "150/200");
    EXPECT_FLOAT_EQ(Egg().progressImage.Get()->fillAmount, 0.75f);
    EXPECT_EQ(Egg().levelText.Get()->text, "LEVEL 1");
    EXPECT_FALSE(ClaimShown());
}

TEST_F(EggLevelTest, AFullEggIsHeldAtItsTargetAndItsVideoPaysAndMovesOn) {
    Data().SetEggLevel(2);
    // An egg of level 2 holds 2 x 200 = 400 coins, so 100 of these 500 are lost when the screen
    // opens.
    Data().SetSaveCoin(500);
    Ui().OpenUIEggLevel();
    EXPECT_EQ(Data().GetSaveCoin(), 400) << "coins beyond the target are dropped";
    EXPECT_EQ(Egg().progressScore.Get()->text, "400/400");
    // The claim button comes late: still hidden 0.9 seconds after opening, it must be there by
    // 1.1.
    Seconds(0.9);
    EXPECT_FALSE(ClaimShown());
    Seconds(0.2);
    ASSERT_TRUE(ClaimShown());
    EXPECT_EQ(Egg().btnClaimText.Get()->text, "400");

    const int gold = Gold();
    ASSERT_TRUE(RewardedReady());
    Egg().btnClaim.Get()->onClick.Invoke();
    // The gold arrives only once the video has run its course, so the test waits for the amount
    // instead of a fixed time.
    ASSERT_TRUE(RunUntilReal([&] { return Gold() == gold + 400; }));
    EXPECT_EQ(Data().GetEggLevel(), 3);
    EXPECT_EQ(Data().GetSaveCoin(), 0);
    // Level 3 asks for 3 x 200 = 600, and the count starts again from zero.
    EXPECT_EQ(Egg().progressScore.Get()->text, "0/600");
    EXPECT_FALSE(ClaimShown());
    Egg().OnRewardedVideo();
    EXPECT_EQ(Gold(), gold + 400) << "an empty egg pays nothing";
}

TEST_F(EggLevelTest, EggsPastTheLastPictureKeepItAndDamagedValuesAreRepaired) {
    const std::size_t pictures = Egg().eggSprites.size();
    // Four levels beyond the number of pictures, so using the level directly as an index would run
    // off the list.
    Data().SetEggLevel(static_cast<int>(pictures) + 4);
    Ui().OpenUIEggLevel();
    Seconds(1.6);
    EXPECT_EQ(Egg().eggImage.Get()->sprite.texture, Egg().eggSprites.back().texture);

    // The screen is closed first so that the next opening loads the damaged values afresh.
    Egg().Show(false, true);
    Data().SetEggLevel(-2);
    Data().SetSaveCoin(-50);
    Ui().OpenUIEggLevel();
    EXPECT_EQ(Data().GetEggLevel(), 1);
    EXPECT_EQ(Data().GetSaveCoin(), 0);
    EXPECT_EQ(Egg().progressScore.Get()->text, "0/200");
}

class LevelRewardsTest : public rewards_test::RewardsWorld {
protected:
    game::UiProgressReward& Track() { return *Ui().UiProgressReward.Get(); }
    // Finds a step by its level and not by its place in the list. A missing level throws, so a
    // reference is returned only for a step that exists.
    game::ItemLevelReward& Item(int level) {
        for (auto& item : Track().items)
            if (item.Get()->data.level == level) return *item.Get();
        throw std::runtime_error("no step of level " + std::to_string(level));
    }
    // Call this before the track is opened, as the tests do, so that its items are built from
    // these steps.
    void Steps(std::vector<game::DataLevelRewardItem> steps) {
        Track().DataLevelReward.listDataLevelReward = std::move(steps);
    }
    std::string ClaimText(game::ItemLevelReward& item) {
        return item.btnClaim.Get()->transform().GetChild(0)->gameObject()->GetComponent<engine::ui::Text>()->text;
    }
};

TEST_F(LevelRewardsTest, EachStepIsClaimedOnceFromItsLevelOn) {
    // One step of each kind: plain gold, a skin the player lacks, and a flag made owned on the
    // next line so that it pays its 250 gold.
    Steps({{2, TypeGift::GOLD, 0, 300}, {3, TypeGift::SKIN, 18, 600}, {4, TypeGift::FLAG, 48, 250}});
    Data().SetUnlockSkin(TypeEquipment::FLAG, 48);
    game::ProfileHelper::SetPlayerLevel(4);
    Ui().OpenUiProgressReward(false);
    // Level 4 stands at 0.3 and, in the level-up test below, level 3 at 0.2: a tenth for each
    // level gained after the first.
    EXPECT_FLOAT_EQ(Track().lvlProgress.Get()->fillAmount, 0.3f);

    const int gold = Gold();
    struct Case {
        int level;
        int goldAfter;
        bool popup;
    };
    // goldAfter is a running total from the start: 300 for the gold step, still 300 after the
    // skin, then 300 + 250 = 550 with the owned flag.
    for (const Case c : {Case{2, 300, false}, Case{3, 300, true}, Case{4, 550, false}}) {
        SCOPED_TRACE(c.level);
        game::ItemLevelReward& item = Item(c.level);
        ASSERT_TRUE(item.btnClaim.Get()->interactable);
        item.btnClaim.Get()->onClick.Invoke();
        EXPECT_EQ(Gold(), gold + c.goldAfter);
        EXPECT_EQ(Ui().PopupRewardEndGame.Get()->IsShow(), c.popup);
        // Left open, the popup would make the next case, which expects none, fail.
        if (c.popup) Ui().PopupRewardEndGame.Get()->OnClickBtnClose();
        EXPECT_TRUE(Data().IsClaimLevelReward(c.level));
        EXPECT_FALSE(item.btnClaim.Get()->interactable);
        EXPECT_EQ(ClaimText(item), "CLAIMED");
        // The button is disabled by now, so the handler is called directly to show that it checks
        // the claim itself.
        item.OnClickBtnClaim();
        EXPECT_EQ(Gold(), gold + c.goldAfter) << "a claimed step pays once";
    }
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::SKIN, 18));

    // Closing and reopening shows that the claimed state comes from the saved data and not from
    // what the buttons last displayed.
    Track().Show(false, true);
    Ui().OpenUiProgressReward(false);
    for (int level : {2, 3, 4}) {
        EXPECT_FALSE(Item(level).btnClaim.Get()->interactable);
        EXPECT_EQ(ClaimText(Item(level)), "CLAIMED");
    }
}

TEST_F(LevelRewardsTest, AStepAboveThePlayerLevelIsLocked) {
    Steps({{5, TypeGift::GOLD, 0, 800}});
    game::ProfileHelper::SetPlayerLevel(4);
    Ui().OpenUiProgressReward(false);
    EXPECT_FALSE(Item(5).btnClaim.Get()->interactable);
    const int gold = Gold();
    // The direct call skips the disabled button. Neither gold nor a claim mark may result, or the
    // step would be lost once level 5 is reached.
    Item(5).OnClickBtnClaim();
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(Data().IsClaimLevelReward(5));
}

TEST_F(LevelRewardsTest, ALevelUpFillsTheBarAtTheNextLevelStartAndIsCleared) {
    game::ProfileHelper::SetPlayerLevel(4);
    // A pending level-up from 3, with the player already at 4, makes the bar run from 0.2 to 0.3.
    engine::Prefs::SetInt("LevelUpEvent", 3);
    Gm().LoadLevel();
    ASSERT_TRUE(G().RunUntil([&] { return Track().IsShow(); }, 5));
    EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent", 0), 0);
    const float first = Track().lvlProgress.Get()->fillAmount;
    // The tolerance allows for the little the bar may have moved before the test sees the track
    // open.
    EXPECT_NEAR(first, 0.2f, 0.02f);
    Seconds(0.5);
    // Halfway between 0.2 and 0.3 after half a second, so the fill takes about one second. The
    // further 0.6 seconds carry it past the end, where the value is exact.
    EXPECT_NEAR(Track().lvlProgress.Get()->fillAmount, 0.25f, 0.02f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(Track().lvlProgress.Get()->fillAmount, 0.3f);

    // Without a pending level-up the level start leaves the track closed.
    Track().Show(false, true);
    Gm().LoadLevel();
    ASSERT_TRUE(G().RunUntil([&] { return G().InLobby(); }, 5));
    Seconds(0.5);
    EXPECT_FALSE(Track().IsShow());
}

}  // namespace
