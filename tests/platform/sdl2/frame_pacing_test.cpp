// How the window keeps the player's frame-rate cap: vsync or the pacer, never both fighting.

#include <gtest/gtest.h>

#include "platform/sdl2/window.h"

namespace {

using engine::FrameRateCap;

TEST(FramePacingTest, TheCapPicksVsyncAndThePacerForTheDisplay) {
    struct Case {
        FrameRateCap cap;
        bool vsyncAllowed;
        int refresh;
        bool vsyncActive;  // what the renderer managed
        bool wantVsync;
        double fps;  // paced to; 0: not paced
    } cases[] = {
        {FrameRateCap::Fps60, true, 60, true, true, 0},  // the display keeps 60 by itself
        {FrameRateCap::Fps60, true, 59, true, true, 0},
        {FrameRateCap::Fps60, true, 144, true, true, 60},    // a faster display: paced down to 60
        {FrameRateCap::Fps60, true, 60, false, true, 60},    // vsync refused: paced
        {FrameRateCap::Fps60, false, 60, false, false, 60},  // vsync turned off on the command line
        {FrameRateCap::Fps60, true, 0, true, true, 60},      // an unknown display: paced
        {FrameRateCap::Fps30, true, 60, true, true, 30},
        {FrameRateCap::Fps120, true, 60, false, false, 120},  // vsync would hold it at 60
        {FrameRateCap::Fps120, true, 120, true, true, 0},
        {FrameRateCap::Fps120, true, 144, true, true, 120},
        {FrameRateCap::Vsync, true, 144, true, true, 0},  // as fast as the display
        {FrameRateCap::Vsync, false, 60, false, false, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(engine::FrameRateCapLabel(c.cap)) + " at " + std::to_string(c.refresh) +
                                 " Hz" + (c.vsyncActive ? " with vsync" : "");
        EXPECT_EQ(platform::WantsVsync(c.cap, c.vsyncAllowed, c.refresh), c.wantVsync) << what;
        const platform::FramePacing p = platform::PacingFor(c.cap, c.vsyncAllowed, c.refresh, c.vsyncActive);
        EXPECT_EQ(p.vsync, c.wantVsync) << what;
        EXPECT_EQ(p.fps, c.fps) << what;
    }
}

TEST(FramePacingTest, APacerAtANewRateWaitsOutItsNewBudget) {
    platform::FramePacer pacer(60);
    EXPECT_EQ(pacer.NextWait(10.0), 0.0);  // the first frame starts the cadence
    EXPECT_NEAR(pacer.NextWait(10.005), 1.0 / 60 - 0.005, 1e-9);
    pacer.SetRate(30);
    EXPECT_NEAR(pacer.budget(), 1.0 / 30, 1e-12);
    EXPECT_EQ(pacer.NextWait(20.0), 0.0);  // afresh
    EXPECT_NEAR(pacer.NextWait(20.01), 1.0 / 30 - 0.01, 1e-9);
    EXPECT_NEAR(pacer.NextWait(20.0 + 1.0 / 30), 1.0 / 30, 1e-9);  // the next frame's start is two budgets on
}

}  // namespace
