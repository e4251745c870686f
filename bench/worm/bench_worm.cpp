// Movement and follow of a crowded arena: 30 worms of 500 segments, each frame turning the head,
// moving it and pulling the body after it (positions, rotations, scales and the body line).
// Reports nanoseconds per segment per frame and heap allocations per frame once warm.
// The game moves every head in its steering and then follows all the bodies at once, right after
// the frame's Update pass (FollowBatch, which hands them to MassManager::FollowHeads): the first
// case. A worm followed on its own right after its head moved (MassManager::FollowHead: the
// lobby's worm, or a world without a batch) comes second. Each runs with the bodies as SetSize
// leaves them (heaped at the tail, unrolling while the heads swim; `unrolled:0`) and with every
// body already unrolled behind its head (`unrolled:1`), where every segment is pulled every frame.

#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/temp_data_folder.h"
#include "common/alloc_counter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"
#include "physics/scene_physics.h"

namespace {

constexpr int kWorms = 30;
constexpr int kSegments = 500;

// Lays a body out straight behind its head at the spacing, as a worm that has swum for a while.
// A body still heaped where SetSize grew it has only its first few segments to pull each frame
// (a segment on top of its predecessor stays put), far less work than the unrolled bodies of a
// match.
void Unroll(game::MassManager& m) {
    const engine::Vec3 back = m.head()->up() * -m.Spacing();
    for (int k = 1; k < m.massCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        m.massPoses[i] = m.massPoses[0] + back * static_cast<float>(k);
        m.massList[i]->SetPosition(m.massPoses[i]);
    }
    m.RefreshLine();
}

struct Arena {
    engine::World world;
    std::vector<game::WormManager*> worms;
    std::vector<game::MassManager*> chains;

    Arena(int segments, bool unrolled) {
        engine::Random::Seed(5);
        game::RegisterWormTemplates(world);
        for (int i = 0; i < kWorms; ++i) {
            engine::GameObject* root = world.templates().Instantiate(game::WormTemplates::kBot);
            auto* worm = root->GetComponent<game::WormManager>();
            worm->Init();
            worm->SpawnAt({static_cast<float>(i % 6) * 30.0f - 75.0f, static_cast<float>(i / 6) * 30.0f - 60.0f, 0},
                          engine::Quat::FromZAngle(static_cast<float>(i) * 37.0f));
            worm->SetSize(segments);
            if (unrolled) Unroll(*worm->massManager);
            worms.push_back(worm);
            chains.push_back(worm->massManager);
        }
        world.Frame(1.0 / 60);
    }

    // One frame of every worm's steering: turn (a gentle weave) and move each head, then follow
    // all the bodies in one batch. With `oneByOne` each body follows right after its own head.
    void Frame(int frame, bool oneByOne = false) {
        for (std::size_t i = 0; i < chains.size(); ++i) {
            game::MassManager& m = *chains[i];
            engine::Transform* head = m.head();
            const float weave = 3.0f * std::sin(static_cast<float>(frame + static_cast<int>(i) * 13) * 0.02f);
            head->SetZAngle(head->ZAngle() + weave);
            m.Move();
            if (oneByOne) m.FollowHead();
        }
        if (!oneByOne) game::MassManager::FollowHeads(chains);
    }
};

void MoveAndFollow(benchmark::State& state, bool oneByOne) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const int segments = static_cast<int>(state.range(0));
    Arena arena(segments, state.range(1) != 0);
    int frame = 0;
    for (int i = 0; i < 120; ++i) arena.Frame(frame++, oneByOne);  // warm: the bodies unroll, storage grows
    const long long allocsBefore = bench::Allocations();
    for (auto _ : state) arena.Frame(frame++, oneByOne);
    const long long allocs = bench::Allocations() - allocsBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["ns_per_segment"] =
        benchmark::Counter(frames * kWorms * segments, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["segments"] = kWorms * segments;
}

// The game's path: all heads moved first, then every body followed in one batch (FollowHeads,
// as the frame's FollowBatch runs it).
void BM_MoveAndFollow(benchmark::State& state) { MoveAndFollow(state, false); }
BENCHMARK(BM_MoveAndFollow)
    ->ArgNames({"segments", "unrolled"})
    ->Args({kSegments, 0})
    ->Args({kSegments, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMicrosecond);

// Each body followed on its own right after its head (FollowHead).
void BM_MoveAndFollowOneByOne(benchmark::State& state) { MoveAndFollow(state, true); }
BENCHMARK(BM_MoveAndFollowOneByOne)
    ->ArgNames({"segments", "unrolled"})
    ->Args({kSegments, 0})
    ->Args({kSegments, 1})
    ->Unit(benchmark::kMicrosecond);

// The same frame with the trigger physics stepping every collider of the 30 bodies (every third
// segment and the heads), as in a match.
void BM_FrameWithPhysics(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    auto world = std::make_unique<engine::World>();
    physics::ScenePhysics physics(*world);
    game::RegisterWormTemplates(*world);
    std::vector<game::MassManager*> chains;
    for (int i = 0; i < kWorms; ++i) {
        auto* worm = world->templates().Instantiate(game::WormTemplates::kBot)->GetComponent<game::WormManager>();
        worm->Init();
        worm->SpawnAt({static_cast<float>(i % 6) * 60.0f - 150.0f, static_cast<float>(i / 6) * 60.0f - 120.0f, 0},
                      engine::Quat::FromZAngle(static_cast<float>(i) * 37.0f));
        worm->SetSize(kSegments);
        chains.push_back(worm->massManager);
    }
    int frame = 0;
    auto step = [&] {
        for (std::size_t i = 0; i < chains.size(); ++i) {
            game::MassManager& m = *chains[i];
            const float weave = 3.0f * std::sin(static_cast<float>(frame + static_cast<int>(i) * 13) * 0.02f);
            m.head()->SetZAngle(m.head()->ZAngle() + weave);
            m.Move();
        }
        game::MassManager::FollowHeads(chains);
        world->Frame(1.0 / 60);
        ++frame;
    };
    for (int i = 0; i < 120; ++i) step();
    const long long allocsBefore = bench::Allocations();
    for (auto _ : state) step();
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const bench::TempDataFolder dataFolder;  // never the player's folder
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
