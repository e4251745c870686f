// The three booster-upgrade views: what their buttons show by level and gold, buying by gold or
// by rewarded ad, the hidden button at level 10, and the compact panel's gold-change handlers.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/results/booster_purchase.h"
#include "game/ui/results/results_art.h"
#include "game/ui/results/ui_booster_upgrade.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/upgrade_endgame.h"
#include "game/ui/results/results_world.h"

namespace {

// Reads the child's own active flag, not its parents', so a mark can be checked on a screen that
// was never opened. A null child counts as not shown.
bool ChildShown(engine::ui::Button* button, std::size_t i) {
    engine::Transform* child = button->transform().GetChild(i);
    return child && child->gameObject()->activeSelf();
}

// Adds booster levels to the shared world. The helpers reach the player data through the running
// game, so Start() must come before either of them.
class BoosterUpgrade : public results_test::ResultsWorld {
protected:
    void SetAllLevels(int level) {
        for (int i = 0; i < game::booster_upgrade::kBoosterCount; ++i)
            Gm().PlayerDataManager().SetBoosterLevel(i, level);
    }
    int Level(int type) { return Gm().PlayerDataManager().GetBoosterLevel(type); }
};

// One row gives a booster level, the player's gold and the look expected from them. The price
// follows the level: 500 at level 0, 1000 at 3, 8000 at 8. Levels 4 and 9 expect the ad even with
// 100000 gold, and at level 3 the change comes between 999 and 1000. adMode is not read when text
// is null.
struct ButtonCase {
    int level, gold;
    const char* text;  // nullptr: the button is hidden
    bool adMode;
};
// The hidden case goes last: nothing shows a hidden button again.
constexpr ButtonCase kButtonCases[] = {
    {0, 500, "500", false},       {0, 499, "UPGRADE", true},    {3, 999, "UPGRADE", true},
    {3, 1000, "1000", false},     {4, 100000, "UPGRADE", true}, {8, 8000, "8000", false},
    {9, 100000, "UPGRADE", true}, {10, 100, "UPGRADE", true},   {10, 16000, nullptr, false},
};

// All rows run on one screen in one game, and the screen is not closed between them, so each
// opening must refresh what the previous row left. Levels and gold are set before the opening for
// that reason.
TEST_F(BoosterUpgrade, UpgradeScreenButtonsShowPriceOrAdByLevelAndGold) {
    Start();
    game::UiBoosterUpgrade* screen = Ui().UiBoosterUpgrade.Get();
    ASSERT_NE(screen, nullptr);
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", gold " + std::to_string(c.gold));
        SetAllLevels(c.level);
        SetGold(c.gold);
        Ui().OpenUiBoosterUpgrade();
        ASSERT_TRUE(screen->IsShow());
        for (int i = 0; i < game::booster_upgrade::kBoosterCount; ++i) {
            engine::ui::Button* button = screen->btnUpgrade[static_cast<std::size_t>(i)].Get();
            // Duration grows by 2 seconds a level from a base of 10: level 3 reads "Duration: 16
            // sec." and level 10 reads "Duration: 30 sec."
            EXPECT_EQ(screen->txtUpgrade[static_cast<std::size_t>(i)].Get()->text,
                      "Duration: " + std::to_string(2 * c.level + 10) + " sec.");
            // The bar fills a tenth per level, so level 3 gives 0.3 and level 10 gives a full 1.0.
            EXPECT_FLOAT_EQ(screen->imgProgressBooster[static_cast<std::size_t>(i)].Get()->fillAmount,
                            std::min(1.0f, static_cast<float>(c.level) / 10));
            EXPECT_EQ(button->gameObject()->activeSelf(), c.text != nullptr);
            // A hidden button has no expected label or marks, so the row ends here for this
            // booster; duration and bar were already checked.
            if (!c.text) continue;
            EXPECT_EQ(game::results_art::ButtonText(button)->text, c.text);
            EXPECT_EQ(ChildShown(button, 1), c.adMode) << "child 1 is the ad mark";
            EXPECT_EQ(ChildShown(button, 2), !c.adMode) << "child 2 is the price mark";
        }
    }
}

