// Pauses in the real game, headless: a full-screen ad, a lost window focus and the pause overlay
// hold the match (its clock, the revive countdown, every worm) exactly where it stood, and it
// goes on from there once every cause has gone.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/random.h"
#include "game/ads/game_ads.h"
#include "game/ads/max_mediation_controller.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/level_manager.h"
#include "game/core/pause_controller.h"
#include "game/match/gameplay_manager.h"
#include "game/match/gameplay_modes.h"
#include "game/scenes/game_world.h"
#include "game/ui/menus/controls_content.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/pause/pause_menu.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"
#include "sdk/full_screen.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"

namespace {

using game::GameState;
using game::GameplayMode;
using game::PauseReason;

// Both latencies are equal, so each load takes a fixed 0.2 s and the two-second waits for an ad
// leave plenty of room. The close delay of 1 s is what CloseAd waits out. App-open ads get a fill
// rate of 0, so the interstitial a test asks for is not competing with one.
sdk::ServicesConfig QuickAds() {
    sdk::ServicesConfig config;
    config.loadLatencyMin = config.loadLatencyMax = 0.2f;
    config.interstitialCloseDelay = 1;
    config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    // Here an ad comes whenever the test asks for one; their spacing is tested on its own.
    config.frequencyCapSeconds = 0;
    return config;
}

// Ties the ad setup to the life of a test: the quick settings go in on construction, and the
// destructor resets the services without them, so no later test inherits them.
struct Services {
    Services() { sdk::ResetServices(QuickAds()); }
    ~Services() { sdk::ResetServices(); }
};

// Bases are built in the order listed and destroyed in reverse. The services therefore have their
// quick settings before the game world starts, and the world is gone before they are reset.
struct PausedMatch : ::testing::Test, Services, game_test::GameWorld {
    // A Time match under way (past its start cover), the bots in it.
    game::MatchController* PlayTime() {
        // The checks here are EXPECT, since gtest's ASSERT macros cannot return from a function
        // with a value. A failed start can hand back null, so each test checks the result before
        // using it.
        EXPECT_TRUE(RunUntil([&] { return InLobby(); }, 5));
        Gm()->currentGameMode = GameplayMode::Time;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(GameplayMode::Time), false, false);
        Gm()->StartCurrentLevel();
        game::MatchController* match = game::LevelManager::SharedInstance()->GetGameplayManager();
        // The pointer tests come first in the condition because it is polled every time round,
        // also while the match has no player worm yet. The extra second afterwards lets the clock
        // and the worms get going.
        EXPECT_TRUE(RunUntil([&] { return match && match->playerManager && game::PauseMenu::MatchInPlay(); }, 3));
        RunSeconds(1);
        return match;
    }
    bool InterstitialReady() const {
        return sdk::Mediation::Get().IsAdReady(sdk::AdKind::Interstitial,
                                               std::string(game::MaxMediationController::InterstitialAdUnitId));
    }
    game::PauseController& Pause() { return *game::PauseController::Instance(); }
    // The downcast is unchecked: it holds only for a match from PlayTime, which sets up Time mode.
    game::Timer* MatchClock(game::MatchController* match) {
        return static_cast<game::GameplayTime*>(match)->Timer.Get();
    }
    // Where every worm's head is (the player's first).
    std::vector<engine::Vec3> Heads(game::MatchController* match) {
        std::vector<engine::Vec3> heads;
        // The player goes in before the bots because the first test reads front() as the player's
        // head. Inactive worms are left out, so a worm that dies between two calls shows up as a
        // different count.
        std::vector<game::WormManager*> worms{match->playerManager.Get()};
        match->botParent->GetComponentsInChildren(worms);
        for (game::WormManager* w : worms)
            if (w && w->Head() && w->gameObject()->activeInHierarchy()) heads.push_back(w->Head()->position());
        return heads;
    }
    using game_test::GameWorld::Run;
    void CloseAd() {
        // 1.1 s is just over the 1 s close delay in QuickAds; the frames keep running behind the
        // ad meanwhile. The ASSERT leaves only this helper, not the calling test.
        RunSeconds(1.1);
        ASSERT_TRUE(sdk::Mediation::Get().CloseShownAd());
    }
};


