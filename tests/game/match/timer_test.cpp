// The match timer: its text, the flashes of the last ten seconds, carry-over on long frames and
// the Timeout it ends the match with.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/match/match_timer.h"

namespace {

TEST(MatchTimer, TextShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int remaining;
        const char* text;
    };
    // Seconds are padded to two digits and minutes are not: 65 is one minute and 5 seconds, shown
    // as 1m 05s.
    for (Case c : {Case{120, "2m 00s"}, Case{119, "1m 59s"}, Case{65, "1m 05s"}, Case{9, "0m 09s"}, Case{0, "0m 00s"}})
        EXPECT_EQ(game::FormatMatchTime(c.remaining), c.text);
}

struct TimerWorld : ::testing::Test {
    TimerWorld() {
        world.clock().maximumDeltaTime = 10;  // let a test play one long frame
        level = world.CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
        timer = world.CreateGameObject("Timer")->AddComponent<game::Timer>();
    }
    void Run(int frames, double dt) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    // White has full green too, so low green together with high red tells a flash from the resting
    // colour.
    bool Flashing() const { return timer->backgroundTimer.g < 0.1f && timer->backgroundTimer.r > 0.9f; }

    // Declared before the world, so it is destroyed after it and still captures whatever is logged
    // during teardown.
    engine::LogCapture log;  // the level has no game manager to report to here
    engine::World world;
    game::LevelManager* level;
    game::Timer* timer;
};

TEST_F(TimerWorld, CountsDownWholeSecondsAndEndsTheMatchWithTimeoutAtZero) {
    timer->timeLimit = 120;
    // A frame of zero length starts the timer without using any of its time, so the full limit is
    // shown.
    world.Frame(0);
    EXPECT_EQ(timer->timerText, "2m 00s");
    // Four steps of 0.25 add up to exactly 1 in floating point, so the tick falls on the fourth
    // frame.
    Run(4, 0.25);
    EXPECT_EQ(timer->timerText, "1m 59s");
    // Jumps ahead to 118 seconds elapsed; the next tick makes 119, leaving one.
    timer->second = 118;
    Run(4, 0.25);
    EXPECT_EQ(timer->timerText, "0m 01s");
    EXPECT_EQ(level->Result(), game::LevelResult::NotDecided);
    Run(4, 0.25);
    EXPECT_EQ(timer->timerText, "0m 00s");
    EXPECT_EQ(level->Result(), game::LevelResult::Timeout);
    Run(8, 0.25);
    EXPECT_EQ(timer->second, 120) << "a stopped timer stays stopped";
}

TEST_F(TimerWorld, ALongFrameAdvancesOneSecondAndCarriesTheRest) {
    world.Frame(0);
    // At most one second is counted per frame. Of 2.5 s, one is counted and 1.5 stay in timePass;
    // the next frame counts another and leaves 0.5, too little for a third.
    world.Frame(2.5);
    EXPECT_EQ(timer->second, 1);
    EXPECT_FLOAT_EQ(timer->timePass, 1.5f);
    world.Frame(0);
    EXPECT_EQ(timer->second, 2);
    EXPECT_FLOAT_EQ(timer->timePass, 0.5f);
    world.Frame(0);
    EXPECT_EQ(timer->second, 2);
}

TEST_F(TimerWorld, BackgroundFlashesOncePerShownSecondFromTenSecondsLeft) {
    timer->timeLimit = 12;
    world.Frame(0);
    // Each second is four frames of 0.25 s; half a second after a tick a flash is at its reddest.
    Run(4, 0.25);
    // The pass for 0 runs after the Timeout, so the last flash has to play out although the
    // counting has stopped.
    for (int remaining = 11; remaining >= 0; --remaining) {
        ASSERT_EQ(timer->RemainingSeconds(), remaining);
        EXPECT_EQ(timer->backgroundTimer, engine::Color::White()) << remaining << " s left, at the tick";
        Run(2, 0.25);
        // Compared for equality, so second 11 must stay unflashed just as 10 and below must flash.
        EXPECT_EQ(Flashing(), remaining <= 10) << remaining << " s left, half a second on";
        Run(2, 0.25);
    }
    EXPECT_EQ(level->Result(), game::LevelResult::Timeout);
    EXPECT_EQ(timer->backgroundTimer, engine::Color::White()) << "the last flash is over";
}

TEST_F(TimerWorld, ResetGoesBackToTheFullTimeHiddenAndWhite) {
    timer->timeLimit = 12;
    world.Frame(0);
    // Ten frames make 2.5 s: 10 seconds are left and the first flash is at its reddest, so the
    // reset has a colour to clear.
    Run(10, 0.25);
    ASSERT_TRUE(Flashing());
    timer->ResetTimer();
    EXPECT_EQ(timer->second, 0);
    EXPECT_EQ(timer->timePass, 0.0f);
    EXPECT_EQ(timer->timerText, "0m 12s");
    EXPECT_FALSE(timer->gameObject()->activeSelf());
    EXPECT_EQ(timer->backgroundTimer, engine::Color::White());
    Run(8, 0.25);
    EXPECT_EQ(timer->second, 0) << "a hidden timer does not run";
}

}  // namespace
