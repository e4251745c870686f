// The drawn frame: 5 000 sprites, 30 worm bodies of 500 points and 200 interface elements with
// texts, rendered through SDL's offscreen driver at 720x1280 (Mesa's software GL, llvmpipe, drawn
// through the renderer's direct OpenGL path; through SDL's OpenGL renderer with
// WRIGGLE_BENCH_SDL_RENDERER set; SDL's own software renderer with WRIGGLE_BENCH_SOFTWARE); the cost
// of building the draw list alone; and the start-up time of the game to its first frame.
// BM_DrawnFrame also splits its frame: build_ms (world update and draw list), submit_ms (the
// backend handing the list to the driver) and present_ms (swapping and waiting until the driver
// has drawn the frame: llvmpipe rasterises on its own threads after the calls return, and an
// offscreen target never makes it catch up, so without the wait the driver would queue frames
// and the figure would time the calls, not the picture); draw_calls is what the backend handed
// to the driver.
#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/temp_data_folder.h"
#include "common/alloc_counter.h"
#include "common/offscreen.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>

#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "platform/sdl2/renderer.h"
#include "platform/sdl2/text.h"
#include "platform/sdl2/window.h"
#include "showcase/showcase_scene.h"

extern char** environ;

namespace {

using bench::Offscreen;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Crowd(engine::World& world) { showcase::Build(world, 5000, 29, 500, 100); }

void BM_DrawnFrame(benchmark::State& state) {
    Offscreen screen;
    engine::World world;
    Crowd(world);
    engine::DrawList list;
    for (int i = 0; i < 10; ++i) {
        world.Frame(1.0 / 60);
        engine::RenderFrame(world, list);
        screen.renderer->BeginFrame();
        screen.renderer->Draw(list);
        screen.renderer->Present();
        screen.renderer->WaitForFrame();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration build{}, submit{}, present{};
    long long allocs = bench::Allocations();
    const double processCpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), mainCpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Frame(1.0 / 60);
        engine::RenderFrame(world, list);
        auto t1 = Clock::now();
        screen.renderer->BeginFrame();
        screen.renderer->Draw(list);
        auto t2 = Clock::now();
        screen.renderer->Present();
        screen.renderer->WaitForFrame();
        auto t3 = Clock::now();
        build += t1 - t0;
        submit += t2 - t1;
        present += t3 - t2;
    }
    const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu0;
    const double mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu0;
    auto perFrameMs = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    // Counted before the counters below, which allocate their own entries.
    const long long frameAllocs = bench::Allocations() - allocs;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocs) / static_cast<double>(state.iterations());
    state.counters["build_ms"] = perFrameMs(build);
    state.counters["submit_ms"] = perFrameMs(submit);
    state.counters["present_ms"] = perFrameMs(present);
    // CPU time per frame: of the thread running the game (which a busy machine does not
    // stretch) and of the whole process (with the driver's own threads: a software GL's
    // rasterizer works there, and on a machine shared with other work the frame waits for it).
    const double frames = static_cast<double>(state.iterations());
    state.counters["main_cpu_ms"] = mainCpu * 1000.0 / frames;
    state.counters["process_cpu_ms"] = processCpu * 1000.0 / frames;
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["commands"] = static_cast<double>(list.commands.size());
    state.counters["draw_calls"] = screen.renderer->DrawCallsLastFrame();
    state.SetLabel(screen.renderer->DriverName());
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BuildDrawList(benchmark::State& state) {
    Offscreen screen;
    engine::World world;
    Crowd(world);
    engine::DrawList list;
    for (int i = 0; i < 10; ++i) {
        world.Frame(1.0 / 60);
        engine::RenderFrame(world, list);
    }
    long long allocs = bench::Allocations();
    for (auto _ : state) engine::RenderFrame(world, list);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

// Wall time of `wriggle --screenshot FILE --frames 1`: process start, services, art, first frame
// presented and written, teardown. An upper bound on the time to the first presented frame.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    std::string exe = WRIGGLE_EXECUTABLE;
    std::string shot = "/tmp/wriggle-bench-first-frame.png";
    for (auto _ : state) {
        const char* argv[] = {exe.c_str(), "--screenshot", shot.c_str(), "--frames", "1", nullptr};
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    const bench::TempDataFolder dataFolder;  // never the player's folder
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
