// Physics benchmark: our PhysicsWorld against Box2D 2.4.1 and Chipmunk 7 on the same worm
// arena, one thread, fixed seed. Prints milliseconds per frame (median and 95th
// percentile), the ratios, contact begins and feeler hits per engine, and our heap
// allocations per warm step. Exits with 1 if the engines disagree on the number of begins.
//
// Each library plays the arena three ways (see Drive in engines.h): bodies moved by velocity,
// kinematic where the library allows it, and teleported. The fair comparison is the faster of
// the first two for each library (the way its manual asks bodies to be moved); the teleport
// rows stay beside them. Begins are compared with the lag each engine has: a library that
// reports a frame's begins one frame late is compared with ours less our last frame.
//
//   bench_physics [--scenario NAME] [--frames N] [--all-engines | --ours-only]
//
// Scenarios: 10x100, 30x500 (the game's crowded arena), 300x500, 2000x500 (a million
// segments). Box2D and Chipmunk skip 2000x500 unless --all-engines is given.

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engines.h"
#include "worm_sim.h"

namespace {

using bench::Engine;
using bench::FrameCounts;
using bench::SceneConfig;
using bench::WormSim;

// Leaves these first frames out of the allocation count only; their times still enter the median,
// p95 and mean. It also sets the smallest accepted --frames value, 61, so at least one frame is
// counted.
constexpr int kWarmFrames = 60;

struct Result {
    std::string engine;
    bench::Drive drive = bench::Drive::Teleport;
    int beginLag = 0;
    std::vector<int64_t> beginsPerFrame;
    double medianMs = 0.0;
    double p95Ms = 0.0;
    double meanMs = 0.0;
    FrameCounts totals;
    int64_t warmAllocations = -1;  // total over the frames after the warm-up, -1 when not counted
    int warmFrames = 0;
    std::string notes;
};

Result Run(const SceneConfig& config, std::unique_ptr<Engine> engine, bench::Drive drive = bench::Drive::Teleport) {
    WormSim sim(config);
    engine->Build(sim);
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(config.frames));
    Result r;
    r.engine = engine->Name();
    r.drive = drive;
    r.beginLag = engine->BeginLag();
    r.beginsPerFrame.reserve(static_cast<size_t>(config.frames));
    for (int f = 0; f < config.frames; ++f) {
        // Not timed: the game's own movement. The first frame plays the positions the engines
        // were built with, so an engine that finds contacts a step late starts in step too.
        if (f > 0) sim.Advance();
        const auto t0 = std::chrono::steady_clock::now();
        const FrameCounts c = engine->Frame(sim);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        r.totals.begins += c.begins;
        r.beginsPerFrame.push_back(c.begins);
        r.totals.rayHits += c.rayHits;
        r.totals.rayDistance += c.rayDistance;
        const int64_t allocs = engine->LastFrameAllocations();
        if (allocs >= 0 && f >= kWarmFrames) {
            r.warmAllocations = std::max<int64_t>(r.warmAllocations, 0) + allocs;
            ++r.warmFrames;
        }
    }
    r.notes = engine->Notes();
    double sum = 0.0;
    for (double v : ms) sum += v;
    r.meanMs = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    r.medianMs = ms[ms.size() / 2];
    r.p95Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.95))];
    return r;
}

