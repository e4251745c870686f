// Engine frame costs: component dispatch, routine resumes and a storm of tweens.
// Each case reports the cost per callback / resume / tween and the heap allocations per frame
// once warm.
#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/alloc_counter.h"

#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

using namespace engine;

// Update does next to nothing, so the frame time is mostly the cost of reaching each component.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Waiter : public Component {
public:
    long long resumes = 0;
    // Never finishes: each pass suspends until the next frame, so a started routine keeps costing
    // one resume per frame. All routines on one Waiter share its resumes count.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
};

// Runs untimed frames at a 60 Hz step. Callers do this before reading the allocation count, so
// first-frame allocations stay out of allocs_per_frame.
void Warm(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60);
}

void BM_ComponentDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) world.CreateGameObject("o")->AddComponent<Spinner>();
    Warm(world, 5);
    long long allocs = bench::Allocations();
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocs) / static_cast<double>(state.iterations());
    // The rate flag multiplies count by the iterations and divides by the time; kInvert turns that
    // into seconds per callback. With 10000 components, a 100 µs frame reads as 10 ns.
    state.counters["per_callback"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentDispatch)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
    // Every routine runs on the same component, so the world holds one object and the load comes
    // from the resumes.
    for (int i = 0; i < count; ++i) w->StartCoroutine(w->Loop());
    Warm(world, 5);
    long long allocs = bench::Allocations();
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocs) / static_cast<double>(state.iterations());
    state.counters["per_resume"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

void BM_TweenStorm(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateGameObject("t");
        // Minus one loops forever, so neither tween runs out however many frames are timed. At 60
        // frames a second this one turns round about every 30 frames, the rotation restarts about
        // every 42.
        Tweens::Scale(o->transform(), {2, 2, 1}, 0.5f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
        Tweens::RotateZ(o->transform(), 180, 0.7f).SetLoops(-1, LoopType::Restart);
    }
    Warm(world, 5);
    long long allocs = bench::Allocations();
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocs) / static_cast<double>(state.iterations());
    // Doubled because each object carries a scale and a rotation tween: 2000 objects make 4000
    // tweens.
    state.counters["per_tween"] = benchmark::Counter(
        static_cast<double>(count) * 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStorm)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
