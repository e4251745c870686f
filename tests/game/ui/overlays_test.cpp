// The shared overlays: the message dialog stays until closed (by a real tap on its close button)
// and outlives scene loads; the waiting overlay hides itself at its time-out, a second Show
// restarts the time-out and a Hide cancels it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/scripting/script_runner.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/waiting_canvas.h"
#include "platform/null/headless_loop.h"

namespace {

// Drives the message dialog and the waiting overlay in a small two-scene world on a headless loop.
// The constructor points the global preferences at a memory store, resets input and UI events,
// registers both overlay templates and loads scene 0; the tests then fetch an overlay through
// Instance() and pass time with RunSeconds. Members are built before the constructor body uses
// them, and the destructor detaches the store before it is freed.
struct Overlays : ::testing::Test {
    Overlays() {
        engine::Prefs::SetStore(store.get());
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        game::RegisterPopupDialogTemplate(world);
        game::RegisterWaitingCanvasTemplate(world);
        world.scenes().SetBuildList({{"One", [](engine::World& w) { w.CreateGameObject("Thing"); }},
                                     {"Two", [](engine::World& w) { w.CreateGameObject("Other"); }}});
        world.scenes().LoadScene(0);
    }
    ~Overlays() override { engine::Prefs::SetStore(nullptr); }
    // Converts seconds to frames at 60 a second, rounded to the nearest: 14.8 gives 888 frames and
    // 0.4 gives 24.
    void RunSeconds(double s) { loop.Run(static_cast<std::uint64_t>(s * 60 + 0.5)); }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::LogCapture log;
    engine::World world;
    platform::HeadlessLoop loop{world};
};

TEST_F(Overlays, DialogShowsItsMessageUntilTheCloseButtonIsTapped) {
    game::PopupDialogCanvas* dialog = game::PopupDialogCanvas::Instance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsShow());
    EXPECT_FALSE(dialog->gameObject()->activeSelf()) << "created hidden";
    dialog->Show("No Video!");
    EXPECT_TRUE(dialog->gameObject()->activeSelf());
    EXPECT_EQ(dialog->text.Get()->text, "No Video!");

    world.scenes().LoadSceneAsync(1, engine::LoadSceneMode::Single);
    RunSeconds(30);
    ASSERT_EQ(game::PopupDialogCanvas::Instance(), dialog) << "kept across scene loads";
    EXPECT_TRUE(dialog->IsShow()) << "no automatic hiding";

    game::scripting::ScriptRunner runner(world, game::scripting::ParseScript("click PopupDialogCanvas/Dialog/Close\n"));
    // The hook refers to the local runner, so the loop must not run again once this test body has
    // ended.
    loop.beforeFrame = [&](std::uint64_t) { runner.BeforeFrame(); };
    loop.Run(3);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(runner.FailedSteps(), 0);
    EXPECT_FALSE(dialog->IsShow());
    EXPECT_FALSE(dialog->gameObject()->activeSelf());

    dialog->Show("No Internet!");
    EXPECT_EQ(dialog->text.Get()->text, "No Internet!");
    dialog->btnOk.Get()->onClick.Invoke();
    EXPECT_FALSE(dialog->IsShow());
}

TEST_F(Overlays, WaitingOverlayHidesAtItsTimeOutAndASecondShowRestartsIt) {
    game::WaitingCanvas* waiting = game::WaitingCanvas::Instance();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->IsShow());
    // The two actions add 1 and 10, so the total tells which ran: 1 for the first, 10 for the
    // second, 11 for both.
    int timedOut = 0;
    waiting->Show(
        "", [&] { ++timedOut; }, 15);
    RunSeconds(10);
    waiting->Show(
        "", [&] { timedOut += 10; }, 15);
    // This ends 24.8 seconds after the first Show but 14.8 after the second; the next 0.4 takes
    // the second to 15.2, past its 15.
    RunSeconds(14.8);
    EXPECT_TRUE(waiting->IsShow()) << "the first time-out was cancelled by the second Show";
    EXPECT_EQ(timedOut, 0);
    RunSeconds(0.4);
    EXPECT_FALSE(waiting->IsShow());
    EXPECT_FALSE(waiting->gameObject()->activeSelf());
    EXPECT_EQ(timedOut, 10) << "only the second Show's action ran";
}

TEST_F(Overlays, WaitingOverlayHiddenEarlyNeverRunsItsTimeOutAndCountsRealTime) {
    game::WaitingCanvas* waiting = game::WaitingCanvas::Instance();
    int timedOut = 0;
    waiting->Show(
        "Loading video", [&] { ++timedOut; }, 15);
    EXPECT_EQ(waiting->text.Get()->text, "Loading video");
    RunSeconds(3);
    waiting->Hide();
    EXPECT_FALSE(waiting->HasPendingTimeout());
    // The overlay was hidden at 3 seconds, so this reaches 23, well past the 15 at which the
    // action was due.
    RunSeconds(20);
    EXPECT_EQ(timedOut, 0);

    // A paused game (time scale 0) still gets its screen back.
    engine::Time::SetTimeScale(0);
    waiting->Show("", nullptr, 15);
    RunSeconds(15.2);
    // The time scale is global, so it returns to 1 here, before the check.
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(waiting->IsShow());
}

}  // namespace
