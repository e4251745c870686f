// What recording and playing back matches costs, on the busiest level played by autoplay
// headless: the recorder's work in each frame (time and heap allocations: none once the
// recorder is made), the size of the replays written per minute of play, and how long a seek
// takes — playback seeks by re-simulating from the match's start headless, so a seek to the end
// of a 10-minute match costs what simulating 36 000 frames costs. The frame a match ends is
// measured both ways: handing the match to the writer's thread (what the game does) and, for
// comparison, encoding and storing it within the frame.
//
//   build/release/bench/bench_replay [--frames N]     (default 36000: ten minutes of play)

#define WRIGGLE_COUNT_ALLOCATIONS_DEFINE
#include "common/alloc_counter.h"
#include "common/temp_data_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/draw_list.h"
#include "engine/replay/replay_format.h"
#include "engine/settings_store.h"
#include "engine/ui/event_system.h"
#include "app/replay_store.h"
#include "engine/world.h"
#include "game/data/data_level.h"
#include "game/data/helper.h"
#include "game/replay/match_recorder.h"
#include "game/replay/replay_player.h"
#include "game/scenes/game_setup.h"
#include "game/scripting/autoplay.h"
#include "physics/scene_physics.h"
#include "platform/null/headless_loop.h"
#include "sdk/services_config.h"

namespace {

int ArgInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const int frames = std::max(600, ArgInt(argc, argv, "--frames", 36000));
    const bench::TempDataFolder dataFolder;
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    game::DataLevel record;
    record.level = 10;
    record.levelType = game::LevelType::NormalLevel;
    record.displayLevel = 10;
    engine::Prefs::SetString(std::string(game::Helper::DataLevel), record.ToJson());
    // As a headless run: shown ads close by themselves.
    sdk::ServicesConfig services;
    services.autoFinish = true;
    sdk::Configure(services);
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();

    long long recorderAllocations = 0, firstFrameAllocations = 0;
    bool firstFrame = true;
    double recorderSeconds = 0, frameSeconds = 0;
    int matches = 0;
    std::string firstMatch;  // the run's first match, played back below
    std::size_t replayBytes = 0;
    std::uint64_t recordedFrames = 0;
    // The frame a match ends: what handing it over costs, now and stored within the frame.
    struct EndCost {
        long long allocations = 0, laterAllocations = 0;  // all matches; those after the first
        double seconds = 0, worst = 0;
        void Add(long long a, double s, bool first) {
            allocations += a;
            if (!first) laterAllocations += a;
            seconds += s;
            worst = std::max(worst, s);
        }
    } handed, inFrame;
    const std::filesystem::path replays =
        platform::DataFolder().value_or(std::filesystem::temp_directory_path()) / "bench-replays";
    {
        app::ReplayWriter writer(replays / "handed", "bench");
        engine::World world;
        physics::ScenePhysics physics(world);
        platform::HeadlessLoop loop(world);
        game::SetUpGame(world);
        game::scripting::Autoplay autoplay(world, {});
        game::replay::MatchRecorder recorder(world, {.buildId = "bench", .seed = 7, .piloted = true});
        recorder.onMatchRecorded = [&](game::replay::MatchRecording& r) {
            // As it was done before the writer: the file made and stored on the frame itself
            // (made first, as the writer then takes the header, and stored after the hand-over).
            const long long a0 = bench::ThreadAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            const std::string bytes = r.Bytes();
            const long long a1 = bench::ThreadAllocations();
            const auto t1 = std::chrono::steady_clock::now();
            const int score = r.header.score;
            recordedFrames += r.header.frames;
            writer.Submit(r);
            const long long a2 = bench::ThreadAllocations();
            const auto t2 = std::chrono::steady_clock::now();
            app::StoreReplay(replays / "in-frame", bytes, score, "bench");
            const long long a3 = bench::ThreadAllocations();
            const auto t3 = std::chrono::steady_clock::now();
            if (matches == 0) firstMatch = bytes;
            ++matches;
            replayBytes += bytes.size();
            handed.Add(a2 - a1, std::chrono::duration<double>(t2 - t1).count(), matches == 1);
            inFrame.Add((a1 - a0) + (a3 - a2), std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count(),
                        matches == 1);
        };
        bool handing = false;
        loop.beforeFrame = [&](std::uint64_t) {
            // A match's end hands its replay over (one allocation of the file's bytes): that frame
            // is counted apart from the recording frames.
            const int before = matches;
            // This thread's allocations only: the sound worker synthesises music meanwhile.
            const long long a0 = bench::ThreadAllocations();
            const auto t0 = std::chrono::steady_clock::now();
            recorder.BeforeFrame(platform::kFixedFrameSeconds);
            const auto t1 = std::chrono::steady_clock::now();
            handing = matches != before;
            if (firstFrame) {
                // The first frame finds the game manager and subscribes to its events.
                firstFrameAllocations = bench::ThreadAllocations() - a0;
                firstFrame = false;
            } else if (!handing) {
                recorderAllocations += bench::ThreadAllocations() - a0;
                recorderSeconds += std::chrono::duration<double>(t1 - t0).count();
            }
            autoplay.BeforeFrame();
            recorder.BeforeStep();
        };
        const auto s0 = std::chrono::steady_clock::now();
        loop.Run(static_cast<std::uint64_t>(frames));
        frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
        recorder.Finish();
        writer.Wait();
    }
    engine::Prefs::SetStore(nullptr);