bool RunScenario(const SceneConfig& config, bool reference) {
    const int64_t colliders = static_cast<int64_t>(config.worms) * (2 + (config.segments - 1) / 3) + config.food + 4;
    std::printf("\n=== %s: %d worms x %d segments (%" PRId64 " segments), %" PRId64
                " colliders (%d moving), %d food, 4 walls, %d feeler rays per frame, %d frames\n",
                config.name, config.worms, config.segments, static_cast<int64_t>(config.worms) * config.segments,
                colliders, config.worms * (2 + (config.segments - 1) / 3), config.food, config.worms * 3, config.frames);
    std::fflush(stdout);

    using bench::Drive;
    std::vector<Result> results;
    results.push_back(Run(config, bench::MakeOurEngine()));
    if (reference) {
        for (const Drive drive : {Drive::Velocity, Drive::Kinematic, Drive::Teleport})
            results.push_back(Run(config, bench::MakeBox2dEngine(drive), drive));
        for (const Drive drive : {Drive::Velocity, Drive::Kinematic, Drive::Teleport})
            results.push_back(Run(config, bench::MakeChipmunkEngine(drive), drive));
    }
    const Result& ours = results[0];
    // Our begins over the frames a lagging engine has reported by the end of the run.
    auto oursBegins = [&ours](int lag) {
        int64_t sum = 0;
        for (size_t f = 0; f + static_cast<size_t>(lag) < ours.beginsPerFrame.size(); ++f)
            sum += ours.beginsPerFrame[f];
        return sum;
    };
    auto agrees = [&](const Result& r) { return r.totals.begins == oursBegins(r.beginLag); };

    std::printf("%-24s %11s %11s %11s %13s %9s %14s\n", "engine", "median ms", "p95 ms", "mean ms", "begin events",
                "ray hits", "ray dist sum");
    for (const Result& r : results)
        std::printf("%-24s %11.4f %11.4f %11.4f %13" PRId64 "%s %9" PRId64 " %14.3f\n", r.engine.c_str(), r.medianMs,
                    r.p95Ms, r.meanMs, r.totals.begins, r.beginLag ? "*" : " ", r.totals.rayHits, r.totals.rayDistance);
    if (reference)
        std::printf("(* begins one frame late: %" PRId64 " of ours by the frame before the last)\n", oursBegins(1));
    for (size_t i = 1; i < results.size(); ++i)
        std::printf("%s / ours: %.1fx at the median, %.1fx at p95\n", results[i].engine.c_str(),
                    results[i].medianMs / ours.medianMs, results[i].p95Ms / ours.p95Ms);
    // The fair rows: for each library, its faster way of following the trajectories that
    // reports the same begins.
    for (const char* library : {"box2d", "chipmunk"}) {
        const Result* best = nullptr;
        for (const Result& r : results) {
            if (r.engine.rfind(library, 0) != 0 || r.drive == Drive::Teleport || !agrees(r)) continue;
            if (!best || r.medianMs < best->medianMs) best = &r;
        }
        if (best)
            std::printf("fair: %s / ours: %.1fx at the median, %.1fx at p95\n", best->engine.c_str(),
                        best->medianMs / ours.medianMs, best->p95Ms / ours.p95Ms);
    }
    if (ours.warmAllocations >= 0)
        std::printf("ours: %" PRId64 " heap allocations in %d warm frames (frames %d..%d): %.3f per step\n",
                    ours.warmAllocations, ours.warmFrames, kWarmFrames, config.frames - 1,
                    static_cast<double>(ours.warmAllocations) / std::max(1, ours.warmFrames));
    for (const Result& r : results)
        if (!r.notes.empty()) std::printf("%s: %s\n", r.engine.c_str(), r.notes.c_str());
    if (!reference) std::printf("(box2d and chipmunk not run for this scenario)\n");

    bool agree = true;
    for (size_t i = 1; i < results.size(); ++i) {
        if (!agrees(results[i])) {
            std::printf("MISMATCH: %s reported %" PRId64 " begin events, ours %" PRId64 "\n", results[i].engine.c_str(),
                        results[i].totals.begins, oursBegins(results[i].beginLag));
            agree = false;
        }
        if (results[i].totals.rayHits != ours.totals.rayHits) {
            std::printf("note: %s had %" PRId64 " feeler hits, ours %" PRId64 "\n", results[i].engine.c_str(),
                        results[i].totals.rayHits, ours.totals.rayHits);
        } else {
            std::printf("feeler hits agree with %s\n", results[i].engine.c_str());
        }
    }
    if (agree && results.size() > 1) std::printf("begin events agree across all engines run\n");
    std::fflush(stdout);
    return agree;
}

}  // namespace

const char* bench::DriveName(Drive drive) {
    switch (drive) {
        case Drive::Teleport: return "teleport";
        case Drive::Velocity: return "velocity";
        case Drive::Kinematic: return "kinematic";
    }
    return "?";
}

int main(int argc, char** argv) {
    std::string only;
    int frames = 600;
    bool allEngines = false;
    bool oursOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scenario") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(kWarmFrames + 1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--all-engines") == 0) {
            allEngines = true;
        } else if (std::strcmp(argv[i], "--ours-only") == 0) {
            oursOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s [--scenario NAME] [--frames N] [--all-engines | --ours-only]\n", argv[0]);
            return 2;
        }
    }

    // Arena sizes keep the same crowding as the game's arena: about 0.19 units of worm body
    // and 0.013 pieces of food per square unit. Food and rays scale with the worm count.
    const SceneConfig scenarios[] = {
        {"10x100", 10, 100, 80, 40.0f, frames, 0x5EED0001},
        {"30x500", 30, 500, 1200, 150.0f, frames, 0x5EED0002},
        {"300x500", 300, 500, 12000, 474.0f, frames, 0x5EED0003},
        {"2000x500", 2000, 500, 80000, 1225.0f, frames, 0x5EED0004},
    };
    std::printf(
        "bench_physics: one thread, fixed seeds, %d frames of 1/60 s; times cover moving every collider, "
        "the step and the feeler rays\n",
        frames);
    std::printf(
        "notes: chipmunk is Debian's libchipmunk 7.0.3, built with its debug checks on (it says so below);\n"
        "  its feelers use cpSpaceSegmentQuery and keep the nearest hit, since cpSpaceSegmentQueryFirst skips\n"
        "  sensors; box2d rays ignore a shape the ray starts in, so box2d counts fewer feeler hits.\n");
    bool ok = true;
    bool ran = false;
    for (const SceneConfig& config : scenarios) {
        if (!only.empty() && only != config.name) continue;
        ran = true;
        const bool reference = !oursOnly && (allEngines || config.worms * config.segments < 500000);
        ok = RunScenario(config, reference) && ok;
    }
    if (!ran) {
        std::fprintf(stderr, "unknown scenario '%s'\n", only.c_str());
        return 2;
    }
    if (!ok) {
        std::printf("\nFAILED: the engines disagree on the number of begin events\n");
        return 1;
    }
    return 0;
}