// Uses the same rows as the upgrade screen, but calls Init() on the strip directly, without
// opening the lose screen. The visibility checks therefore read the objects' own flags. The level
// label is compared before the hidden-button skip, so it is checked at level 10 too.
TEST_F(BoosterUpgrade, LoseScreenStripShowsLevelAndPriceOrAdByLevelAndGold) {
    Start();
    game::UiUpgradeEndgame* strip = Ui().UiLose.Get()->UiUpgradeEndgame.Get();
    ASSERT_NE(strip, nullptr);
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", gold " + std::to_string(c.gold));
        SetAllLevels(c.level);
        SetGold(c.gold);
        strip->Init();
        for (int i = 0; i < game::booster_upgrade::kBoosterCount; ++i) {
            engine::ui::Button* button = strip->upgradeButton[static_cast<std::size_t>(i)].Get();
            EXPECT_EQ(strip->levelUpgradeText[static_cast<std::size_t>(i)].Get()->text, "LV" + std::to_string(c.level));
            EXPECT_EQ(button->gameObject()->activeSelf(), c.text != nullptr);
            if (!c.text) continue;
            EXPECT_EQ(game::results_art::ButtonText(button)->text, c.text);
            // The two marks stand in the opposite order to the upgrade screen, where child 1 is
            // the ad and child 2 the price. Indices can't be copied from one view to the other.
            EXPECT_EQ(ChildShown(button, 1), !c.adMode) << "child 1 is the price mark";
            EXPECT_EQ(ChildShown(button, 2), c.adMode) << "child 2 is the ad mark";
        }
    }
}

// Buys one level through each view and checks the label, the stored level and the gold left. The
// screen and the strip charge by level, while the panel has a flat price.
TEST_F(BoosterUpgrade, GoldBuysTheNextLevelAtTheViewsPrice) {
    Start();
    struct Case {
        const char* view;
        int level, gold;
        int wantGold;
    };
    // Gold left is gold minus price: the screen takes 500 at level 0 (500 - 500 = 0), the strip
    // 1000 at level 2 (1500 - 1000 = 500), and the panel a flat 500 at level 6 (600 - 500 = 100).
    for (const Case c : {Case{"screen", 0, 500, 0}, Case{"strip", 2, 1500, 500}, Case{"panel", 6, 600, 100}}) {
        SCOPED_TRACE(c.view);
        const int type = 3;
        Gm().PlayerDataManager().SetBoosterLevel(type, c.level);
        SetGold(c.gold);
        const std::string view = c.view;
        if (view == "screen") {
            Ui().OpenUiBoosterUpgrade();
            Ui().UiBoosterUpgrade.Get()->btnUpgrade[type].Get()->onClick.Invoke();
            EXPECT_EQ(Ui().UiBoosterUpgrade.Get()->txtUpgrade[type].Get()->text,
                      "Duration: " + std::to_string(2 * (c.level + 1) + 10) + " sec.");
        } else if (view == "strip") {
            Ui().OpenUiLose();
            Ui().UiLose.Get()->UiUpgradeEndgame.Get()->upgradeButton[type].Get()->onClick.Invoke();
            EXPECT_EQ(Ui().UiLose.Get()->UiUpgradeEndgame.Get()->levelUpgradeText[type].Get()->text,
                      "LV" + std::to_string(c.level + 1));
        } else {
            game::UpgradePowerup* panel = game::BuildUpgradePowerup(game_->world, &Ui().Screens.Get()->transform(), 600);
            panel->btnPowerupUpgrade[type].Get()->onClick.Invoke();
            EXPECT_EQ(panel->btnPowerupUpgradeText[type].Get()->text, "LV" + std::to_string(c.level + 1));
        }
        EXPECT_EQ(Level(type), c.level + 1);
        EXPECT_EQ(Gm().Profile().GetGold(), c.wantGold);
    }
}

