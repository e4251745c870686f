// The application loop and its command line: headless runs with scripted input, an offscreen
// window, the screenshot mode, and the 60 fps cadence.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "platform/files/test_temp_folder.h"
#include "platform/null/headless_loop.h"
#include "platform/sdl2/app.h"
#include "platform/sdl2/app_options.h"
#include "sdl_test_support.h"

namespace platform::testing {
namespace {

// Takes its vector by value so a test can pass a braced list straight in. The views in it point at
// string literals, which outlive the call.
CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

// Parses one long command line that mixes both spellings of a value, a separate argument (--frames
// 30) and a joined one (--seed=42), then short ones that check the defaults one at a time.
TEST(CommandLineTest, ReadsEveryOption) {
    CommandLine cl = Parse({"--screenshot", "/tmp/a.png", "--frames", "30", "--size", "720x1280", "--seed=42", "--font",
                            "/f.ttf", "--data-dir", "/d", "--fullscreen"});
    // Stops the test when the parse fails, since the option values below would then say nothing,
    // and prints the parser's own message.
    ASSERT_TRUE(cl.ok()) << cl.error;
    const AppOptions& o = cl.options;
    EXPECT_EQ(o.mode, AppMode::Screenshot);
    EXPECT_EQ(o.screenshot, "/tmp/a.png");
    EXPECT_EQ(o.FrameLimit(), 30u);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.font, "/f.ttf");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.fullscreen);

    // With no arguments the mode is Window and the limit 0, which stands for no limit. Headless
    // and screenshot runs fall back to 60 frames, and an explicit --frames replaces that number.
    EXPECT_EQ(Parse({}).options.mode, AppMode::Window);
    EXPECT_EQ(Parse({}).options.FrameLimit(), 0u) << "a window runs until it is closed";
    EXPECT_EQ(Parse({"--headless"}).options.FrameLimit(), 60u);
    EXPECT_EQ(Parse({"--screenshot", "x.png"}).options.FrameLimit(), 60u);
    EXPECT_EQ(Parse({"--headless", "--frames", "120"}).options.FrameLimit(), 120u);
    EXPECT_TRUE(Parse({"--help"}).help);
    // Both bounds on a side are inclusive. Here 8192 wide and 64 high pass in one size, while the
    // next test refuses 8193 and 63.
    const CommandLine largest = Parse({"--size", "8192x64"});
    ASSERT_TRUE(largest.ok()) << largest.error;
    EXPECT_EQ(largest.options.width, 8192);
    EXPECT_EQ(largest.options.height, 64);
}

TEST(CommandLineTest, RefusesWhatMakesNoSense) {
    // Each inner list is a whole command line that must fail by itself. The sizes break one rule
    // at a time where they can: 8193x960 is wrong in its width alone, 540x63 in its height alone.
    // The last rows cover two modes at once, an unknown option, a bare word and a value given to a
    // switch.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--frames", "12x"},
        {"--size", "540"},
        {"--size", "10x10"},
        {"--size", "540x99999"},
        {"--size", "axb"},
        {"--size", "16384x16384"},
        {"--size", "8193x960"},
        {"--size", "540x63"},
        {"--size", "0x0"},
        {"--seed", "-1"},
        {"--seed", "abc"},
        {"--screenshot"},
        {"--screenshot="},
        {"--font", ""},
        {"--data-dir"},
        {"--headless", "--screenshot", "a.png"},
        {"--bogus"},
        {"frames"},
        {"--headless=yes"},
    };
    for (const auto& args : bad) {
        CommandLine cl = Parse(args);
        std::string joined;
        // Rebuilds the command line as text so that a failure names the row; the loop gives no
        // other hint.
        for (auto a : args) joined += std::string(a) + " ";
        EXPECT_FALSE(cl.ok()) << joined;
    }
    EXPECT_NE(CommandLineHelp().find("--screenshot FILE"), std::string::npos);
}

