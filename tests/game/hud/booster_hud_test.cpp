// The power-up bars and the booster buttons in a real match.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/booster_progress.h"
#include "game/ui/powerup_activator.h"
#include "game/worm/worm_manager.h"
#include "hud_match.h"
#include "sdk/mediation.h"

namespace {

using game::BoosterType;

// Slots are indexed by the BoosterType value. A slot may be empty, which is why the loops over
// UiBoostItems test each item first; callers of this helper need a booster whose slot is filled.
game::UIBoostItem* Bar(game::GameplayManager* match, BoosterType bt) {
    return match->BoosterProgressManager->UiBoostItems[static_cast<std::size_t>(bt)].Get();
}

bool Shown(game::UIBoostItem* bar) { return bar->gameObject()->activeSelf(); }

// The pickup starts two clocks. The bar runs for 2 x level + 10 seconds, so 16 s at level 3, while
// the worm's IsShield flag drops after 10 s. Between 10 s and 16 s the bar is therefore still up
// although the shield has gone.
TEST(BoosterHud, TheInvincibilityBarRunsForTheUpgradeLevelWhileTheShieldKeepsTenSeconds) {
    hud_test::HudMatch g;
    game::GameplayManager* match = g.Play(game::GameplayMode::Endless);
    ASSERT_NE(match, nullptr);
    // The bar is timed here, not the worm's luck: no bot may end the match meanwhile.
    match->botParent->SetActive(false);
    // The level is stored before the pickup, so the bar started below already has the upgraded
    // length.
    g.Gm()->PlayerDataManager().SetBoosterLevel(static_cast<int>(BoosterType::Invicibility), 3);
    game::WormManager* player = match->playerManager.Get();
    game::UIBoostItem* bar = Bar(match, BoosterType::Invicibility);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Shown(bar));
    player->IsShield = false;
    player->GetUtil(BoosterType::Invicibility);
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(bar->progress->fillAmount, 1);
    g.RunSeconds(8);
    // Half of the 16 s has passed, so the fill is 0.5. The tolerance of 0.01 amounts to 0.16 s of
    // bar time.
    EXPECT_NEAR(bar->progress->fillAmount, 1 - 8.0f / 16, 0.01f);
    g.RunSeconds(2.1);
    EXPECT_FALSE(player->IsShield) << "invincibility itself lasts 10 s";
    EXPECT_TRUE(Shown(bar));
    // This brings the total to 15.9 s, just short of the end; the 0.2 s run after it crosses 16 s.
    g.RunSeconds(5.8);
    EXPECT_TRUE(Shown(bar));
    g.RunSeconds(0.2);
    EXPECT_FALSE(Shown(bar)) << "2 x 3 + 10 = 16 s";
    EXPECT_FLOAT_EQ(bar->progress->fillAmount, 0);
}

TEST(BoosterHud, BotsNeverShowABarAndThePlayersDeathHidesThemAll) {
    hud_test::HudMatch g;
    game::GameplayManager* match = g.Play(game::GameplayMode::Endless);
    ASSERT_NE(match, nullptr);
    std::vector<game::WormManager*> worms;
    match->botParent->GetComponentsInChildren(worms);
    // The search skips any worm that reports itself as the player, so the pickups below go to a
    // real bot.
    auto bot = std::find_if(worms.begin(), worms.end(), [](game::WormManager* w) { return !w->IsPlayer(); });
    ASSERT_NE(bot, worms.end());
    for (BoosterType bt : {BoosterType::Speed, BoosterType::Magnet, BoosterType::Zoom, BoosterType::Score})
        (*bot)->GetUtil(bt);
    for (const auto& item : match->BoosterProgressManager->UiBoostItems)
        if (item) {
            EXPECT_FALSE(Shown(item.Get()));
        }

    game::WormManager* player = match->playerManager.Get();
    player->GetUtil(BoosterType::Speed);
    player->GetUtil(BoosterType::Magnet);
    EXPECT_TRUE(Shown(Bar(match, BoosterType::Speed)) && Shown(Bar(match, BoosterType::Magnet)));
    // Three seconds empty part of the Speed bar, so a full bar after the next pickup can only come
    // from a restart.
    g.RunSeconds(3);
    player->GetUtil(BoosterType::Speed);  // a second pickup starts the bar from full
    EXPECT_FLOAT_EQ(Bar(match, BoosterType::Speed)->progress->fillAmount, 1);
    // No frame runs between the death and the checks, so the bars have to be hidden within the
    // call itself.
    player->DestroySelf();
    for (const auto& item : match->BoosterProgressManager->UiBoostItems)
        if (item) {
            EXPECT_FALSE(Shown(item.Get()));
        }
}