// The sizes must match before the loop, which indexes both lists. Positions are compared exactly,
// with no tolerance, since a held worm must not move even by one frame's step.
void ExpectSameHeads(const std::vector<engine::Vec3>& was, const std::vector<engine::Vec3>& now) {
    ASSERT_EQ(was.size(), now.size());
    for (std::size_t i = 0; i < was.size(); ++i) EXPECT_EQ(was[i], now[i]) << "worm " << i << " moved";
}

TEST_F(PausedMatch, AnInterstitialHoldsTheMatchClockEveryWormAndTheReviveCountdownUntilItCloses) {
    game::MatchController* match = PlayTime();
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(RunUntil([&] { return InterstitialReady(); }, 2));
    game::Timer* clock = MatchClock(match);
    ASSERT_NE(clock, nullptr);
    // Without bots in the arena the comparison of heads would prove little, so more than three
    // worms have to be out.
    ASSERT_GT(Heads(match).size(), 3u) << "the player and the bots are out";

    // Mid-match: the ad comes up and everything stands still behind it.
    const int second = clock->second;
    // The whole seconds alone could hide a clock that still creeps within a second, so the
    // fraction is kept and compared exactly as well.
    const float timePass = clock->timePass;
    const std::vector<engine::Vec3> heads = Heads(match);
    game::ShowInterAds("ingame_inter");
    ASSERT_TRUE(sdk::Mediation::Get().Showing().has_value());
    EXPECT_TRUE(Pause().Has(PauseReason::Ad));
    // This is a copy of the generator's state, taken once the ad is up. Drawing from the two
    // copies at the end compares the states without advancing the game's own generator.
    engine::Rng randomBefore = engine::Random::Generator();
    RunSeconds(5);
    EXPECT_EQ(clock->second, second);
    EXPECT_EQ(clock->timePass, timePass);
    ExpectSameHeads(heads, Heads(match));
    engine::Rng randomAfter = engine::Random::Generator();
    EXPECT_EQ(randomBefore.NextU32(), randomAfter.NextU32()) << "nothing in the paused match drew a random number";
    EXPECT_FALSE(game::PauseMenu::Instance()->IsOpen()) << "an ad pauses without the overlay";
    CloseAd();
    // Checked before another frame runs: the ad was the only cause, so closing it lifts the pause
    // at once.
    EXPECT_FALSE(Pause().IsPaused());
    // One and a half seconds is enough for the whole-second counter to go up at least once,
    // wherever in a second it was held.
    RunSeconds(1.5);
    EXPECT_GT(clock->second, second) << "the clock goes on from where it stood";
    EXPECT_NE(Heads(match).front(), heads.front()) << "the player's worm moves again";

    // The revive offer: its countdown holds behind an ad too.
    game::LevelManager::SharedInstance()->EndGame(game::LevelResult::Lose);
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::END_GAME; }, 2));
    game::PopupLastChance* offer = Gm()->uiController.Get()->PopupLastChance.Get();
    ASSERT_TRUE(offer->IsShow());
    // Lets the countdown get under way first. Its time counts up, so a held offer keeps its value
    // and a running one grows.
    RunSeconds(1);
    // The first interstitial has been used, so a second one has to be loaded before it can be
    // shown.
    ASSERT_TRUE(RunUntil([&] { return InterstitialReady(); }, 2));
    const float offerTime = offer->time;
    game::ShowInterAds("end_game_lose");
    ASSERT_TRUE(sdk::Mediation::Get().Showing().has_value());
    RunSeconds(8);  // longer than the whole countdown
    EXPECT_EQ(offer->time, offerTime);
    EXPECT_TRUE(offer->IsShow());
    CloseAd();
    RunSeconds(1);
    EXPECT_GT(offer->time, offerTime);
    EXPECT_TRUE(offer->IsShow()) << "the offer goes on with the seconds it had left";
}

