// Whole runs through the real screens, headless, on a fixed seed and a set calendar: keys picked
// up in three matches open the chest popup in the lobby; a free spin, seven hours on the calendar,
// a second free spin; both daily gifts; a full egg cashed in for a video; a level-up shown on the
// level-reward track at the next level load and its step claimed. After each run the stored
// values are what the run implies.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/calendar.h"
#include "engine/settings_store.h"
#include "game/ads/ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/ui/popup_quest.h"
#include "game/rewards/daily_gift.h"
#include "game/rewards/egg_level.h"
#include "game/rewards/level_rewards.h"
#include "game/rewards/lucky_wheel.h"
#include "game/rewards/popup_chest_key.h"
#include "game/scripting/script_runner.h"
#include "game/ui/ui_controller.h"
#include "sdk/full_screen.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"
#include "../game/scenes/game_world.h"

namespace {

// Later constants are built from this one while the program starts, so it has to stay above them:
// strings at namespace scope in one source file are set up in the order they are written.
const std::string kScreens = "Canvas/Screens/";
const std::string kPlay = kScreens + "UiMainLobby/Play";
const std::string kRewards = kScreens + "UiMainLobby/LobbyRewards/";
const std::string kTrackContinue = kScreens + "PopupShowRewards/Panel/Continue";
// Each Play puts the calendar back to this moment before its script runs, so every "advance"
// counts from 09:00:00 and not from where the script before it stopped.
constexpr const char* kStart = "2027-01-03 09:00:00";
// The start-up loading cover lies over the lobby, and takes its taps, until it hides.
const std::string kLoadingGone = "waithidden LoadingStartCanvas/LoadingStart 8\n";

// The wait comes first because a click made while a full-screen ad is up would land on the ad
// instead of the button. When no ad is showing, the wait is met at once.
std::string Tap(const std::string& path) { return "waithidden SdkAdOverlay/FullScreenAd 8\nclick " + path + "\n"; }

// One Endless match: the key picked up, a death, "No, thanks", Home, the track's Continue.
std::string KeyMatch(bool rateOffer, bool trackOffer) {
    // The "pickkey" and "endgame Lose" steps force the two events the test needs, so the match
    // depends neither on where a key lies nor on how the worm fares. The short waits after
    // "waitshown" give a panel time to settle before it is tapped.
    std::string s = "waitshown " + kPlay + " 5\n" + Tap(kPlay) + "waitshown " + kScreens +
                    "UISelectMode/Panel/Modes/Endless 2\nwait 0.3\n" +
                    Tap(kScreens + "UISelectMode/Panel/Modes/Endless") +
                    "waitstate IN_GAME 2\nwait 1\npickkey\nwait 0.5\nendgame Lose\n" + "waitshown " + kScreens +
                    "PopupLastChance/Skip 2\nwait 0.5\n" + Tap(kScreens + "PopupLastChance/Skip") + "waitshown " +
                    kScreens + "UiLose/BtnHome 2\nwait 0.5\n";
    // The rating card comes up once, on the second match's lose screen, and covers Home until it
    // is skipped. Passing true for any other match would leave the script waiting for a card that
    // never shows, and Play counts a timed-out wait as a failure.
    if (rateOffer)
        s += "waitshown PopupRateGame/Card/Skip 2\n" + Tap("PopupRateGame/Card/Skip") +
             "waithidden PopupRateGame/Card 2\n";
    // The 1.2 s wait runs past the one-second delay of the item offer, so an offer that is due is
    // already up before Continue is tapped.
    s += Tap(kScreens + "UiLose/BtnHome") + "waitshown " + kTrackContinue + " 3\nwait 1.2\n";
    // A completed item is offered a second after the track shows: forgone here.
    if (trackOffer)
        s += "waitshown " + kScreens + "PopupRewardEndGame/Panel/Close 2\n" +
             Tap(kScreens + "PopupRewardEndGame/Panel/Close");
    // Ends where it began, in the lobby with Play showing, so that several matches can be joined
    // into one script.
    return s + Tap(kTrackContinue) + "waitstate LOBBY 6\nwaitshown " + kPlay + " 3\nwait 0.3\n";
}

// One game with its own store, phone services and calendar. The services and the calendar are
// shared by the whole process, so the constructor sets them before the game exists and the
// destructor puts them back for the next test.
struct RewardsRun {
    explicit RewardsRun(std::function<void(engine::SettingsStore&)> seed = {}) {
        sdk::ServicesConfig config;
        config.seed = 3;
        config.autoFinish = true;
        // Shown ads close by themselves after a tenth of a second, which is what lets the wait in
        // Tap end without anyone closing them.
        config.autoFinishSeconds = 0.1f;
        config.rewardedSeconds = 0;
        // Equal bounds leave no spread in the load time, and the zero fill rate on the next line
        // means no app-open ad is there to show.
        config.loadLatencyMin = config.loadLatencyMax = 0.1f;
        config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
        sdk::ResetServices(config);
        engine::Calendar::Set(*engine::Calendar::Parse(kStart));
        store = engine::MakeMemorySettingsStore();
        // The seed has to be written before the world is built, so that the game finds these
        // values when it starts, as if an earlier session had saved them.
        if (seed) seed(*store);
        g = std::make_unique<game_test::GameWorld>(store.get());
    }
    ~RewardsRun() {
        // The game goes first, while the services and the calendar it runs on are still the ones
        // it was started with.
        g.reset();
        engine::Calendar::UseSystem();
        sdk::ResetServices();
    }
    // Plays `script` to its end (once the loading cover is gone); every wait met and every step done.
    // With `realTime` each frame also lets a moment of real time pass (a video's reward comes
    // from the services' thread).
    void Play(const std::string& script, double seconds, bool realTime = false) {
        game::scripting::ScriptRunner runner(
            g->world, game::scripting::ParseScript("now " + std::string(kStart) + "\n" + kLoadingGone + script));
        ASSERT_EQ(runner.script().malformedLines, 0);
        // The callback refers to the local runner and to realTime, so it must be cleared before
        // this method returns; otherwise the next frame would use a dead runner. That is why no
        // ASSERT stands between here and the reset.
        g->beforeFrame = [&] {
            runner.BeforeFrame();
            if (realTime) std::this_thread::sleep_for(std::chrono::microseconds(300));
        };
        const bool done = g->RunUntil([&] { return runner.Done(); }, seconds);
        g->beforeFrame = nullptr;
        std::string warnings;
        for (const engine::LogCapture::Line& line : g->log.Lines())
            if (line.level >= engine::LogLevel::Warning) warnings += "\n  " + line.text;
        // Checked first, since the wait and step counts below say little about a script that was
        // cut short. The warnings from the game's log go into the message to show what held it up.
        ASSERT_TRUE(done) << "the script stopped at step " << runner.StepsRun() << warnings;
        EXPECT_EQ(runner.TimedOutWaits(), 0) << warnings;
        EXPECT_EQ(runner.FailedSteps(), 0) << warnings;
        EXPECT_FALSE(g->log.Contains("something else lies over")) << warnings;
    }
    // A rewarded video is loaded (the phone's services answer in real time, from their thread).
    bool RewardedReady() {
        // Frames alone pass faster than real time, so each try also sleeps: 3000 tries of 300
        // microseconds give the services' thread at least 0.9 s to answer before this gives up.
        for (int i = 0; i < 3000; ++i) {
            game::AdManager* ads = game::AdManager::Instance();
            if (ads && ads->MaxMediation.Get() && ads->MaxMediation.Get()->IsLoadRewardedAd()) return true;
            g->Run(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    game::GameManager& Gm() { return *g->Gm(); }
    game::PlayerDataManager& Data() { return Gm().PlayerDataManager(); }
    int Gold() { return Gm().Profile().GetGold(); }

    // The world keeps a plain pointer to the store, so the store is declared first: members are
    // destroyed in reverse order and it outlives the world.
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<game_test::GameWorld> g;
};

TEST(RewardsFlow, KeysFromThreeMatchesOpenTheChestsInTheLobby) {
    RewardsRun run;
    run.Play(KeyMatch(false, false) + KeyMatch(true, false), 60);
    // An ASSERT inside Play leaves only Play, not the test. Without this check the test would go
    // on with a game stopped halfway through its script.
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(run.Gm().Profile().GetKey(), 2);
    EXPECT_FALSE(run.Gm().uiController.Get()->PopupChestKey.Get()->IsShow()) << "two keys open nothing";

    // The third key: the lobby opens the chests, with the track's next item as the grand prize.
    run.Play(KeyMatch(false, true) + "waitshown " + kScreens + "PopupChestKey/Chests/Chest0/Closed 3\nwait 0.5\n", 40);
    if (::testing::Test::HasFatalFailure()) return;
    game::PopupChestKey* chests = run.Gm().uiController.Get()->PopupChestKey.Get();
    ASSERT_TRUE(chests->IsShow());
    EXPECT_EQ(run.Data().GetCurrentIndexRewardEndGame(), 1) << "the first item was offered and forgone";
    EXPECT_EQ(chests->reward, run.Data().DataRewardEndGame.Datas[1]);
    // Read after the matches, so that coins gained during them don't count as chest prizes.
    const int gold = run.Gold();
    std::string open;
    for (int i : {0, 4, 8})
        open += Tap(kScreens + "PopupChestKey/Chests/Chest" + std::to_string(i) + "/Closed") + "wait 0.5\n";
    // The three keys are spent by now, and the popup offers a video instead. Closing it turns the
    // video down, which is why the grand prize stays unclaimed below.
    run.Play(open + "waitshown " + kScreens + "PopupChestKey/Video 1\n" + Tap(kScreens + "PopupChestKey/Close") +
                 "waithidden " + kScreens + "PopupChestKey 2\nwaitshown " + kPlay + " 2\n",
             20);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(run.Gm().Profile().GetKey(), 0);
    // The two bounds allow 100 to 249 gold for each of the three chests, 300 to 747 in all.
    EXPECT_GE(run.Gold() - gold, 300);
    EXPECT_LE(run.Gold() - gold, 3 * 249);
    EXPECT_EQ(run.Data().GetCurrentIndexRewardEndGame(), 1) << "no video, no grand prize";
    EXPECT_EQ(run.Data().GetProcessReceiveRewardEndGame(), 0);
}

TEST(RewardsFlow, AFreeSpinThenSevenHoursOnTheCalendarThenAnother) {
    RewardsRun run;
    ASSERT_TRUE(run.g->RunUntil([&] { return run.g->InLobby(); }, 8));
    // All eight prizes are made 150 gold, so it doesn't matter where the wheel stops: two spins
    // pay exactly 300.
    run.Data().DataLuckyWheel.ListDataRewrds.assign(8, {game::TypeGift::GOLD, 0, 150, 0});
    const std::string wheel = kScreens + "LuckyWheel/";
    // Seven hours are 25200 s, so advancing 25199 stops at 15:59:59. Script waits don't move the
    // calendar, which is why such an exact edge can be tested.
    run.Play("waitshown " + kPlay + " 5\n" + Tap(kRewards + "Spin") + "waitshown " + wheel + "FreeSpin 2\n" +
                 Tap(wheel + "FreeSpin") + "wait 3.5\nwaitshown " + wheel + "FreeSpin/Clock 1\n" + Tap(wheel + "Back") +
                 "advance 25199\n" + Tap(kRewards + "Spin") + "wait 0.3\n",
             30);
    if (::testing::Test::HasFatalFailure()) return;
    game::LuckyWheel* screen = run.Gm().uiController.Get()->LuckeyWheel.Get();
    EXPECT_FALSE(screen->btnFreeSpin.Get()->interactable) << "one second short of seven hours";
    // The one second left holds no whole hour or minute.
    EXPECT_EQ(screen->txtClockFreeSpin.Get()->text, "00H 00M");
    // Play has set the calendar back to 09:00:00, so the 25199 s are advanced again. The screen is
    // then left and opened anew after the last second, at 16:00:00.
    run.Play("advance 25199\n" + Tap(wheel + "Back") + "advance 1\n" + Tap(kRewards + "Spin") + "wait 0.3\n" +
                 Tap(wheel + "FreeSpin") + "wait 3.5\n",
             20);
    if (::testing::Test::HasFatalFailure()) return;
    // No video was watched: free spins raise this count too.
    EXPECT_EQ(run.Data().GetNumberWatchVideoSpin(), 2);
    EXPECT_EQ(run.Gold(), 300);
    EXPECT_EQ(run.Data().GetTimeLoginSpinFreeWheel(), "2027-01-03 16:00:00");
    EXPECT_FALSE(run.Data().GetFreeSpin());
}

TEST(RewardsFlow, BothDailyGiftsTenMinutesApart) {
    RewardsRun run;
    const std::string daily = kRewards + "Daily";
    const std::string claim = kScreens + "PopupQuest/Panel/Claim";
    run.Play("waitshown " + kPlay + " 5\nwait 0.3\n" + Tap(daily) + "waitshown " + claim + " 2\nwait 0.3\n" +
                 Tap(claim) + "waithidden " + claim + " 2\nadvance 599\nwait 0.2\n" + Tap(daily) + "wait 0.3\n",
             20);
    if (::testing::Test::HasFatalFailure()) return;
    const int afterOne = run.Gold();
    EXPECT_GE(afterOne, 200);
    EXPECT_LE(afterOne, 499);
    EXPECT_EQ(game::DailyGift::Instance().OpenTime, 1) << "599 s: the second gift still waits";
    // Starting from 09:00:00 again, 599 s and then 1 s make the full ten minutes, the 09:10:00
    // expected as the second stamp below.
    run.Play("advance 599\nadvance 1\nwait 0.2\n" + Tap(daily) + "waitshown " + claim + " 2\nwait 0.3\n" + Tap(claim) +
                 "waithidden " + claim + " 2\n",
             20);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GE(run.Gold() - afterOne, 200);
    EXPECT_LE(run.Gold() - afterOne, 499);
    const game::DailyGift gift = game::DailyGift::Instance();
    EXPECT_EQ(gift.OpenTime, 2);
    EXPECT_EQ(gift.firstOpen, game::SerializeDateTime(*engine::Calendar::Parse(kStart)));
    EXPECT_EQ(gift.secondOpen, game::SerializeDateTime(*engine::Calendar::Parse("2027-01-03 09:10:00")));
}

TEST(RewardsFlow, AFullEggIsCashedInForAVideo) {
    // 260 is 60 more than the first egg holds, to show that the surplus is neither paid out nor
    // carried into the next egg.
    RewardsRun run([](engine::SettingsStore& s) { s.SetInt("SaveCoin", 260); });
    const std::string egg = kScreens + "UIEggLevel/Panel/";
    ASSERT_TRUE(run.RewardedReady());
    // Runs with real time because Claim goes away only after the video's reward has come from the
    // services' thread; the last 1.6 s leave room for the payout to finish.
    run.Play("waitshown " + kPlay + " 5\nwait 0.3\n" + Tap(kRewards + "Egg") + "waitshown " + egg +
                 "Claim 3\nwait 0.3\n" + Tap(egg + "Claim") + "waithidden " + egg + "Claim 10\nwait 1.6\n",
             30, true);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(run.Gold(), 200) << "the egg of level 1 pays 200; the 60 coins beyond were dropped";
    EXPECT_EQ(run.Data().GetEggLevel(), 2);
    EXPECT_EQ(run.Data().GetSaveCoin(), 0);
    EXPECT_EQ(run.Gm().uiController.Get()->UIEggLevel.Get()->progressScore.Get()->text, "0/400");
}

TEST(RewardsFlow, ALevelUpFillsTheLevelTrackAtTheNextLevelLoadAndItsStepIsClaimed) {
    // Exactly at the first threshold: the match's first point levels the player up.
    RewardsRun run(
        [](engine::SettingsStore& s) { s.SetInt("AccumulatedScore", game::ProfileHelper::GetLevelThreshold(1)); });
    const std::string track = kScreens + "UiProgressReward/";
    // Holding Right drives the worm into the arena's edge. The key is released once the revive
    // offer is up, so that it doesn't stay pressed for the rest of the test.
    run.Play("waitshown " + kPlay + " 5\n" + Tap(kPlay) + "waitshown " + kScreens +
                 "UISelectMode/Panel/Modes/Endless 2\nwait 0.3\n" + Tap(kScreens + "UISelectMode/Panel/Modes/Endless") +
                 "waitstate IN_GAME 2\nkeydown Right\nwaitshown " + kScreens +
                 "PopupLastChance 25\nkeyup Right\nwait 0.5\n" + Tap(kScreens + "PopupLastChance/Skip") + "waitshown " +
                 kScreens + "UiLose/BtnHome 2\nwait 0.5\n",
             60);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(game::ProfileHelper::GetPlayerLevel(), 2) << "the match scored";
    // The level-up is only noted here. The flag stays set until the track has shown it, after Home
    // loads the level again.
    EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent", 0), 1);
    run.Play(Tap(kScreens + "UiLose/BtnHome") + "waitshown " + kTrackContinue + " 3\nwait 1.2\n" + Tap(kTrackContinue) +
                 "waitshown " + track + "Back 6\nwait 0.5\n",
             20);
    if (::testing::Test::HasFatalFailure()) return;
    game::UiProgressReward* screen = run.Gm().uiController.Get()->UiProgressReward.Get();
    ASSERT_TRUE(screen->IsShow());
    // Home shows the end-of-match ad as the lobby's level loads: the track opens once it is gone.
    EXPECT_FALSE(sdk::FullScreenAds::IsShowing()) << "the track fills in front of the player, not under the ad";
    EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent", 0), 0) << "the level-up was shown";
    // Caught in mid-animation: the bar is on its way from 0 to 0.1, so anything from 0.02 to 0.08
    // passes. The next script waits 0.7 s more, and then the exact end value is checked.
    EXPECT_NEAR(screen->lvlProgress.Get()->fillAmount, 0.05f, 0.03f) << "half way from level 1 to 2";
    // Read after the match, whose coins are paid as they are picked up, so the difference below is
    // the claimed step's alone.
    const int gold = run.Gold();
    run.Play("wait 0.7\n" + Tap(track + "Reward0/Claim") + "wait 0.3\n", 10);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(screen->lvlProgress.Get()->fillAmount, 0.1f);
    const game::DataLevelRewardItem first = screen->DataLevelReward.listDataLevelReward.at(0);
    EXPECT_EQ(run.Gold(), gold + first.coinReplace);
    EXPECT_TRUE(run.Data().IsClaimLevelReward(first.level));
}

}  // namespace
