// The real game played through one round of its screens by a script, twice: start-up and the
// loading bar, the lobby, a match, its result screen and back to the lobby. Every frame is
// simulated and its draw list built; in a window it is also drawn at 540x960, presented and waited
// for (Mesa's software OpenGL on a machine without a GPU). For each phase it prints a histogram of
// frame times, its five slowest frames, how many frames took longer than 16.7 ms and the heap
// allocations (operator new) the frames made on the main thread; those of worker threads (the
// sound synthesis, the art drawn ahead) are counted apart. The script's steps run inside the
// frames and are counted with them: the game's work they start (a mode chosen, a level loaded)
// and a few of their own (finding what they press, the words of their waits). The loading phase
// ends when the loading screen over the lobby has gone: that is when the player first sees the
// lobby, and from then on a frame should neither allocate nor drop. As in a window, the loading
// screen draws the art ahead on a worker and fills the pools meanwhile.
//
//   build/release/bench/bench_flow [--width W] [--height H] [--window] [--headless]
//                                  [--trace-allocations]
//
// --window      a shown window on the driver SDL_VIDEODRIVER names (e.g. x11 under xvfb-run);
//               otherwise a hidden window on SDL's offscreen driver
// --headless    no window and no font: the game's own headless frames, nothing drawn
// --trace-allocations  writes the call stack of every main-thread allocation after the loading
//               screen went to stderr (raw addresses; `addr2line -f -C -e bench_flow` names them),
//               each stack after a line naming its frame and phase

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
#include <memory>
#include <string>
#include <utility>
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

// Lobby, a match of a few seconds, the win screen, home; then once more in another mode.
constexpr const char* kScript = R"(
waitstate LOBBY 30
waithidden LoadingStartCanvas/LoadingStart 30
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

enum Phase { kLoading, kLobby, kMatch, kResult, kBackToLobby, kPhases };
constexpr std::array<const char*, kPhases> kPhaseNames = {"loading", "lobby", "match", "result", "back to lobby"};

// The phase of the frame just run. Level loads after a result count as the way home.
Phase PhaseNow(bool coverGone, bool matchPlayed) {
    if (!coverGone) return kLoading;
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || !gm->GameStateController().HasState()) return kLoading;
    if (gm->IsLevelLoading()) return kBackToLobby;
    switch (gm->GameStateController().CurrentGameState()) {
        case game::GameState::LOBBY: return matchPlayed ? kBackToLobby : kLobby;
        case game::GameState::IN_GAME:
        case game::GameState::REVIVE: return kMatch;
        case game::GameState::END_GAME: return kResult;
        default: return kLoading;
    }
}

constexpr std::array<double, 7> kEdges = {2.0, 4.0, 8.0, 16.7, 33.3, 100.0, 1.0e300};
constexpr double kBudgetMs = 1000.0 / 60.0;

struct PhaseFigures {
    std::array<int, kEdges.size()> histogram{};
    int frames = 0, over = 0, allocatingFrames = 0;
    double maxMs = 0;
    int maxFrame = -1;
    long long allocations = 0, workerAllocations = 0;
    std::array<std::pair<double, int>, 5> slowest{};  // (ms, frame), slowest first

    void Add(int frame, double ms, long long made, long long worker) {
        ++frames;
        if (ms > slowest.back().first) {
            slowest.back() = {ms, frame};
            std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        }
        std::size_t bucket = 0;
        while (ms >= kEdges[bucket]) ++bucket;
        ++histogram[bucket];
        if (ms > kBudgetMs) ++over;
        if (ms > maxMs) {
            maxMs = ms;
            maxFrame = frame;
        }
        allocations += made;
        workerAllocations += worker;
        if (made > 0) ++allocatingFrames;
    }
    void Merge(const PhaseFigures& o) {
        for (std::size_t b = 0; b < histogram.size(); ++b) histogram[b] += o.histogram[b];
        frames += o.frames;
        over += o.over;
        allocatingFrames += o.allocatingFrames;
        if (o.maxMs > maxMs) {
            maxMs = o.maxMs;
            maxFrame = o.maxFrame;
        }
        for (const auto& f : o.slowest)
            if (f.first > slowest.back().first) {
                slowest.back() = f;
                std::sort(slowest.begin(), slowest.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
            }
        allocations += o.allocations;
        workerAllocations += o.workerAllocations;
    }
    void Print(const char* name) const {
        std::printf(
            "%-14s frames %5d  max %7.2f ms (frame %d)  over 16.7 ms %4d  allocations %lld in %d frames"
            " (worker threads %lld)\n",
            name, frames, maxMs, maxFrame, over, allocations, allocatingFrames, workerAllocations);
        std::printf("               ms:");
        double lo = 0;
        for (std::size_t b = 0; b < kEdges.size(); ++b) {
            if (kEdges[b] > 1.0e299)
                std::printf("  >=%.1f:%d", lo, histogram[b]);
            else
                std::printf("  %.1f-%.1f:%d", lo, kEdges[b], histogram[b]);
            lo = kEdges[b];
        }
        std::printf("\n               slowest frames:");
        for (const auto& [ms, frame] : slowest)
            if (ms > 0) std::printf(" %d (%.1f ms)", frame, ms);
        std::printf("\n");
    }
};

// The window's budget for drawing waiting pictures after a frame (platform::App's warmBudget).
constexpr double kWarmSeconds = 0.002;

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
    const bool headless = ArgFlag(argc, argv, "--headless");
    const bool shown = ArgFlag(argc, argv, "--window");
    const bench::TempDataFolder dataFolder;  // never the player's folder