TEST_F(PausedMatch, FocusLossDuringTheReviveOfferFreezesItsCountdown) {
    ASSERT_NE(PlayTime(), nullptr);
    game::LevelManager::SharedInstance()->EndGame(game::LevelResult::Lose);
    ASSERT_TRUE(RunUntil([&] { return State() == GameState::END_GAME; }, 2));
    game::PopupLastChance* offer = Gm()->uiController.Get()->PopupLastChance.Get();
    ASSERT_TRUE(offer->IsShow());
    // About 2 s are used up here. Ten seconds away must add nothing, so after two more the time is
    // near 4; a countdown that kept running would have passed 12 and closed the offer.
    RunSeconds(2);
    const float offerTime = offer->time;
    world.SetApplicationPaused(true);
    RunSeconds(10);
    EXPECT_EQ(offer->time, offerTime);
    EXPECT_TRUE(offer->IsShow()) << "the offer did not run out while the window was away";
    EXPECT_FALSE(game::PauseMenu::Instance()->IsOpen()) << "the offer needs no overlay: it is a choice on screen";
    world.SetApplicationPaused(false);
    // No overlay was opened, so the focus was the only cause and its return is enough to resume,
    // unlike in a match under way.
    EXPECT_FALSE(Pause().IsPaused());
    RunSeconds(2);
    EXPECT_TRUE(offer->IsShow()) << "two seconds were left";
    EXPECT_NEAR(offer->time, offerTime + 2, 0.05f);
    // Brings the offer to about 6.5 s of running time, past its end, and the lose screen takes
    // over.
    RunSeconds(2.5);
    EXPECT_FALSE(offer->IsShow());
    EXPECT_TRUE(Gm()->uiController.Get()->UiLose.Get()->IsShow());
}

// One authority: an ad closing while the window is still away does not resume, focus coming back
// leaves the overlay up, and only the player's Resume runs the match again.
TEST_F(PausedMatch, FocusLossOpensTheOverlayAndOnlyResumeRunsTheMatchAgain) {
    game::MatchController* match = PlayTime();
    ASSERT_NE(match, nullptr);
    match->botParent->SetActive(false);  // this match must last as long as the test
    ASSERT_TRUE(RunUntil([&] { return InterstitialReady(); }, 2));
    game::PauseMenu* menu = game::PauseMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->pauseButton->activeSelf()) << "the match shows its pause button";
    game::Timer* clock = MatchClock(match);
    const float timePass = clock->timePass;
    const int second = clock->second;

    // Two causes are stacked on purpose, the ad first and then the lost focus. They are then
    // removed one at a time to show that neither removal resumes the match while another cause is
    // left.
    game::ShowInterAds("ingame_inter");
    world.SetApplicationPaused(true);
    Run(1);
    EXPECT_TRUE(menu->IsOpen()) << "a lost focus opens the overlay";
    EXPECT_FALSE(menu->pauseButton->activeSelf());
    CloseAd();
    EXPECT_TRUE(Pause().IsPaused()) << "the window is still away";
    world.SetApplicationPaused(false);
    RunSeconds(1);
    EXPECT_TRUE(Pause().IsPaused()) << "the overlay waits for the player";
    game::SoundManager* sound = game::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsDucked()) << "the music is ducked while the match waits";
    EXPECT_EQ(clock->second, second);
    EXPECT_EQ(clock->timePass, timePass);
    // Settings opens over the overlay; Escape backs out of it first.
    menu->btnSettings->onClick.Invoke();
    Run(1);
    ASSERT_NE(menu->settings.Get(), nullptr);
    EXPECT_TRUE(menu->settings->gameObject()->activeInHierarchy());
    // The key is down for one frame and up for the next, so that it counts as a single press. The
    // hook is cleared afterwards, or it would go on setting the key before every later frame.
    beforeFrame = [] { engine::Input::SetKey(engine::Key::Escape, true); };
    Run(1);
    beforeFrame = [] { engine::Input::SetKey(engine::Key::Escape, false); };
    Run(1);
    beforeFrame = nullptr;
    EXPECT_FALSE(menu->settings->gameObject()->activeInHierarchy());
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(Pause().IsPaused());

    menu->btnResume->onClick.Invoke();
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_FALSE(menu->IsOpen());
    RunSeconds(1.5);
    EXPECT_GT(clock->second, second);
    EXPECT_FALSE(sound->IsDucked());

    // Escape toggles it; the pause button opens it; Home leaves the match for the lobby.
    struct Way {
        const char* name;
        std::function<void(bool)> hold;
    };
    // The hooks hold references to `way` and to their own surroundings, so the hook must be
    // cleared before this returns. Releasing the key in its own frame makes the second call a new
    // press and not a held key.
    const auto press = [&](const Way& way) {
        beforeFrame = [&] { way.hold(true); };
        Run(1);
        beforeFrame = [&] { way.hold(false); };
        Run(1);
        beforeFrame = nullptr;
    };
    for (const Way& way :
         {Way{"Escape", [](bool down) { engine::Input::SetKey(engine::Key::Escape, down); }},
          Way{"Start", [](bool down) { engine::Input::SetPadButton(engine::PadButton::Start, down); }}}) {
        SCOPED_TRACE(way.name);
        press(way);
        EXPECT_TRUE(menu->IsOpen());
        EXPECT_TRUE(Pause().Has(PauseReason::Overlay));
        press(way);
        EXPECT_FALSE(menu->IsOpen()) << "the same key resumes";
        EXPECT_FALSE(Pause().IsPaused());
    }
    // The overlay is closed again at this point, so the button has something to open, and Home is
    // then tried from a paused match.
    menu->btnPause->onClick.Invoke();
    EXPECT_TRUE(menu->IsOpen());
    menu->btnHome->onClick.Invoke();
    EXPECT_FALSE(Pause().IsPaused());
    EXPECT_TRUE(RunUntil([&] { return InLobby(); }, 5)) << "Home leaves the match for the lobby";
    EXPECT_FALSE(menu->pauseButton->activeSelf());
}