    const double minutes = static_cast<double>(recordedFrames) / 3600.0;
    const double fps = frameSeconds > 0 ? frames / frameSeconds : 0;
    std::printf("bench_replay: level 10 autoplayed headless, %d frames, %d matches recorded (%llu frames)\n", frames,
                matches, static_cast<unsigned long long>(recordedFrames));
    std::printf("  replay size:      %.1f KB per minute of play (%zu bytes in all)\n",
                minutes > 0 ? static_cast<double>(replayBytes) / 1024.0 / minutes : 0.0, replayBytes);
    std::printf(
        "  recording:        %.2f us per frame, %lld allocations in the frames after the first "
        "(%lld in the first, subscribing)\n",
        1e6 * recorderSeconds / frames, recorderAllocations, firstFrameAllocations);
    const double perMatch = matches > 0 ? 1e6 / matches : 0;
    std::printf(
        "  match end, now:   handed to the writer's thread: %.1f us a match (worst %.1f), %lld allocations "
        "(%lld after the first match), no file work\n",
        handed.seconds * perMatch, 1e6 * handed.worst, handed.allocations, handed.laterAllocations);
    std::printf(
        "  match end, before: encoded and stored in the frame: %.1f us a match (worst %.1f), %lld allocations "
        "(%lld after the first match)\n",
        inFrame.seconds * perMatch, 1e6 * inFrame.worst, inFrame.allocations, inFrame.laterAllocations);
    std::printf("  simulation:       %.0f frames/s headless (the whole frame, recorder included)\n", fps);
    std::printf("  seek (estimate):  %.2f s to re-simulate a 10-minute match (36000 frames) at that rate\n",
                fps > 0 ? 36000.0 / fps : 0.0);

    // A real seek: the first match played back from its start, headless and undrawn, every
    // state hash checked, as a seek (--replay-from, or Left in a window) plays it.
    std::string why;
    std::optional<engine::replay::Replay> replay = engine::replay::Parse(firstMatch, "bench", why);
    if (!replay) {
        std::printf("  seek:             the first match does not read back (%s)\n", why.c_str());
        return 1;
    }
    const std::uint32_t matchFrames = replay->header.frames;
    double seekSeconds = 0, lobbySeconds = 0;
    std::uint32_t played = 0;
    bool matched = false;
    {
        // As a replay run: no ad is shown; the recorded pauses are played instead.
        services.fillRate.fill(0.0f);
        sdk::ResetServices(services);
        auto playStore = engine::MakeMemorySettingsStore();
        game::replay::PrepareStore(replay->header, *playStore);
        engine::Prefs::SetStore(playStore.get());
        engine::Random::Seed(replay->header.seed);
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::World world;
        physics::ScenePhysics physics(world);
        platform::HeadlessLoop loop(world);
        game::SetUpGame(world);
        game::scripting::Autoplay autoplay(world, {.mode = static_cast<game::GameplayMode>(replay->header.mode)});
        game::replay::ReplayPlayer player(world, std::move(*replay));
        engine::DrawList scratch;
        player.runLobbyFrame = [&world, &scratch](double seconds) {
            engine::Input::BeginFrame();
            platform::StepWorldFrame(world, seconds, scratch, {});
        };
        using Status = game::replay::ReplayPlayer::Status;
        const auto t0 = std::chrono::steady_clock::now();
        auto tPlay = t0;
        bool playing = false;
        for (int guard = 0; guard < 1'000'000; ++guard) {
            double dt = platform::kFixedFrameSeconds;
            const Status status = player.BeforeFrame(dt);
            if (status == Status::Done || status == Status::Failed) break;
            if (status == Status::Playing && !playing) {
                playing = true;
                tPlay = std::chrono::steady_clock::now();
            }
            autoplay.BeforeFrame();
            player.BeforeStep();
            engine::Input::BeginFrame();
            platform::StepWorldFrame(world, dt, scratch, {});
        }
        const auto t1 = std::chrono::steady_clock::now();
        lobbySeconds = std::chrono::duration<double>(tPlay - t0).count();
        seekSeconds = std::chrono::duration<double>(t1 - tPlay).count();
        played = player.Frame();
        matched = player.status() == Status::Done;
    }
    engine::Prefs::SetStore(nullptr);
    const double perFrame = played > 0 ? seekSeconds / played : 0;
    std::printf(
        "  seek:             the first match (%u frames) played back undrawn in %.3f s (%s), %.1f us a "
        "frame, after %.3f s of start-up and lobby\n",
        matchFrames, seekSeconds, matched ? "every hash matched" : "it parted from the recording", 1e6 * perFrame,
        lobbySeconds);
    std::printf("  seek, 10 minutes: %.2f s to the end of a 10-minute match (36000 frames at that rate) + start-up\n",
                36000.0 * perFrame);

    // A windowed match: measured steps of whole nanoseconds jittering around 1/60 s, and a stick
    // that moves every frame (a finger never quite still), as a worst case for the coding.
    engine::replay::FrameEncoder window(4u << 20);
    std::uint64_t x = 88172645463325252ull;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    engine::replay::FrameInput f;
    for (int i = 0; i < 36000; ++i) {
        f.dt = static_cast<double>(16'666'667 + static_cast<std::int64_t>(next() % 2'000'000) - 1'000'000) * 1e-9;
        f.x = std::clamp(f.x + static_cast<float>(static_cast<int>(next() % 201) - 100) * 1e-3f, -1.0f, 1.0f);
        f.y = std::clamp(f.y + static_cast<float>(static_cast<int>(next() % 201) - 100) * 1e-3f, -1.0f, 1.0f);
        f.boost = (i / 120) % 5 == 0;
        window.Add(f);
    }
    std::printf(
        "  windowed worst:   %.1f KB per minute (measured steps, a stick moving every frame; "
        "a 10-minute match %.0f KB)\n",
        static_cast<double>(window.Bytes().size()) / 1024.0 / 10.0, static_cast<double>(window.Bytes().size()) / 1024.0);
    return 0;
}
