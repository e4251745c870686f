// The real game, drawn, played through one round of its screens by a script: start-up and the
// loading bar, the lobby, a match, its result screen and back to the lobby, twice. Every frame is
// simulated, its draw list built, drawn at 540x960 through SDL's offscreen driver (Mesa's software
// OpenGL on a machine without a GPU), presented and waited for. Prints how long the lobby took to
// show, then for the frames after it first showed: a histogram of frame times, the slowest frame
// and where it was, and the heap allocations the frames made (in all and in how many frames;
// those of worker threads, such as the sound synthesis, are counted apart); then the same for
// the frames after the loading screen over the lobby has gone.
//
//   build/release/bench/bench_flow [--width W] [--height H] [--trace-allocations]
//
// A frame over 16.7 ms is a dropped frame at the window's 60 fps; an allocating frame is one that
// made art, text or sound, or grew a pool, while the player was looking.

#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/alloc_counter.h"
#include "common/offscreen.h"
#include "common/temp_data_folder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/scenes/game_setup.h"
#include "game/scripting/script.h"
#include "game/scripting/script_runner.h"
#include "physics/scene_physics.h"
#include "platform/null/headless_loop.h"

namespace {

// Lobby, a match of a few seconds, the win screen, home; then once more.
constexpr const char* kScript = R"(
waitstate LOBBY 30
wait 1
mode Endless
waitstate IN_GAME
wait 6
endgame Win
waitstate END_GAME
wait 3
loadlevel
waitstate LOBBY 30
wait 1
mode Time
waitstate IN_GAME
wait 6
endgame Lose
waitstate END_GAME
wait 3
loadlevel
waitstate LOBBY 30
wait 1
quit
)";

const char* StateName() {
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || !gm->GameStateController().HasState()) return "starting";
    if (gm->IsLevelLoading()) return "loading";
    switch (gm->GameStateController().CurrentGameState()) {
        case game::GameState::LOBBY: return "lobby";
        case game::GameState::IN_GAME: return "match";
        case game::GameState::END_GAME: return "result";
        case game::GameState::REVIVE: return "revive";
        default: return "other";
    }
}

// The window's budget for drawing waiting pictures after a frame (platform::App's warmBudget).
constexpr double kWarmSeconds = 0.002;

bool InLobby() { return std::strcmp(StateName(), "lobby") == 0; }

int ArgInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