// Checks both sides of key capture: a key pressed while capturing goes to the capture and not to
// the menus, and once stored it does the pausing in place of the old one.
TEST_F(PausedMatch, AKeyBeingReboundInTheOverlaysSettingsIsNotAPauseAndTheNewPauseKeyPauses) {
    game::MatchController* match = PlayTime();
    ASSERT_NE(match, nullptr);
    // With the bots switched off they cannot decide the match while the menus are being used.
    match->botParent->SetActive(false);
    game::PauseMenu* menu = game::PauseMenu::Instance();
    ASSERT_NE(menu, nullptr);
    const auto tap = [&](engine::Key key) {
        beforeFrame = [key] { engine::Input::SetKey(key, true); };
        Run(1);
        beforeFrame = [key] { engine::Input::SetKey(key, false); };
        Run(1);
        beforeFrame = nullptr;
    };
    menu->btnPause->onClick.Invoke();
    menu->btnSettings->onClick.Invoke();
    Run(1);
    game::SettingController* settings = menu->settings.Get();
    ASSERT_NE(settings, nullptr);
    settings->tabs[3].Get()->btnTab.Get()->onClick.Invoke();
    auto* page = dynamic_cast<game::ControlsContent*>(settings->contents[3].Get());
    ASSERT_NE(page, nullptr);
    // The captures lie in groups of three per action, so the action's number times 3 gives its
    // first slot, the one stored as keys[0] and checked below.
    game::KeyCapture* pauseKey = page->captures[static_cast<std::size_t>(engine::Action::Pause) * 3].Get();

    // Escape ends the capture only: Settings and the overlay stay.
    pauseKey->onClick.Invoke();
    Run(1);
    tap(engine::Key::Escape);
    EXPECT_FALSE(pauseKey->IsCapturing());
    EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
    EXPECT_TRUE(menu->IsOpen());
    // O becomes the pause key without closing anything.
    pauseKey->onClick.Invoke();
    Run(1);
    tap(engine::Key::O);
    // Reads the stored binding itself, as the overlay staying open would also fit a key press that
    // was simply ignored.
    EXPECT_EQ(engine::Controls::Settings().bindings.Of(engine::Action::Pause).keys[0], engine::Key::O);
    EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
    EXPECT_TRUE(menu->IsOpen());

    // Settings and the overlay are closed first so that the match is running when the keys are
    // tried.
    settings->backBtn.Get()->onClick.Invoke();
    menu->btnResume->onClick.Invoke();
    Run(1);
    // The old key is tried first, with the overlay closed. If it still paused, the overlay would
    // open here and the new key would then close it, failing both checks.
    tap(engine::Key::P);
    EXPECT_FALSE(menu->IsOpen()) << "P pauses no more";
    tap(engine::Key::O);
    EXPECT_TRUE(menu->IsOpen()) << "the rebound key pauses";
}

}  // namespace
