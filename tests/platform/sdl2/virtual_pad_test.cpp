// --virtual-pad: a window's app attaches a game controller inside SDL, opens it the way it opens
// a plugged-in one, and what is set on it comes back through SDL's events into engine::Input.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/world.h"
#include "platform/sdl2/app.h"
#include "platform/sdl2/app_options.h"
#include "platform/sdl2/virtual_pad.h"

namespace platform::testing {
namespace {

using engine::Input;
using engine::PadButton;

// The option is accepted only beside a script and in window mode. With no mode flag given, the
// parsed mode is Window, and virtualPad stays false unless asked for.
TEST(VirtualPadCommandLine, OnlyAWindowsScriptTakesIt) {
    const CommandLine ok = ParseCommandLine(std::vector<std::string_view>{"--virtual-pad", "--script", "pad.txt"});
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_TRUE(ok.options.virtualPad);
    EXPECT_EQ(ok.options.mode, AppMode::Window);
    EXPECT_FALSE(ParseCommandLine(std::vector<std::string_view>{"--script", "pad.txt"}).options.virtualPad);

    using Args = std::vector<std::string_view>;
    // Each list breaks one condition: no script, headless mode, screenshot mode, and a value
    // attached to what is a plain flag.
    for (const Args& bad : {Args{"--virtual-pad"},  // nothing would press it
                            Args{"--headless", "--virtual-pad", "--script", "pad.txt"},
                            Args{"--screenshot", "a.png", "--virtual-pad", "--script", "pad.txt"},
                            Args{"--virtual-pad=yes", "--script", "pad.txt"}})
        EXPECT_FALSE(ParseCommandLine(bad).ok()) << bad[0] << " " << bad[1];
    EXPECT_NE(CommandLineHelp().find("--virtual-pad"), std::string::npos);
}

// The scale is symmetric, so full left is -32767 rather than the 16-bit minimum -32768, and input
// beyond 1 either way is clamped before it could overflow.
TEST(VirtualPad, AxisValuesKeepTheRangeAndTheSign) {
    EXPECT_EQ(VirtualPad::AxisValueFor(0), 0);
    EXPECT_EQ(VirtualPad::AxisValueFor(1), 32767);
    EXPECT_EQ(VirtualPad::AxisValueFor(-1), -32767);
    EXPECT_EQ(VirtualPad::AxisValueFor(7), 32767);
    EXPECT_EQ(VirtualPad::AxisValueFor(-7), -32767);
    // 0.5 * 32767 is 16383.5, so this expects rounding to nearest; cutting the fraction off would
    // give 16383.
    EXPECT_EQ(VirtualPad::AxisValueFor(0.5f), 16384);
    // NaN fails every ordered comparison, so a plain clamp may let it through, and converting it
    // to an integer is undefined; it has to come out as a centred axis.
    EXPECT_EQ(VirtualPad::AxisValueFor(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Tests adjust options_ first and then build their App as a local, so the App is gone before
// TearDown resets the shared input and window size.
class VirtualPadAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // SDL reads this hint when its video subsystem starts, so it must be set before
        // App::Start; the offscreen driver needs no display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        options_.frames = 1000;
        options_.audio = false;
        options_.hiddenWindow = true;
        options_.virtualPad = true;
    }
    void TearDown() override {
        Input::Reset();
        // The window size is static state that outlives the App, so it is set to a fixed value for
        // whichever test runs next.
        engine::Screen::SetWindowSize({540, 960});
    }
    engine::World world_;
    AppOptions options_;
};

// Values set on the pad travel as SDL events, so each check of Input needs a Step after the
// change.
TEST_F(VirtualPadAppTest, EveryButtonAndTheStickComeThroughSdlsEvents) {
    App app(world_, options_);
    ASSERT_TRUE(app.Start());
    VirtualPad* pad = app.virtualPad();
    if (!pad) GTEST_SKIP() << "SDL refused a virtual game controller on this machine";
    EXPECT_FALSE(app.HasController()) << "opened by the device-added event, not by the attaching";
    ASSERT_TRUE(app.Step());
    ASSERT_TRUE(app.HasController()) << "the controller-added path opened it";
    EXPECT_EQ(app.Rumble(50), 0) << "the virtual controller has no motor";

    // One button is held at a time and released before the next, so a mapping that swaps two
    // buttons or presses a second one shows up in the inner loop.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto button = static_cast<PadButton>(i);
        SCOPED_TRACE("button " + std::to_string(i));
        pad->SetPadButton(button, true);
        EXPECT_FALSE(Input::GetPadButton(button)) << "set on the device, not in the game's input";
        ASSERT_TRUE(app.Step());
        EXPECT_TRUE(Input::GetPadButtonDown(button));
        for (int other = 0; other < static_cast<int>(PadButton::Count); ++other)
            if (other != i) {
                EXPECT_FALSE(Input::GetPadButton(static_cast<PadButton>(other))) << other;
            }
        pad->SetPadButton(button, false);
        ASSERT_TRUE(app.Step());
        EXPECT_FALSE(Input::GetPadButton(button));
    }

    // The game's y points up, SDL's down: pushed up and right is up and right in the game.
    pad->SetPadStick({0.6f, 0.8f});
    ASSERT_TRUE(app.Step());
    // The tolerance absorbs the trip through a 16-bit integer axis.
    EXPECT_NEAR(Input::PadStick().x, 0.6f, 0.01f);
    EXPECT_NEAR(Input::PadStick().y, 0.8f, 0.01f);
    pad->SetPadStick({-1.0f, 0.0f});
    ASSERT_TRUE(app.Step());
    EXPECT_LT(Input::PadStick().x, -0.9f);
    EXPECT_EQ(Input::PadStick().y, 0.0f);
    pad->SetPadStick({});
    ASSERT_TRUE(app.Step());
    // The centred stick must read as exactly zero, with no remainder from scaling or from flipping
    // y.
    EXPECT_EQ(Input::PadStick(), (engine::Vec2{0, 0}));
}

TEST_F(VirtualPadAppTest, NoneWithoutTheOptionOrWithoutAWindow) {
    options_.virtualPad = false;
    {
        // The inner scope destroys this App before the headless one is built.
        App app(world_, options_);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.virtualPad(), nullptr);
    }
    options_.virtualPad = true;
    // The command line refuses this pair, but options filled in directly bypass the parser, so the
    // App itself must attach no pad here.
    options_.mode = AppMode::Headless;
    App headless(world_, options_);
    ASSERT_TRUE(headless.Start());
    EXPECT_EQ(headless.virtualPad(), nullptr);
}

}  // namespace
}  // namespace platform::testing
