// The whole frame of a match, without drawing (but with the draw list every frame builds): the bots' brains, every worm's movement and body,
// the spawners, the trigger physics, the HUD and the game flow, exactly as `wriggle --headless`
// runs them, with the player's worm playing by itself (autoplay). Two arenas: the game's busiest
// level, and a stress arena: the same level topped up to 200 bots (--bots). Prints the median, 95th and
// 99th percentile and mean frame time over the frames of running matches, and heap allocations per
// frame once warm.
//
//   build/release/bench/bench_arena [--frames N] [--warm N] [--bots N] [--drawn-frames N]
//                                   [--crowds 25,100,...] [--crowd-frames N] [--crowd-room U] [--only-crowds]
//                                   [--trace-allocations] [--no-draw-list]
//
// --no-draw-list leaves the draw list out of the headless rows (the simulation alone).
// --trace-allocations writes the call stack of every allocation made in a timed frame to stderr.
//
// The third line draws the busiest level's frames too, at 720x1280 through SDL's offscreen
// driver (Mesa's software OpenGL on a machine without a GPU).
//
// Then the crowd ladder: the busiest level built with 25, 100, 200, 500, 1000 and 2000 bots
// (--crowds), its arena grown with the crowd so each bot has as much room as on the level itself
// (side = the level's side × sqrt(bots / the level's bots); the obstacle sites spread the same
// way), or U square units with --crowd-room (98 is the crowding of the 200-bot stress arena). Play is the game's own: food around the player, corpses where worms die, bots out of
// sight hiding their bodies. Each row prints the frame time and the time per body segment (the
// median frame over the mean number of segments of all worms, shown or hidden), so a frame cost
// linear in the crowd shows as a flat ns per segment.
//
// Warm means the level has reached its steady state: its object pools hold what the match needs.
// A match reserves its budget when it starts (food, body segments, coins, items) and a pool that
// runs dry makes one more; a crowd's corpses pile up food in waves, so after the --warm frames
// the match runs on until its pools have made no new object for kSteadyFrames frames in a row
// (at most kMaxSteadyWait frames more; the figures say how many warm frames it took). The timed
// frames then play on in the same match: growth past that point is counted as allocations.

#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/temp_data_folder.h"
#include "common/alloc_counter.h"
#include "common/offscreen.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/arena/arena_templates.h"
#include "game/arena/food_spawner.h"
#include "game/audio_fx/sound_manager.h"
#include "game/bots/arena_bots.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/data_level.h"
#include "game/data/helper.h"
#include "game/match/gameplay_manager.h"
#include "game/match/match_pools.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_setup.h"
#include "game/scenes/level_scene.h"
#include "game/scripting/autoplay.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"
#include "physics/scene_physics.h"
#include "platform/null/headless_loop.h"
#include "platform/sdl2/renderer.h"
#include "platform/sdl2/text.h"
#include "platform/sdl2/window.h"