// Covers both ways to the ad: level 4 asks for it whatever the gold, and level 3 asks because 999
// is one short of the price of 1000.
TEST_F(BoosterUpgrade, AMilestoneOrShortGoldAsksForARewardedAdThatRaisesTheLevelWithoutGold) {
    Start();
    ASSERT_TRUE(RunUntilReal([&] { return RewardedReady(); }));
    struct Case {
        int level, gold;
    };
    for (const Case c : {Case{4, 100000}, Case{3, 999}}) {
        SCOPED_TRACE(c.level);
        // The first round uses up a loaded ad, so each round waits until one is ready again.
        // Without the wait the second click could find no ad to show.
        ASSERT_TRUE(RunUntilReal([&] { return RewardedReady(); }));
        const int type = 1;
        Gm().PlayerDataManager().SetBoosterLevel(type, c.level);
        SetGold(c.gold);
        Ui().OpenUiBoosterUpgrade();
        Ui().UiBoosterUpgrade.Get()->btnUpgrade[type].Get()->onClick.Invoke();
        const auto& shown = sdk::Mediation::Get().Showing();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->kind, sdk::AdKind::Rewarded);
        EXPECT_EQ(shown->info.placement, "video_booster_upgrade");
        EXPECT_EQ(Level(type), c.level) << "nothing before the reward";
        // Runs past the 0.2 seconds that SetUp gives a rewarded ad, so that closing it counts as
        // watched.
        game_->RunSeconds(0.3);
        ASSERT_TRUE(sdk::Mediation::Get().CloseShownAd());
        // The reward may arrive some frames after the ad closes, so the level is polled for up to
        // 2 seconds instead of being read at once.
        ASSERT_TRUE(game_->RunUntil([&] { return Level(type) == c.level + 1; }, 2));
        EXPECT_EQ(Gm().Profile().GetGold(), c.gold) << "an ad purchase takes no gold";
        EXPECT_EQ(Ui().UiBoosterUpgrade.Get()->txtUpgrade[type].Get()->text,
                  "Duration: " + std::to_string(2 * (c.level + 1) + 10) + " sec.")
            << "the screen is refreshed by the reward";
    }
}

TEST_F(BoosterUpgrade, WithoutAnAdToShowTheClickSaysNoVideoAndKeepsTheLevel) {
    // Fill rates must be zeroed before Start(), which hands the config to the services. SetUp has
    // already zeroed the app-open kind.
    config.fillRate[static_cast<int>(sdk::AdKind::Rewarded)] = 0;
    config.fillRate[static_cast<int>(sdk::AdKind::Interstitial)] = 0;
    config.fillRate[static_cast<int>(sdk::AdKind::RewardedInterstitial)] = 0;
    Start();
    game_->RunSeconds(1);
    // Level 4 needs an ad even with 100000 gold, so the click can't fall back to a gold purchase.
    Gm().PlayerDataManager().SetBoosterLevel(0, 4);
    SetGold(100000);
    Ui().OpenUiBoosterUpgrade();
    Ui().UiBoosterUpgrade.Get()->btnUpgrade[0].Get()->onClick.Invoke();
    game::PopupDialogCanvas* dialog = game::PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShow());
    EXPECT_EQ(dialog->text.Get()->text, "No Video!");
    // One more second gives a late level change or payment time to show up before the checks.
    game_->RunSeconds(1);
    EXPECT_EQ(Level(0), 4);
    EXPECT_EQ(Gm().Profile().GetGold(), 100000);
}

TEST_F(BoosterUpgrade, CompactPanelKeepsOneGoldHandlerPerButtonWhileEnabled) {
    Start();
    engine::Event<>& onAddGold = Gm().Profile().OnAddGold;
    // Counted before the panel is built, so handlers of other subscribers don't disturb the
    // comparison.
    const std::size_t before = onAddGold.Count();
    game::UpgradePowerup* panel = game::BuildUpgradePowerup(game_->world, &Ui().Screens.Get()->transform(), 600);
    const std::size_t buttons = panel->btnPowerupUpgrade.size();
    ASSERT_EQ(buttons, 6u);
    EXPECT_EQ(onAddGold.Count(), before + buttons);
    // Three rounds of off and on catch a handler that stays behind or is added twice: with 6
    // buttons the count must swing between before and before + 6, never building up.
    for (int i = 0; i < 3; ++i) {
        panel->gameObject()->SetActive(false);
        EXPECT_EQ(onAddGold.Count(), before);
        panel->gameObject()->SetActive(true);
        EXPECT_EQ(onAddGold.Count(), before + buttons);
    }

    // The handlers refresh the marks when the gold crosses the flat price.
    SetAllLevels(2);
    // SetGold adds the difference through the profile, which raises OnAddGold. Nothing here calls
    // the panel itself, so the marks can change only through its handlers.
    SetGold(400);
    engine::ui::Button* button = panel->btnPowerupUpgrade[0].Get();
    // In this panel the price mark is child 2 and the ad mark child 3, again unlike the other two
    // views.
    EXPECT_TRUE(ChildShown(button, 3)) << "ad mark below 500 gold";
    EXPECT_FALSE(ChildShown(button, 2));
    SetGold(500);
    EXPECT_TRUE(ChildShown(button, 2)) << "price mark from 500 gold";
    EXPECT_FALSE(ChildShown(button, 3));
    // The levels were set after the panel was built, so LV2 proves that its label was refreshed
    // since.
    EXPECT_EQ(panel->btnPowerupUpgradeText[0].Get()->text, "LV2");
}

}  // namespace