// The pacer is handed the current time in seconds and answers how long to wait, so the test needs
// no real clock. Each call moves the due time on by one budget from the previous due time, not
// from the time of the call, which keeps small delays from adding up.
TEST(FramePacerTest, KeepsASteadyCadenceWithoutCatchUpBursts) {
    FramePacer pacer(60.0);
    const double budget = 1.0 / 60.0;
    EXPECT_EQ(pacer.NextWait(10.0), 0.0);  // the first frame starts at once
    // Frames that take 5 ms wait out the rest of their 16.7 ms.
    EXPECT_NEAR(pacer.NextWait(10.005), budget - 0.005, 1e-9);
    // The second frame was due at 10 + budget, so this one is due at 10 + 2 * budget. Called 5 ms
    // into its slot, it waits the remaining 11.67 ms.
    EXPECT_NEAR(pacer.NextWait(10.0 + budget + 0.005), budget - 0.005, 1e-9);
    // A frame 4 ms late is made up by the next one...
    EXPECT_EQ(pacer.NextWait(10.0 + 3 * budget + 0.004), 0.0);
    // The late frame left the due times where they were: the next is 10 + 4 * budget, 8.67 ms
    // away. Had the cadence restarted at the late call, the wait would be budget - 0.004, or 12.67
    // ms.
    EXPECT_NEAR(pacer.NextWait(10.0 + 3 * budget + 0.008), budget - 0.008, 1e-9);
    // ...but after a long stall the cadence starts afresh instead of rushing frames out.
    EXPECT_EQ(pacer.NextWait(11.0), 0.0);
    // Counted from the fresh start at 11.0, so 14.67 ms remain. The slots missed during the stall
    // are dropped.
    EXPECT_NEAR(pacer.NextWait(11.002), budget - 0.002, 1e-9);
}

// engine::Input and engine::Screen keep static state that outlives a test, so the fixture clears
// input on both sides of each test and puts the window size back to 540 x 960 after tests that
// open or resize windows.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void TearDown() override {
        engine::Input::Reset();
        engine::Screen::SetWindowSize({540, 960});
    }
};