namespace {

bool traceAllocations = false;  // --trace-allocations
bool buildDrawList = true;      // off with --no-draw-list: the simulation alone

struct Figures {
    double medianMs = 0, p95Ms = 0, p99Ms = 0, maxMs = 0, meanMs = 0, allocsPerFrame = 0;
    double segments = 0, shownSegments = 0;  // mean over the timed frames, all worms
    long long allocations = 0;               // over all the timed frames
    int framesAllocating = 0;                // timed frames that made at least one
    int framesTimed = 0;
    int framesWarm = 0;
    int bots = 0;
};

// Frames without a new pooled object after which the level counts as warm, and the most frames
// the warm-up waits for that beyond --warm.
constexpr int kSteadyFrames = 600;
constexpr int kMaxSteadyWait = 20000;

using bench::Offscreen;

// The normal level with the most bots (then the widest arena).
int BusiestLevel() {
    const game::LevelTable& table = game::Levels();
    int best = 1;
    const game::LevelConfig* bestConfig = nullptr;
    for (int level = 1; level <= game::kNormalSceneCount; ++level) {
        const game::LevelConfig& config = table.ForScene(game::kFirstNormalScene + level - 1);
        if (!bestConfig || config.botCount > bestConfig->botCount ||
            (config.botCount == bestConfig->botCount && config.mapSize > bestConfig->mapSize)) {
            bestConfig = &config;
            best = level;
        }
    }
    return best;
}

// The player's worm is shielded for good, so one match runs through the whole measurement (a
// death would reload the level and count its warm-up again).
void KeepPlayerAlive() {
    game::LevelManager* level = game::LevelManager::SharedInstance();
    game::MatchController* match = level ? level->GetGameplayManager() : nullptr;
    if (game::WormManager* player = match ? match->playerManager.Get() : nullptr) player->IsShield = true;
}

// Tops the running match's bots up to `target` (a stress arena); whether any were added.
bool TopUpBots(engine::World& world, int target) {
    game::LevelManager* level = game::LevelManager::SharedInstance();
    game::MatchController* match = level ? level->GetGameplayManager() : nullptr;
    engine::GameObject* bots = match ? match->botParent.Get() : nullptr;
    if (!bots || !bots->activeInHierarchy()) return false;
    const int have = static_cast<int>(bots->transform().childCount());
    if (have >= target) return false;
    if (game::BuildArenaBots(world, &bots->transform(), target - have, false) == 0) return false;
    // A level made with this many bots would have reserved their budget when its match started.
    if (const game::FoodSpawner* food = game::FoodSpawner::SharedInstance())
        game::PrewarmArenaPools(world, food->type, target, food->foodAmountBound);
    return true;
}

// Body segments of every worm of the running match (the player's too), and how many of them show.
void CountSegments(double& all, double& shown) {
    game::LevelManager* level = game::LevelManager::SharedInstance();
    game::MatchController* match = level ? level->GetGameplayManager() : nullptr;
    if (!match) return;
    auto add = [&](const game::WormManager* worm) {
        const game::MassManager* chain = worm ? worm->massManager : nullptr;
        if (!chain) return;
        all += chain->massCount;
        if (chain->IsBodyActive) shown += chain->massCount;
    };
    add(match->playerManager.Get());
    engine::GameObject* bots = match->botParent.Get();
    if (!bots || !bots->activeInHierarchy()) return;
    auto take = [&](engine::Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return false;
        auto* worm = t->gameObject()->GetComponent<game::WormManager>();
        if (worm && !worm->IsPlayer()) add(worm);
        return worm != nullptr;
    };
    for (engine::Transform* child : bots->transform().children())
        if (!take(child))
            for (engine::Transform* grandchild : child->children()) take(grandchild);
}

// The busiest level rebuilt for `bots` bots, its arena grown so each bot has `room` square units
// (0: the room a bot has on the level itself).
game::LevelConfig CrowdLevel(int level, int bots, float room) {
    game::LevelConfig config = game::Levels().ForScene(game::kFirstNormalScene + level - 1);
    const float levelRoom = config.mapSize * config.mapSize / static_cast<float>(std::max(1, config.botCount));
    const float grow = std::sqrt(static_cast<float>(bots) * (room > 0 ? room : levelRoom)) / config.mapSize;
    config.mapSize *= grow;
    config.botCount = bots;
    for (engine::Vec2& site : config.obstacleSites) site = site * grow;
    return config;
}

// `botTarget` 0 plays the level as it is; more tops every match up to that many bots. With
// `screen`, every frame is also drawn, presented and waited for until the driver has drawn it (the
// figures are then the drawn frame).
// `crowd`, when set, replaces the level's scene with that configuration.
Figures Measure(int level, int warmFrames, int timedFrames, int botTarget, Offscreen* screen = nullptr,
                const game::LevelConfig* crowd = nullptr) {
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();
    game::DataLevel record;
    record.level = level;
    record.levelType = game::LevelType::NormalLevel;
    record.displayLevel = level;
    engine::Prefs::SetString(std::string(game::Helper::DataLevel), record.ToJson());

    Figures figures;
    {
        engine::World world;
        physics::ScenePhysics physics(world);
        platform::HeadlessLoop loop(world);
        // Every real frame builds its draw list, drawn or not.
        if (buildDrawList || screen) loop.buildFrame = engine::RenderFrame;
        if (crowd) {
            game::RegisterGameTemplates(world);
            std::vector<engine::SceneManager::Entry> list = game::MakeBuildList();
            const game::LevelConfig config = *crowd;
            list[static_cast<std::size_t>(config.scene)].build = [config](engine::World& w) {
                game::BuildLevelScene(w, config, game::Levels());
            };
            world.scenes().SetBuildList(std::move(list));
            world.scenes().LoadScene(game::kStartScene);
        } else {
            game::SetUpGame(world);
        }
        // The music is synthesised on a worker thread meanwhile; it would share the measured
        // core with the frames (and make the match run later frames for the same warm-up).
        if (game::SoundManager* sound = game::SoundManager::Instance()) sound->WaitForMusic();
        game::scripting::Autoplay autoplay(world, {});
        bool botsAdded = false;
        loop.beforeFrame = [&](std::uint64_t) {
            autoplay.BeforeFrame();
            KeepPlayerAlive();
            if (botTarget > 0) botsAdded = TopUpBots(world, botTarget) || botsAdded;
        };

        auto inMatch = [] {
            game::GameManager* gm = game::GameManager::Instance();
            return gm && gm->GameStateController().HasState() && !gm->IsLevelLoading() &&
                   gm->GameStateController().CurrentGameState() == game::GameState::IN_GAME;
        };
        loop.Run(static_cast<std::uint64_t>(warmFrames));
        figures.framesWarm = warmFrames;
        long long made = world.pool().InstancesMade();
        for (int quiet = 0, waited = 0; quiet < kSteadyFrames && waited < kMaxSteadyWait; ++waited) {
            loop.Step();
            ++figures.framesWarm;
            const long long now = world.pool().InstancesMade();
            quiet = (now == made && inMatch()) ? quiet + 1 : 0;
            made = now;
        }

        std::vector<double> times;
        times.reserve(static_cast<std::size_t>(timedFrames));
        long long allocations = 0;
        int framesAllocating = 0;
        int guard = 0;
        double segments = 0, shownSegments = 0;
        while (static_cast<int>(times.size()) < timedFrames && guard++ < timedFrames * 4) {
            botsAdded = false;
            const bool counted = inMatch();
            const long long allocsBefore = bench::Allocations();
            if (traceAllocations && counted) bench::TraceAllocations(true);
            const auto start = std::chrono::steady_clock::now();
            loop.Step();
            if (screen) {
                screen->renderer->BeginFrame();
                screen->renderer->Draw(loop.drawList());
                screen->renderer->Present();
                screen->renderer->WaitForFrame();  // the frame is only done once the driver drew it
            }
            const auto end = std::chrono::steady_clock::now();
            bench::TraceAllocations(false);
            // Frames around a death (results, reload, the next match's start) are the flow's,
            // not the arena's: only frames that start and end inside a running match count.
            if (counted && inMatch() && !botsAdded) {
                times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
                CountSegments(segments, shownSegments);
                const long long allocated = bench::Allocations() - allocsBefore;
                allocations += allocated;
                if (allocated > 0) ++framesAllocating;
            }
        }
        figures.bots = autoplay.Figures().maxBots;
        if (!times.empty()) {
            figures.framesTimed = static_cast<int>(times.size());
            double sum = 0;
            for (double t : times) sum += t;
            figures.meanMs = sum / static_cast<double>(times.size());
            std::sort(times.begin(), times.end());
            figures.medianMs = times[times.size() / 2];
            figures.p95Ms = times[std::min(times.size() - 1, times.size() * 95 / 100)];
            figures.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
            figures.maxMs = times.back();
            figures.segments = segments / static_cast<double>(times.size());
            figures.shownSegments = shownSegments / static_cast<double>(times.size());
            figures.allocations = allocations;
            figures.framesAllocating = framesAllocating;
            figures.allocsPerFrame = static_cast<double>(allocations) / static_cast<double>(times.size());
        }
    }
    engine::Prefs::SetStore(nullptr);
    return figures;
}

void Print(const char* name, int level, const Figures& f) {
    std::printf(
        "%-14s level %2d  bots %3d  warm %5d  frames %5d  median %.3f ms  p95 %.3f ms  p99 %.3f ms  mean %.3f ms"
        "  allocs/frame %.3f (%lld in all, in %d frames)\n",
        name, level, f.bots, f.framesWarm, f.framesTimed, f.medianMs, f.p95Ms, f.p99Ms, f.meanMs, f.allocsPerFrame,
        f.allocations, f.framesAllocating);
    std::fflush(stdout);
}

void PrintCrowd(const game::LevelConfig& config, const Figures& f) {
    const double nsPerSegment = f.segments > 0 ? f.medianMs * 1.0e6 / f.segments : 0.0;
    std::printf(
        "crowd %5d bots  arena %6.1f  warm %5d  frames %5d  median %7.3f ms  p99 %7.3f ms  max %7.3f ms"
        "  segments %7.0f (%5.1f %% shown)  %6.1f ns/segment  allocs/frame %.3f\n",
        config.botCount, static_cast<double>(config.mapSize), f.framesWarm, f.framesTimed, f.medianMs, f.p99Ms, f.maxMs,
        f.segments, f.segments > 0 ? 100.0 * f.shownSegments / f.segments : 0.0, nsPerSegment, f.allocsPerFrame);
    std::fflush(stdout);
}

std::vector<int> ArgList(int argc, char** argv, const char* name, std::vector<int> fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        std::vector<int> out;
        for (const char* p = argv[i + 1]; *p;) {
            char* end = nullptr;
            const long v = std::strtol(p, &end, 10);
            if (end == p) break;
            if (v > 0) out.push_back(static_cast<int>(v));
            p = *end == ',' ? end + 1 : end;
        }
        return out;
    }
    return fallback;
}