TEST(BoosterHud, TwoRandomButtonsShowAndEachWatchedAdAppliesThePowerUp) {
    hud_test::HudMatch g;
    // Play waits for the lobby too, but the booster count has to be stored before the match is set
    // up, so the wait is made here first.
    g.RunUntil([&] { return g.InLobby(); }, 5);
    g.Gm()->PlayerDataManager().SetBoosterStartGame(1, 4);
    game::GameplayManager* match = g.Play(game::GameplayMode::Endless);
    ASSERT_NE(match, nullptr);
    auto* activator = match->levelCanvas->GetComponentInChildren<game::PowerupActivator>();
    ASSERT_NE(activator, nullptr);
    const auto hidden = activator->HiddenButtons();
    EXPECT_NE(hidden[0], hidden[1]);
    // Holds the lowest index that is shown, or -1 until one is found. The same index serves as the
    // BoosterType below, so button order and enum values must agree.
    int shown = -1;
    for (int i = 0; i < game::PowerupActivator::kButtons; ++i) {
        const bool isHidden = i == hidden[0] || i == hidden[1];
        EXPECT_EQ(activator->btnActivator[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), !isHidden) << i;
        if (!isHidden && shown < 0) shown = i;
    }
    EXPECT_EQ(activator->btnActivatorCount[1]->text, "4");

    game::WormManager* player = match->playerManager.Get();
    sdk::Mediation& ads = sdk::Mediation::Get();
    const auto bt = static_cast<BoosterType>(shown);
    // Reads the worm's flag for the chosen booster, so one test body serves whichever button the
    // random draw left visible.
    auto applied = [&] {
        switch (bt) {
            case BoosterType::Speed: return player->IsSpeedUp;
            case BoosterType::Magnet: return player->IsGotMagnet;
            case BoosterType::Zoom: return player->IsZoomOut;
            default: return player->IsScoreMultiple;
        }
    };
    player->IsShield = true;  // nothing ends the match while the ads play
    for (int use = 0; use < 2; ++use) {
        if (use == 0) {
            activator->btnActivator[static_cast<std::size_t>(shown)]->onClick.Invoke();
        } else {
            // The second time from the keyboard: 1 presses the top shown button.
            int frame = 0;
            // The key is down on frame 0 and up on frame 1, which makes one press. The hook holds
            // a reference to the local frame counter, so it must be cleared before this block
            // ends.
            g.beforeFrame = [&frame] { engine::Input::SetKey(engine::Key::Num1, frame++ == 0); };
            g.Run(2);
            g.beforeFrame = {};
        }
        ASSERT_TRUE(g.RunUntil([&] { return ads.Showing().has_value(); }, 3)) << "use " << use;
        EXPECT_EQ(ads.Showing()->info.placement, "video_booster_ingame");
        // On the second use the first power-up is still running, about 3 s into its 10 s, so the
        // flag is expected to be set already.
        EXPECT_EQ(applied(), use > 0) << "nothing before the first reward";
        // Rewarded ads last 1 s in this world, so 1.2 s gets past the end before the ad is closed.
        g.RunSeconds(1.2);
        ASSERT_TRUE(ads.CloseShownAd());
        // On the second use the flag alone would hold at once; the fill above 0.98 is what shows
        // that the bar restarted.
        ASSERT_TRUE(g.RunUntil([&] { return applied() && Bar(match, bt)->progress->fillAmount > 0.98f; }, 2))
            << "use " << use << ": the power-up and its bar start from full";
        g.RunSeconds(3);  // the bar runs down and the next rewarded ad loads
        EXPECT_LT(Bar(match, bt)->progress->fillAmount, 0.8f);
    }
    // The second reward restarted the full 10 s.
    const float left = game::BoosterProgressManager::BarDuration(bt) - 3;
    // With 3 of the 10 s gone, left is 7. The power-up must still hold after 6.7 s more and end
    // within the following 0.6 s.
    g.RunSeconds(left - 0.3);
    EXPECT_TRUE(applied());
    EXPECT_TRUE(g.RunUntil([&] { return !applied(); }, 0.6));
}

}  // namespace