bool ArgFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const int width = ArgInt(argc, argv, "--width", 540);
    const int height = ArgInt(argc, argv, "--height", 960);
    const bool trace = ArgFlag(argc, argv, "--trace-allocations");
    const bench::TempDataFolder dataFolder;  // never the player's folder

    bench::Offscreen screen(width, height);
    if (!screen.renderer) {
        std::printf("bench_flow: no offscreen window could be opened\n");
        return 1;
    }
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();

    constexpr std::array<double, 7> kEdges = {2.0, 4.0, 8.0, 16.7, 33.3, 100.0, 1.0e300};
    std::array<int, kEdges.size()> histogram{};
    double maxMs = 0, lobbyShownMs = -1;
    std::string maxWhere;
    long long allocations = 0, workerAllocations = 0;
    int framesAllocating = 0, framesTimed = 0, framesOver = 0;
    // The same from the frame the loading screen over the lobby has gone.
    double coverGoneMs = -1, maxAfterCoverMs = 0;
    std::size_t waitingAtCover = 0;  // pictures not drawn yet by then
    long long allocationsAfterCover = 0;
    int framesAfterCover = 0, overAfterCover = 0, allocatingAfterCover = 0;
    bool quit = false;
    {
        engine::World world;
        physics::ScenePhysics physics(world);
        platform::HeadlessLoop loop(world);
        loop.buildFrame = engine::RenderFrame;
        game::scripting::ScriptRunner runner(world, game::scripting::ParseScript(kScript));
        loop.beforeFrame = [&](std::uint64_t) {
            runner.BeforeFrame();
            quit = runner.Done();
        };
        const auto start = std::chrono::steady_clock::now();
        game::SetUpGame(world);
        bool lobbyShown = false;
        for (int frame = 0; !quit && frame < 60 * 120; ++frame) {
            const long long allocsBefore = bench::ThreadAllocations();
            const long long allAllocsBefore = bench::Allocations();
            if (trace && lobbyShown) bench::TraceAllocations(true);
            const auto t0 = std::chrono::steady_clock::now();
            loop.Step();
            screen.renderer->BeginFrame();
            screen.renderer->Draw(loop.drawList());
            const double busySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            screen.renderer->Present();
            // As the window's loop does: a frame with time to spare draws waiting pictures ahead.
            if (busySeconds <= 1.0 / 60.0 - kWarmSeconds)
                engine::Textures::WarmDeferred(std::chrono::microseconds(static_cast<int>(kWarmSeconds * 1e6)));
            screen.renderer->WaitForFrame();
            const auto t1 = std::chrono::steady_clock::now();
            bench::TraceAllocations(false);
            if (!lobbyShown) {
                // The first frame that shows the lobby ends the start-up.
                if (InLobby()) {
                    lobbyShown = true;
                    lobbyShownMs = std::chrono::duration<double, std::milli>(t1 - start).count();
                }
                continue;
            }
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            ++framesTimed;
            std::size_t bucket = 0;
            while (ms >= kEdges[bucket]) ++bucket;
            ++histogram[bucket];
            if (ms > 1000.0 / 60.0) ++framesOver;
            if (ms > maxMs) {
                maxMs = ms;
                maxWhere = std::string(StateName()) + ", frame " + std::to_string(frame);
            }
            const long long made = bench::ThreadAllocations() - allocsBefore;
            allocations += made;
            workerAllocations += bench::Allocations() - allAllocsBefore - made;
            if (made > 0) ++framesAllocating;
            if (coverGoneMs < 0) {
                const engine::GameObject* cover = world.Find("LoadingStart");
                if (cover && cover->activeInHierarchy()) continue;
                coverGoneMs = std::chrono::duration<double, std::milli>(t1 - start).count();
                waitingAtCover = engine::Textures::WaitingCount();
                continue;  // this frame still drew the last of its fade
            }
            ++framesAfterCover;
            if (ms > 1000.0 / 60.0) ++overAfterCover;
            maxAfterCoverMs = std::max(maxAfterCoverMs, ms);
            allocationsAfterCover += made;
            if (made > 0) ++allocatingAfterCover;
        }
        std::printf("bench_flow: %dx%d, %s; script %s (%d steps, %d waits timed out, %d failed)\n", width, height,
                    screen.renderer->IsDirectGl() ? "direct OpenGL" : "SDL renderer",
                    runner.Done() ? "done" : "NOT DONE", runner.StepsRun(), runner.TimedOutWaits(),
                    runner.FailedSteps());
    }
    engine::Prefs::SetStore(nullptr);

    std::printf("start-up until the lobby shows: %.1f ms\n", lobbyShownMs);
    std::printf("frames after the lobby first showed: %d; over 16.7 ms: %d; slowest %.2f ms (%s)\n", framesTimed,
                framesOver, maxMs, maxWhere.c_str());
    std::printf("heap allocations in those frames: %lld, in %d frames (worker threads meanwhile: %lld)\n", allocations,
                framesAllocating, workerAllocations);
    std::printf(
        "the loading screen went at %.1f ms (%zu pictures still to draw); frames after it: %d; over 16.7 ms: "
        "%d; slowest %.2f ms; heap allocations: %lld, in %d frames\n",
        coverGoneMs, waitingAtCover, framesAfterCover, overAfterCover, maxAfterCoverMs, allocationsAfterCover,
        allocatingAfterCover);
    double lo = 0;
    for (std::size_t b = 0; b < kEdges.size(); ++b) {
        if (kEdges[b] > 1.0e299)
            std::printf("  >= %6.1f ms       %6d\n", lo, histogram[b]);
        else
            std::printf("  %6.1f - %6.1f ms %6d\n", lo, kEdges[b], histogram[b]);
        lo = kEdges[b];
    }
    return 0;
}