    std::unique_ptr<bench::Offscreen> screen;
    if (!headless) {
        screen = std::make_unique<bench::Offscreen>(width, height, shown);
        if (!screen->renderer) {
            std::printf("bench_flow: no window could be opened\n");
            return 1;
        }
    }
    // As a window does (platform::App's loadingWarmBudget): the loading screen draws the art ahead.
    if (screen) engine::Textures::SetLoadingWarmBudget(std::chrono::microseconds(4000));
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();

    std::array<PhaseFigures, kPhases> phases;
    double lobbyStateMs = -1, coverGoneMs = -1, setupMs = 0;
    std::size_t waitingAtCover = 0;  // pictures not drawn yet when the loading screen went
    bool quit = false;
    std::string phaseStarts;
    Phase lastPhase = kPhases;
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
        auto t0 = start;
        const long long startThread = bench::ThreadAllocations(), startAll = bench::Allocations();
        game::SetUpGame(world);
        // Setting up the game counts with the first frame.
        long long allocsBefore = startThread, allAllocsBefore = startAll;
        bool coverGone = false, matchPlayed = false;
        for (int frame = 0; !quit && frame < 60 * 120; ++frame) {
            if (frame > 0) {
                t0 = std::chrono::steady_clock::now();
                allocsBefore = bench::ThreadAllocations();
                allAllocsBefore = bench::Allocations();
            }
            if (trace && coverGone) bench::TraceAllocations(true);
            loop.Step();
            if (screen) {
                screen->renderer->BeginFrame();
                screen->renderer->Draw(loop.drawList());
            }
            const double busySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (screen) {
                screen->renderer->Present();
                // As the window's loop does: a frame with time to spare draws waiting pictures ahead.
                if (busySeconds <= 1.0 / 60.0 - kWarmSeconds)
                    engine::Textures::WarmDeferred(std::chrono::microseconds(static_cast<int>(kWarmSeconds * 1e6)));
                screen->renderer->WaitForFrame();
            }
            const auto t1 = std::chrono::steady_clock::now();
            bench::TraceAllocations(false);
            const long long made = bench::ThreadAllocations() - allocsBefore;
            const long long worker = bench::Allocations() - allAllocsBefore - made;

            game::GameManager* gm = game::GameManager::Instance();
            if (lobbyStateMs < 0 && gm && gm->GameStateController().HasState() &&
                gm->GameStateController().CurrentGameState() == game::GameState::LOBBY && !gm->IsLevelLoading())
                lobbyStateMs = std::chrono::duration<double, std::milli>(t1 - start).count();
            const Phase phase = PhaseNow(coverGone, matchPlayed);
            if (phase == kMatch) matchPlayed = true;
            if (phase != lastPhase) phaseStarts += " " + std::to_string(frame) + " " + kPhaseNames[phase] + ";";
            lastPhase = phase;
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            // Setting up the game comes before any frame shows: measured apart.
            if (frame == 0)
                setupMs = ms;
            else
                phases[phase].Add(frame, ms, made, worker);
            if (trace && coverGone)
                std::fprintf(stderr, "== frame %d (%s) made %lld allocations\n", frame, kPhaseNames[phase], made);
            if (!coverGone && lobbyStateMs >= 0) {
                // The frame that drew the last of the loading screen's fade still belongs to it.
                const engine::GameObject* cover = world.Find("LoadingStart");
                if (!cover || !cover->activeInHierarchy()) {
                    coverGone = true;
                    coverGoneMs = std::chrono::duration<double, std::milli>(t1 - start).count();
                    waitingAtCover = engine::Textures::WaitingCount();
                }
            }
        }
        std::printf("bench_flow: %dx%d, %s; script %s (%d steps, %d waits timed out, %d failed)\n", width, height,
                    !screen ? "headless"
                    : screen->renderer->IsDirectGl()
                        ? (shown ? "shown window, direct OpenGL" : "hidden window, direct OpenGL")
                        : "SDL renderer",
                    runner.Done() ? "done" : "NOT DONE", runner.StepsRun(), runner.TimedOutWaits(),
                    runner.FailedSteps());
    }
    engine::Prefs::SetStore(nullptr);

    std::printf("setting up the game and drawing its first frame: %.1f ms\n", setupMs);
    std::printf("lobby built after %.1f ms; the loading screen went at %.1f ms (%zu pictures still to draw)\n",
                lobbyStateMs, coverGoneMs, waitingAtCover);
    std::printf("phases from frame:%s\n", phaseStarts.c_str());
    PhaseFigures after;
    for (int p = 0; p < kPhases; ++p) {
        phases[p].Print(kPhaseNames[p]);
        if (p != kLoading) after.Merge(phases[p]);
    }
    after.Print("after loading");
    return 0;
}