// Zeroing the event first leaves button.which at 0, an ordinary mouse, so the press is not taken
// for SDL's mouse copy of a touch.
SDL_Event LeftDown(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Window events share one SDL type; the kind, such as focus lost, goes in window.event.
SDL_Event FocusEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(AppTest, HeadlessRunsFixedFramesWithScriptedInput) {
    engine::World world;
    AppOptions options;
    options.mode = AppMode::Headless;
    options.frames = 5;
    App app(world, options);
    std::vector<std::size_t> pointersSeen;
    // framesRun() counts finished frames, so 1 means the second frame is about to run. The press
    // therefore lands at index 1 of pointersSeen and the focus loss at index 3.
    app.beforeFrame = [](App& a) {
        if (a.framesRun() == 1) a.InjectEvent(LeftDown(270, 480));
        if (a.framesRun() == 3) a.InjectEvent(FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    };
    // Samples the pointer events while a frame is being built, when the injected events have
    // already been translated. The rectangle gives the draw list something to count after the run.
    app.buildFrame = [&](engine::World&, engine::DrawList& list) {
        pointersSeen.push_back(engine::Input::PointerEvents().size());
        list.AddRect(engine::TextureId{}, 0, 0, 10, 10, 0xFFFFFFFF);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 5u);
    EXPECT_EQ(world.clock().frameCount, 5u);
    EXPECT_NEAR(world.clock().realTime, 5.0 / 60.0, 1e-9) << "headless frames are exactly 1/60 s";
    // The press shows in one frame only; losing focus cancels the still-held button.
    EXPECT_EQ(pointersSeen, (std::vector<std::size_t>{0, 1, 0, 1, 0}));
    EXPECT_TRUE(world.applicationPaused()) << "losing focus pauses the game";
    // Five frames each added one rectangle and one is left, so the list starts empty for each
    // frame.
    EXPECT_EQ(app.drawList().commands.size(), 1u);
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_EQ(app.renderer(), nullptr);
    EXPECT_EQ(engine::Screen::WindowSize(), (engine::Vec2{540, 960}));
}

TEST_F(AppTest, HeadlessLoopStepsTheWorldWithoutAnyApp) {
    engine::World world;
    HeadlessLoop loop(world);
    std::vector<std::uint64_t> frames;
    // The loop passes a frame index that starts at 0. Space is set on each frame, true for index 2
    // and false otherwise, so it goes down in the third frame and up again in the fourth.
    loop.beforeFrame = [&](std::uint64_t frame) {
        frames.push_back(frame);
        engine::Input::SetKey(engine::Key::Space, frame == 2);
    };
    bool spaceDownSeen = false;
    loop.buildFrame = [&](engine::World&, engine::DrawList&) {
        // Keeps an earlier true, because the key-down edge is gone again by the last frame.
        spaceDownSeen = spaceDownSeen || engine::Input::GetKeyDown(engine::Key::Space);
    };
    loop.Run(4);
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_TRUE(spaceDownSeen);
    EXPECT_EQ(world.clock().frameCount, 4u);
}

TEST_F(AppTest, OffscreenWindowFollowsResizesTogglesAndQuits) {
    // SDL reads this hint when its video starts, so it has to be set before the app starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::World world;
    AppOptions options;
    // A ceiling, not the expected count: the injected quit ends the run after 4 frames, and if it
    // did not, the test would still finish.
    options.frames = 100;
    options.width = 360;
    options.height = 640;
    options.audio = false;
    options.hiddenWindow = true;
    App app(world, options);
    engine::Vec2 sizeAfterResize;
    bool fullscreenAfterF11 = false;
    app.beforeFrame = [&](App& a) {
        if (a.framesRun() == 1) SDL_SetWindowSize(a.window()->handle(), 800, 450);  // SDL reports it next frame
        // Reads the size two frames after the resize was asked for, which leaves SDL time to
        // report it. F11 is injected here and its effect read one frame later, for the same
        // reason.
        if (a.framesRun() == 3) {
            sizeAfterResize = engine::Screen::WindowSize();
            SDL_Event f11{};
            f11.type = SDL_KEYDOWN;
            f11.key.keysym.scancode = SDL_SCANCODE_F11;
            a.InjectEvent(f11);
        }
        if (a.framesRun() == 4) {
            fullscreenAfterF11 = a.window()->IsFullscreen();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            a.InjectEvent(quit);
        }
    };
    // Starting separately from Run lets the test look at the window and the text renderer before a
    // frame has run. Run then carries on with the started app.
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(engine::Screen::WindowSize(), (engine::Vec2{360, 640}));
    EXPECT_NE(app.text(), nullptr) << "a window draws text with a TrueType font";
    // Compares addresses: the global text renderer must be the very object the app owns up, not
    // merely an equal one.
    EXPECT_EQ(&engine::Text(), app.text());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 4u) << "the quit stops the loop before another frame";
    EXPECT_EQ(sizeAfterResize, (engine::Vec2{800, 450}));
    EXPECT_TRUE(fullscreenAfterF11);
}

TEST(TurnedWindowSize, SwapsOnlyAWindowOfTheWrongShapeAndKeepsItOnTheDisplay) {
    using engine::ScreenOrientation;
    // One row per call of TurnedWindowSize. An empty usable area sets no limit, so those rows show
    // the swap alone.
    struct Case {
        engine::Vec2 size;
        ScreenOrientation orientation;
        engine::Vec2 usable;
        // For 720x1280 on 1000x740 the swap gives 1280x720; the scale is 1000 / 1280 = 0.78125,
        // and 720 * 0.78125 = 562.5 becomes 563. For 170x300 the swap gives 300x170, scaled by 2/3
        // to 200 x 113, and the minimum then lifts the height to 160, even though the usable
        // height is 120.
        engine::Vec2 expected;
    } cases[] = {
        {{540, 960}, ScreenOrientation::Landscape, {}, {960, 540}},
        {{960, 540}, ScreenOrientation::Portrait, {}, {540, 960}},
        {{540, 960}, ScreenOrientation::Portrait, {}, {540, 960}},     // already upright
        {{1280, 720}, ScreenOrientation::Landscape, {}, {1280, 720}},  // already wide
        {{600, 600}, ScreenOrientation::Landscape, {}, {600, 600}},    // a square fits both
        // Turned on a 1366x768 desk: the tall window's 1200 points of height would not fit across
        // the display's height, so the turned window is scaled down, shape kept.
        {{675, 1200}, ScreenOrientation::Landscape, {1366, 740}, {1200, 675}},
        {{720, 1280}, ScreenOrientation::Landscape, {1000, 740}, {1000, 563}},
        {{170, 300}, ScreenOrientation::Landscape, {200, 120}, {200, 160}},  // never under the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        EXPECT_EQ(TurnedWindowSize(c.size, c.orientation, c.usable), c.expected);
    }
}

TEST_F(AppTest, RotatingTheScreenTurnsTheHeadlessScreenAndTheWindow) {
    // The orientation is static, so the starting point is set here and does not depend on which
    // test ran before.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    {
        engine::World world;
        AppOptions options;
        options.mode = AppMode::Headless;
        options.frames = 4;
        App app(world, options);
        std::vector<engine::Vec2> sizes;
        app.buildFrame = [&](engine::World&, engine::DrawList&) {
            // The turn is asked for while the second frame is built, after beforeFrame has
            // recorded that frame's size, so it first shows at sizes[2]. The turn back comes in
            // the fourth and last frame, so no recorded size has it and it is checked after Run.
            if (app.framesRun() == 1) engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
            if (app.framesRun() == 3) engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        };
        app.beforeFrame = [&](App&) { sizes.push_back(engine::Screen::WindowSize()); };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(sizes, (std::vector<engine::Vec2>{{540, 960}, {540, 960}, {960, 540}, {960, 540}}));
        EXPECT_EQ(engine::Screen::WindowSize(), (engine::Vec2{540, 960})) << "and back";
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::World world;
    AppOptions options;
    options.frames = 6;
    options.width = 360;
    options.height = 640;
    options.audio = false;
    options.hiddenWindow = true;
    App app(world, options);
    std::vector<engine::Vec2> points;
    app.buildFrame = [&](engine::World&, engine::DrawList&) {
        // The same pattern with a real window: asked for in the second frame, the turn shows at
        // points[2]. The turn back is asked for in the fifth of six frames, which leaves one more
        // frame to carry it out.
        if (app.framesRun() == 1) engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
        if (app.framesRun() == 4) engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    };
    app.beforeFrame = [&](App& a) { points.push_back(a.window()->PointSize()); };
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
    // The checks below index into the vector, so its length has to be certain first.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[1], (engine::Vec2{360, 640}));
    EXPECT_EQ(points[2], (engine::Vec2{640, 360})) << "the window itself turns, not a strip inside it";
    EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(app.window()->PointSize(), (engine::Vec2{360, 640}));
    float x, y, w, h;
    engine::Screen::ViewRect(x, y, w, h);
    // 360 x 640 has the same 9:16 shape as the 1080 x 1920 canvas, so no bars are left beside the
    // view.
    EXPECT_EQ(engine::Vec2(w, h), engine::Screen::WindowSize()) << "the view fills the turned-back window";
}

TEST_F(AppTest, ScreenshotModeWritesTheLastFrame) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    engine::World world;
    AppOptions options;
    options.mode = AppMode::Screenshot;
    options.screenshot = folder / "shot.png";
    options.frames = 3;
    options.width = 270;
    options.height = 480;
    int built = 0;
    {
        // The app lives in an inner scope so that it is gone before the picture is read back and
        // before a second app is made.
        App app(world, options);
        app.buildFrame = [&](engine::World& w, engine::DrawList& list) {
            ++built;
            // Only the last frame draws red where the check looks.
            std::uint32_t color = w.clock().frameCount == 3 ? 0xFF0000FF : 0xFF00FF00;
            // Red sits in the lowest byte of the packed color: 0xFF0000FF reads back as 255, 0, 0.
            // The clock already shows 3 while the third frame is built, so the earlier frames are
            // green and a shot of the wrong frame fails.
            list.AddRect(engine::TextureId{}, 100, 200, 50, 50, color);
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.audio(), nullptr) << "screenshots are silent";
    }
    // One build per frame: taking the picture does not build an extra one.
    EXPECT_EQ(built, 3);
    SDL_Surface* loaded = IMG_Load(options.screenshot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, whatever format the PNG loader
    // chose, so p[0] to p[2] can be compared directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 270);
    EXPECT_EQ(rgba->h, 480);
    // Pixel (125, 225) is the middle of the 50 x 50 rectangle at (100, 200). Rows are stepped by
    // pitch, which is in bytes and may be larger than width * 4.
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + 225 * rgba->pitch + 125 * 4;
    EXPECT_TRUE(Near({p[0], p[1], p[2]}, {255, 0, 0}));
    SDL_FreeSurface(rgba);

    // A file that cannot be written fails the run.
    std::filesystem::path blocked = folder / "file";
    // The temporary stream closes at the end of the statement, leaving a regular file. A path
    // below a regular file cannot be created, so the write has to fail.
    std::ofstream(blocked) << "x";
    options.screenshot = blocked / "shot.png";
    engine::LogCapture log;
    App failing(world, options);
    EXPECT_EQ(failing.Run(), 1);
}

TEST_F(AppTest, WindowFramesWarmDeferredPicturesOldestFirst) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Uses up pictures that earlier tests left waiting; otherwise they would be warmed first and
    // upset the counts and the order below.
    while (engine::Textures::WarmDeferred(std::chrono::hours(1)) > 0) {
    }
    std::vector<int> drawn;
    std::vector<engine::TextureId> ids;
    // Four pictures wait but the rows below warm two in all, so the end of the test can tell the
    // oldest from the rest.
    for (int i = 0; i < 4; ++i)
        ids.push_back(engine::Textures::AddDeferred("app-warm:" + std::to_string(i), 4, 4, [i, &drawn] {
            // The drawing runs later, from inside a frame, so i is captured by value and the list
            // of results by reference.
            drawn.push_back(i);
            return engine::Image(4, 4);
        }));
    struct Case {
        AppMode mode;
        int frames;
        std::uint64_t warmed;  // with a spent budget each warming frame draws exactly one
        const char* why;
    };
    // The queue is shared by all rows. The first three must leave it alone, so the last row finds
    // all four pictures and takes two.
    const Case cases[] = {
        {AppMode::Window, 1, 0, "the last frame does not warm"},
        {AppMode::Headless, 5, 0, "headless runs do only the work their frames need"},
        {AppMode::Screenshot, 5, 0, "screenshot runs do only the work their frames need"},
        {AppMode::Window, 3, 2, "every window frame but the last warms"},
    };
    engine::World world;
    for (const Case& c : cases) {
        AppOptions options;
        options.mode = c.mode;
        options.frames = c.frames;
        options.width = 270;
        options.height = 480;
        options.audio = false;
        options.hiddenWindow = true;
        TempFolder folder;
        options.screenshot = folder / "shot.png";
        App app(world, options);
        // A zero budget makes the count depend on the number of frames and not on how fast the
        // machine draws.
        app.warmBudget = std::chrono::microseconds(0);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.picturesWarmed(), c.warmed) << c.why;
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
    EXPECT_TRUE(engine::Textures::IsWaiting(ids[2]));
    // The pictures still waiting hold a reference to the local drawn, so they must be gone before
    // the test returns.
    for (engine::TextureId id : ids) engine::Textures::Remove(id);
}

// A window asked for beyond the display (up to the 8192 a side --size allows) opens at the
// display's size, with one line saying so; it would only cost frames nobody can see.
TEST_F(AppTest, AWindowIsHeldToTheDisplay) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    engine::World world;
    AppOptions options;
    options.frames = 1;
    // Half as wide as high, which gives the 0.5 ratio that the shrunken window must keep.
    options.width = kMaxWindowSide / 2;
    options.height = kMaxWindowSide;
    options.audio = false;
    options.hiddenWindow = true;
    // In place before Start, so the warning about the size is captured.
    engine::LogCapture log;
    App app(world, options);
    ASSERT_TRUE(app.Start());
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    ASSERT_LT(usable.w, kMaxWindowSide);
    const engine::Vec2 points = app.window()->PointSize();
    EXPECT_LE(points.x, static_cast<float>(usable.w));
    EXPECT_LE(points.y, static_cast<float>(usable.h));
    // Shrunk on both sides alike: the portrait window keeps its shape.
    EXPECT_NEAR(points.x / points.y, 0.5f, 0.01f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "does not fit the display"), 1);
}

}  // namespace
}  // namespace platform::testing