bool ArgFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

int ArgInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::TempDataFolder dataFolder;  // never the player's folder
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    traceAllocations = ArgFlag(argc, argv, "--trace-allocations");
    buildDrawList = !ArgFlag(argc, argv, "--no-draw-list");
    const int frames = ArgInt(argc, argv, "--frames", 1800);
    const int warm = ArgInt(argc, argv, "--warm", 600);
    const int bots = ArgInt(argc, argv, "--bots", 200);
    const int level = BusiestLevel();
    const std::vector<int> crowds = ArgList(argc, argv, "--crowds", {25, 100, 200, 500, 1000, 2000});
    const int crowdFrames = ArgInt(argc, argv, "--crowd-frames", 900);
    const int crowdRoom = ArgInt(argc, argv, "--crowd-room", 0);
    auto runCrowds = [&] {
        for (const int crowd : crowds) {
            const game::LevelConfig config = CrowdLevel(level, crowd, static_cast<float>(crowdRoom));
            PrintCrowd(config, Measure(level, warm, crowdFrames, 0, nullptr, &config));
        }
    };
    if (ArgFlag(argc, argv, "--only-crowds")) {
        runCrowds();
        return 0;
    }
    Print("busiest level", level, Measure(level, warm, frames, 0));
    Print("stress arena", level, Measure(level, warm, frames, bots));
    // Headless like the rows above: the offscreen window below brings the real text rasterizer.
    runCrowds();
    // The drawn frame of the busiest level: simulation, draw list, drawing and presenting.
    Offscreen screen;
    if (screen.renderer) {
        const int drawnFrames = ArgInt(argc, argv, "--drawn-frames", 600);
        Print("drawn 720x1280", level, Measure(level, warm, drawnFrames, 0, &screen));
        std::printf("               renderer: %s\n", screen.renderer->IsDirectGl() ? "direct OpenGL" : "SDL renderer");
    } else {
        std::printf("drawn 720x1280: no offscreen window could be opened\n");
    }
    return 0;
}
