// Wriggle Arena's entry point: reads the command line, opens the player's settings, seeds the
// game's random numbers, starts the game's start scene with the trigger physics and runs the
// world in a window, headless or for a screenshot, optionally playing a script and writing a
// report at the end. The phone services (ads, analytics, remote values) take their own flags
// off the command line first.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/install_layout.h"
#include "app/replay_store.h"
#include "app/run_overlay_store.h"
#include "engine/calendar.h"
#include "engine/display_settings.h"
#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/replay/replay_format.h"
#include "engine/render/render_world.h"
#include "engine/settings_store.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/pause_controller.h"
#include "game/data/asset_path.h"
#include "game/data/data_level.h"
#include "game/data/types.h"
#include "game/data/helper.h"
#include "game/replay/match_recorder.h"
#include "game/replay/replay_mark.h"
#include "game/replay/replay_player.h"
#include "game/replay/watch_view.h"
#include "game/scenes/game_setup.h"
#include "game/scripting/autoplay.h"
#include "game/scripting/run_report.h"
#include "game/scripting/script.h"
#include "game/scripting/script_runner.h"
#include "game/ui/results/ui_lose.h"
#include "game/worm/vibration.h"
#include "physics/scene_physics.h"
#include "platform/files/child_process.h"
#include "platform/files/data_folder.h"
#include "platform/files/folder_lock.h"
#include "platform/files/read_file.h"
#include "platform/null/headless_loop.h"
#include "platform/sdl2/app.h"
#include "platform/sdl2/app_options.h"
#include "platform/sqlite/sqlite_settings_store.h"
#include "sdk/analytics_sdk.h"
#include "sdk/services_config.h"

namespace {

// A setting that points all text at another font file (the command line wins over it).
constexpr const char* kFontSettingKey = "font_file";
// A script without --frames may run this long (ten minutes of frames) before the run is cut.
constexpr std::uint64_t kScriptFrameCap = 60ull * 60 * 10;
// The exit code of a scripted run whose wait gave up at its time-out.
constexpr int kWaitTimedOutExitCode = 3;
// The exit code of a game that found another one using its data folder.
constexpr int kFolderInUseExitCode = 4;

// The frame within which the player's worm first died in a replay, if it did.
std::optional<std::uint32_t> DeathFrame(const engine::replay::Replay& replay) {
    for (const engine::replay::Event& e : replay.events)
        if (e.kind == engine::replay::Event::Kind::Death) return e.frame;
    return std::nullopt;
}

// The recorded frame at which `seconds` of the match's (unscaled) time have passed, and back.
std::uint32_t FrameAtSeconds(const engine::replay::Replay& replay, double seconds) {
    double t = 0;
    std::uint32_t frame = 0;
    while (frame < replay.frames.size() && t + 1e-9 < seconds) t += replay.frames[frame++].dt;
    return frame;
}
double SecondsAtFrame(const engine::replay::Replay& replay, std::uint32_t frame) {
    double t = 0;
    for (std::uint32_t i = 0; i < frame && i < replay.frames.size(); ++i) t += replay.frames[i].dt;
    return t;
}

// Watch: ten seconds before the death, slowed to a quarter from 0.75 s before it to 0.5 s after,
// ending 1.5 s after it.
constexpr std::uint32_t kWatchBefore = 600, kWatchSlowBefore = 45, kWatchSlowAfter = 30, kWatchAfter = 90;

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Takes every "--analytics" out of `args`; whether there was one.
bool TakeAnalyticsFlag(std::vector<std::string>& args) { return std::erase(args, std::string("--analytics")) > 0; }

// Whether a --sdk pair sets auto_finish itself (then a headless run keeps that choice).
bool SetsAutoFinish(const std::vector<std::string>& args) {
    constexpr std::string_view kKey = "auto_finish=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (arg == "--sdk" && i + 1 < args.size() && std::string_view(args[i + 1]).starts_with(kKey)) return true;
        if (arg.starts_with("--sdk=") && arg.substr(6).starts_with(kKey)) return true;
    }
    return false;
}

// A data folder of the run's own, removed at its end (headless runs and screenshots given none).
class RunDataFolder {
public:
    RunDataFolder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::filesystem::path folder = base / ("wriggle-run-" + std::to_string(FreshSeed()));
        if (!std::filesystem::create_directories(folder, ec) || ec) return;
        folder_ = folder;
        platform::SetDataFolderOverride(folder_, "this run's own folder, removed at its end");
    }
    ~RunDataFolder() {
        if (folder_.empty()) return;
        platform::SetDataFolderOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;

private:
    std::filesystem::path folder_;
};

// Error lines go to stderr as before and also to the crash reporter's log.
void ForwardErrorsToCrashReporter() {
    engine::Log::Sink previous = engine::Log::SetSink({});
    engine::Log::SetSink([previous](engine::LogLevel level, std::string_view message) {
        previous(level, message);
        if (level != engine::LogLevel::Error) return;
        // The reporter may log itself (no data folder); that line must not come back here.
        static thread_local bool reporting = false;
        if (reporting) return;
        reporting = true;
        sdk::CrashReporter::RecordError(message);
        reporting = false;
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const bool printAnalytics = TakeAnalyticsFlag(args);
    const bool autoFinishGiven = SetsAutoFinish(args);
    sdk::ServicesConfig services;
    if (std::string servicesError; !sdk::ConsumeServicesArgs(args, services, servicesError)) {
        std::fprintf(stderr, "wriggle: %s\n\n%s", servicesError.c_str(), platform::CommandLineHelp().c_str());
        return 2;
    }
    const std::vector<std::string_view> argViews(args.begin(), args.end());
    platform::CommandLine commandLine = platform::ParseCommandLine(argViews);
    if (!commandLine.ok()) {
        std::fprintf(stderr, "wriggle: %s\n\n%s", commandLine.error.c_str(), platform::CommandLineHelp().c_str());
        return 2;
    }
    // The mode autoplay plays; unset, it plays Endless.
    std::optional<game::GameplayMode> autoplayMode;
    if (const std::string& name = commandLine.options.gameMode; !name.empty()) {
        autoplayMode = game::ParseGameplayMode(name);
        if (!autoplayMode) {
            std::fprintf(stderr, "wriggle: --mode wants Endless, Time, Treasure or Coop, not \"%s\"\n\n%s",
                         name.c_str(), platform::CommandLineHelp().c_str());
            return 2;
        }
    }
    if (commandLine.help) {
        std::fputs(platform::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("wriggle (Wriggle Arena) %s\n", WRIGGLE_VERSION);
        return 0;
    }
    platform::AppOptions options = commandLine.options;
    // An installed game reads the data tables and fonts installed beside it.
    if (std::optional<std::filesystem::path> installed = app::InstalledDataFolder(app::RunningExecutable())) {
        game::SetInstalledAssetRoot(*installed);
        options.gameFontFolder = *installed / "fonts";
    }
    engine::Log::Info("data tables from " + game::AssetRoot().string());
    // Nobody is there to close an ad in a headless or screenshot run.
    if (options.mode != platform::AppMode::Window && !autoFinishGiven) services.autoFinish = true;

    // --- replays: a recorded match is read and checked before anything else starts ---
    const std::string buildId = WRIGGLE_VERSION;
    std::optional<engine::replay::Replay> replay;
    if (!options.replay.empty()) {
        std::string why;
        std::optional<std::string> bytes =
            platform::ReadBoundedFile(options.replay, engine::replay::kMaxReplayBytes, why);
        if (bytes) replay = engine::replay::Parse(*bytes, buildId, why);
        if (!replay) {
            engine::Log::Error("wriggle: replay '" + options.replay.string() + "' refused: " + why);
            return 2;
        }
        if (options.watch && !DeathFrame(*replay)) {
            engine::Log::Error("wriggle: replay '" + options.replay.string() + "' has no death to watch");
            return 2;
        }
        options.level.reset();
        options.autoplay = replay->header.piloted;
        // The recorded mode, for autoplay to start it again (a piloted match) and for the report.
        autoplayMode = game::ParseGameplayMode(game::ToString(static_cast<game::GameplayMode>(replay->header.mode)));
        if (!autoplayMode) {
            engine::Log::Error("wriggle: replay '" + options.replay.string() +
                               "' refused: it names no mode this game plays (" + std::to_string(replay->header.mode) +
                               ")");
            return 2;
        }
        options.gameMode = std::string(game::ToString(*autoplayMode));
        options.seed = replay->header.seed;
        // The lobby comes up within a few seconds; the run ends with the recorded match.
        if (!options.frames) options.frames = std::uint64_t{replay->header.frames} + 60 * 60;
        if (options.mode == platform::AppMode::Window) options.vsync = false;  // paced by the replay's speed
        // No ad is shown while a replay plays: what the ads did to the match (its pauses, the
        // rewards they granted) is in the replay and played from there.
        services.fillRate.fill(0.0f);
        services.overlays = false;  // nor the banner strip
        // The calendar stands where it stood as the match began.
        options.now = engine::LocalSeconds(std::chrono::seconds(replay->header.calendarSeconds));
    }
    // --- end replays ---
    sdk::Configure(services);

    std::optional<game::scripting::Script> script;
    if (!options.script.empty()) {
        script = game::scripting::LoadScript(options.script);
        if (!script) return 2;
        // The script decides when the run ends, unless a frame count was given.
        if (!options.frames) options.frames = kScriptFrameCap;
    }

    // A windowed game keeps the player's progress in the data folder. Headless runs and
    // screenshots start from defaults in memory unless given a folder, so they never touch a
    // player's files and always come out the same.
    if (!options.dataDir.empty()) platform::SetDataFolderOverride(options.dataDir, "--data-dir");
    if (printAnalytics) {
        sdk::PrintAnalyticsLog(std::cout);
        return 0;
    }
    // The phone services keep files too (event log, remote values' cache, device id). A headless
    // run or a screenshot given no folder keeps them in a folder of its own, removed at the end:
    // the player's folder stays untouched and a fetch cached by an earlier run cannot change
    // this one.
    std::optional<RunDataFolder> runFolder;
    const char* dataDirVariable = std::getenv("WRIGGLE_DATA_DIR");
    if ((options.mode != platform::AppMode::Window && options.dataDir.empty() &&
         (!dataDirVariable || !*dataDirVariable)) ||
        replay)  // a replay keeps nothing of what it plays
        runFolder.emplace();
    ForwardErrorsToCrashReporter();
    // One game per data folder: a second one would overwrite the first one's progress with its
    // own, and the other way round. The lock goes with the process, however it ends.
    std::optional<platform::FolderLock> folderLock;
    if (!runFolder) {
        if (std::optional<std::filesystem::path> folder = platform::DataFolder()) {
            std::string why;
            platform::FolderLock::Failure failure = platform::FolderLock::Failure::None;
            folderLock = platform::FolderLock::Acquire(*folder, why, &failure);
            if (failure == platform::FolderLock::Failure::HeldByAnother) {
                engine::Log::Error("wriggle: " + why + "; one game at a time may use a data folder, so this one stops");
                return kFolderInUseExitCode;
            }
            if (!folderLock) engine::Log::Warning("wriggle: " + why + "; going on without the lock");
        }
    }
    std::unique_ptr<engine::SettingsStore> memoryStore;
    platform::SettingsOpenResult opened;
    if (!replay && (options.mode == platform::AppMode::Window || !options.dataDir.empty())) {
        opened = platform::SqliteSettingsStore::OpenInDataFolder();
        engine::Prefs::SetStore(opened.store.get());
        engine::Log::Info(std::string("settings: ") + platform::ToString(opened.status));
    } else {
        memoryStore = engine::MakeMemorySettingsStore();
        if (replay) game::replay::PrepareStore(replay->header, *memoryStore);
        engine::Prefs::SetStore(memoryStore.get());
    }
    if (options.font.empty()) options.font = engine::Prefs::GetString(kFontSettingKey);
    // The player's controls and display settings (the settings panel changes them as it goes).
    engine::Controls::Load(engine::Prefs::Store());
    const engine::DisplaySettings display = engine::DisplaySettings::Load(engine::Prefs::Store());
    engine::ui::CanvasScaler::SetScale(display.UiScale());

    const std::uint64_t seed = options.seed ? *options.seed : FreshSeed();
    engine::Random::Seed(seed);
    if (options.now) {
        engine::Calendar::Set(*options.now);
        engine::Log::Info("the calendar stands at " + engine::Calendar::Format(*options.now));
    }
    engine::Log::Info("random seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");

    int exitCode = 0;
    // Outlives the world, whose objects may still write settings as they go.
    std::unique_ptr<app::RunOverlayStore> levelOverlay;
    {
        engine::World world;
        physics::ScenePhysics physics(world);
        platform::App app(world, options);
        app.SetFrameRateCap(display.frameRateCap);
        app.buildFrame = engine::RenderFrame;
        engine::ui::EventSystem::Reset();
        // The start scene needs the window's size and the text backend, so the app starts first.
        if (!app.Start()) {
            engine::Prefs::SetStore(nullptr);
            return app.exitCode();
        }
        if (options.level) {
            // The level record of this run: the stored one (and the highest level reached) stay
            // as they are, whatever the run plays or wins.
            levelOverlay = std::make_unique<app::RunOverlayStore>(
                engine::Prefs::Store(), std::vector<std::string>{std::string(game::Helper::DataLevel),
                                                                 std::string(game::Helper::DataMaxLevelReached)});
            engine::Prefs::SetStore(levelOverlay.get());
            game::DataLevel record;
            record.level = *options.level;
            record.levelType = game::LevelType::NormalLevel;
            record.displayLevel = *options.level;
            engine::Prefs::SetString(std::string(game::Helper::DataLevel), record.ToJson());
        }
        game::SetUpGame(world);
        // The worm's buzzes reach a connected game controller's rumble (the match asks only while
        // the player's vibration setting is on).
        game::Vibration::SetHandler([&app](int milliseconds) {
            if (app.HasController()) app.Rumble(milliseconds);
        });

        std::unique_ptr<game::scripting::Autoplay> autoplay;
        if (options.autoplay) {
            game::scripting::Autoplay::Options autoplayOptions;
            if (autoplayMode) autoplayOptions.mode = *autoplayMode;
            autoplay = std::make_unique<game::scripting::Autoplay>(world, autoplayOptions);
        }
        // --- replays: every match is recorded; a replay is played and checked frame by frame ---
        std::unique_ptr<game::replay::ReplayPlayer> player;
        // Stores the recorded matches off the frame; made before the recorder, gone after it.
        std::unique_ptr<app::ReplayWriter> replayWriter;
        std::unique_ptr<game::replay::MatchRecorder> recorder;
        // The last match recorded (its file is the writer's, once written), and the run playing
        // its death again.
        struct LastMatch {
            bool playerDied = false;
        } lastMatch;
        std::optional<platform::ChildProcess> watchChild;
        const std::optional<std::filesystem::path> dataFolder = platform::DataFolder();
        if (replay) {
            player = std::make_unique<game::replay::ReplayPlayer>(world, std::move(*replay));
            player->runLobbyFrame = [&world, scratch = engine::DrawList{}](double seconds) mutable {
                engine::Input::BeginFrame();
                platform::StepWorldFrame(world, seconds, scratch, {});
            };
        } else if (dataFolder) {
            recorder = std::make_unique<game::replay::MatchRecorder>(
                world,
                game::replay::MatchRecorder::Options{.buildId = buildId, .seed = seed, .piloted = options.autoplay});
            replayWriter = std::make_unique<app::ReplayWriter>(*dataFolder / "replays", buildId);
            recorder->onMatchRecorded = [&replayWriter, &lastMatch](game::replay::MatchRecording& r) {
                replayWriter->Submit(r);
                lastMatch = {.playerDied = r.playerDied};
            };
            // The lose screen's Watch: the game plays the replay of the match just lost in a run
            // of its own (a window of its own, or headless), which keeps nothing, shows no ad and
            // hands out nothing; this run waits, paused, and is back on the lose screen after.
            game::UiLose::watchOffer.available = [&recorder, &lastMatch, &watchChild] {
                if (watchChild) return false;
                return recorder->Recording() ? recorder->PlayerDied() : lastMatch.playerDied;
            };
            game::UiLose::watchOffer.watch = [&] {
                if (recorder->Recording()) recorder->Finish();  // the lose screen came up this frame
                if (!lastMatch.playerDied || watchChild) return;
                // The match just handed over is on disk once its write is done.
                replayWriter->Wait();
                const std::optional<std::filesystem::path> file = replayWriter->LastFile();
                if (!file) return;  // its write failed, with a line saying so
                std::vector<std::string> watchArgs{"--replay", file->string(), "--watch"};
                if (options.mode == platform::AppMode::Window) {
                    watchArgs.insert(watchArgs.end(),
                                     {"--size", std::to_string(options.width) + "x" + std::to_string(options.height)});
                } else {
                    watchArgs.push_back("--headless");
                }
                if (!options.font.empty()) watchArgs.insert(watchArgs.end(), {"--font", options.font.string()});
                std::string why;
                watchChild = platform::ChildProcess::Start(app::RunningExecutable(), watchArgs, why);
                if (!watchChild) {
                    engine::Log::Error("watch: " + why);
                    return;
                }
                engine::Log::Info("watch: playing the death again from " + file->filename().string());
                if (game::PauseController* pause = game::PauseController::Instance())
                    pause->Set(game::PauseReason::Menu, true);
                // Headless, the run waits for it here; a window keeps drawing and asks each frame.
                if (options.mode != platform::AppMode::Window) watchChild->Wait();
            };
        }
        auto endWatch = [&watchChild] {
            if (!watchChild || watchChild->Running()) return;
            engine::Log::Info("watch: done (exit code " + std::to_string(watchChild->ExitCode()) +
                              "); back to the lose screen");
            watchChild.reset();
            if (game::PauseController* pause = game::PauseController::Instance())
                pause->Set(game::PauseReason::Menu, false);
        };
        double replayBehind = 0;  // wall seconds a slowed or sped-up window replay is behind its pace
        game::replay::ReplayMark* mark = player && app.renderer() ? game::replay::CreateReplayMark(world) : nullptr;
        engine::DrawList seekFrame;
        // Watch: where the death is, whether the run has reached its last ten seconds yet.
        const std::uint32_t death = player && options.watch ? DeathFrame(player->replay()).value_or(0) : 0;
        bool watchReached = false;
        bool fromReached = false;  // --replay-from has been sought
        game::replay::WatchView watchView;
        if (options.watch && player) {
            app.buildFrame = [&watchView](engine::World& w, engine::DrawList& list) {
                watchView.Stage();
                engine::RenderFrame(w, list);
                watchView.Unstage();
            };
        }
        // False while a window replay is paused: the frame then only reads the keys and draws.
        auto replayFrame = [&](platform::App& a) {
            endWatch();
            if (recorder) recorder->BeforeFrame(a.frameSeconds());
            if (!player) return true;
            using Status = game::replay::ReplayPlayer::Status;
            using engine::Input;
            using engine::Key;
            const bool window = options.mode == platform::AppMode::Window;
            if (mark) mark->Show(options.replaySpeed, a.holdWorld);
            if (window && player->status() == Status::Playing) {
                // Space pauses, Up and Down double and halve the speed, Right skips ten seconds and
                // Left goes ten seconds back: the game starts again and plays the match from its
                // start up to there, undrawn.
                if (Input::GetKeyDown(Key::Left)) {
                    const double back = std::max(0.0, SecondsAtFrame(player->replay(), player->Frame()) - 10.0);
                    std::vector<std::string> again{
                        "--replay",       options.replay.string(),
                        "--replay-from",  std::to_string(back),
                        "--replay-speed", std::to_string(options.replaySpeed),
                        "--size",         std::to_string(options.width) + "x" + std::to_string(options.height)};
                    if (!options.font.empty()) again.insert(again.end(), {"--font", options.font.string()});
                    engine::Log::Info("replay: back to " + std::to_string(back) + " s, played again from the start");
                    std::string why;
                    platform::ReplaceProcess(app::RunningExecutable(), again, why);
                    engine::Log::Error("replay: " + why);
                }
                if (Input::GetKeyDown(Key::Space)) a.holdWorld = !a.holdWorld;
                if (Input::GetKeyDown(Key::Up)) options.replaySpeed = std::min(8.0, options.replaySpeed * 2);
                if (Input::GetKeyDown(Key::Down)) options.replaySpeed = std::max(0.25, options.replaySpeed / 2);
                if (a.holdWorld) return false;
            }
            // Recorded frames run headless within this frame, undrawn: Right skips ten seconds,
            // and a speed above 1 runs that many frames for each one drawn.
            double ranAhead = 0;
            const int speedFrames = options.replaySpeed > 1 ? static_cast<int>(std::lround(options.replaySpeed)) - 1 : 0;
            int ahead = !window ? 0 : (Input::GetKeyDown(Key::Right) ? 600 : 0) + speedFrames;
            if (options.replayFrom > 0 && player->status() == Status::Playing && !fromReached) {
                // A seek: straight to the asked time, undrawn.
                fromReached = true;
                const std::uint32_t to = FrameAtSeconds(player->replay(), options.replayFrom);
                ahead = std::max<int>(ahead, static_cast<int>(to) - static_cast<int>(player->Frame()));
                engine::Log::Info("replay: from " + std::to_string(options.replayFrom) + " s (frame " +
                                  std::to_string(to) + ")");
            }
            if (options.watch && player->status() == Status::Playing && !watchReached) {
                // Straight to ten seconds before the death, undrawn.
                watchReached = true;
                const std::uint32_t from = death > kWatchBefore ? death - kWatchBefore : 0;
                ahead = std::max<int>(ahead, static_cast<int>(from) - static_cast<int>(player->Frame()));
            }
            for (int i = 0; i < ahead && player->status() == Status::Playing; ++i) {
                double step = 0;
                if (player->BeforeFrame(step) != Status::Playing) break;
                if (autoplay) autoplay->BeforeFrame();
                player->BeforeStep();
                Input::BeginFrame();
                platform::StepWorldFrame(world, step, seekFrame, {});
                if (i < speedFrames) ranAhead += step;
            }
            if (options.watch && player->status() == Status::Playing) {
                const std::uint32_t f = player->Frame();
                if (f > death + kWatchAfter) {
                    a.Quit();
                    return true;
                }
                options.replaySpeed = (f + kWatchSlowBefore >= death && f <= death + kWatchSlowAfter) ? 0.25 : 1.0;
                if (mark) mark->Show(options.replaySpeed, false);
            }
            const double measured = a.frameSeconds();
            double dt = measured;
            const Status status = player->BeforeFrame(dt);
            if (options.watch) watchView.Follow();
            if (status == Status::Done || status == Status::Failed) {
                a.Quit();
                return true;
            }
            a.SetFrameSeconds(dt);
            if (!window || status != Status::Playing) return true;
            // Each recorded step takes step / speed of wall time: the window waits out the rest.
            replayBehind += (dt + ranAhead) / options.replaySpeed - measured;
            if (replayBehind > 0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(replayBehind));
                replayBehind = 0;
            }
            return true;
        };
        // --- end replays ---
        std::unique_ptr<game::scripting::ScriptRunner> runner;
        if (script) {
            runner = std::make_unique<game::scripting::ScriptRunner>(world, std::move(*script));
            // --virtual-pad: the pad steps press SDL's virtual controller, not engine::Input.
            runner->padSink = app.virtualPad();
            if (app.renderer()) {
                // Draw the frame just shown once more and read it back before it is presented.
                runner->onScreenshot = [&app](const std::filesystem::path& file) {
                    platform::Renderer* renderer = app.renderer();
                    renderer->BeginFrame();
                    renderer->Draw(app.drawList());
                    const bool written = renderer->SaveScreenshot(file);
                    if (written) engine::Log::Info("script: screenshot written to " + file.string());
                    return written;
                };
            }
        }
        // A match's end is where a player has the most to lose: the store backs itself up then
        // (the frame after END_GAME is entered, once the level record has moved on).
        platform::SqliteSettingsStore* diskStore = opened.store && !opened.store->IsMemoryOnly() ? opened.store.get()
                                                                                                 : nullptr;
        game::GameState lastState = game::GameState::LOBBY;
        int storedCap = engine::FramesPerSecond(display.frameRateCap);
        app.beforeFrame = [&runner, &autoplay, diskStore, &lastState, &replayFrame, &recorder, &player,
                           &storedCap](platform::App& a) {
            if (!replayFrame(a)) return;
            // The settings panel stores the cap; the window follows it from the next frame on
            // (a damaged value is read, and logged, once).
            if (const int cap = engine::Prefs::GetInt(engine::kFrameRateCapKey, storedCap); cap != storedCap) {
                storedCap = cap;
                a.SetFrameRateCap(engine::DisplaySettings::Load(engine::Prefs::Store()).frameRateCap);
            }
            if (const game::GameManager* gm = game::GameManager::Instance()) {
                const game::GameState state = gm->GameStateController().CurrentGameState();
                if (state == game::GameState::END_GAME && lastState != game::GameState::END_GAME && diskStore &&
                    diskStore->Backup())
                    engine::Log::Info("settings: backed up at the match's end");
                lastState = state;
            }
            if (autoplay) autoplay->BeforeFrame();
            if (runner) {
                runner->BeforeFrame();
                if (runner->Done()) {
                    a.Quit();  // the frame's step does not run
                    return;
                }
            }
            if (recorder) recorder->BeforeStep();
            if (player) player->BeforeStep();
        };
        const auto runStart = std::chrono::steady_clock::now();
        exitCode = app.Run();
        game::Vibration::SetHandler({});
        const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        engine::Log::Info("ran " + std::to_string(app.framesRun()) + " frames");
        if (recorder) recorder->Finish();
        // No replay is lost on quitting: the last match's write ends before the run does.
        if (replayWriter) replayWriter->Wait();
        game::UiLose::watchOffer = {};
        if (watchChild) watchChild->Wait();
        nlohmann::json replayReport;
        if (player) {
            using Status = game::replay::ReplayPlayer::Status;
            const game::replay::ReplayPlayer& p = *player;
            // Watch ends by itself once the death has been shown.
            // (or with the recording, which stops as the result screen comes up).
            const bool watched =
                options.watch && p.Frame() > death &&
                ((p.status() == Status::Playing && p.Frame() > death + kWatchAfter) || p.status() == Status::Done);
            const bool done = p.status() == Status::Done || watched;
            if (watched) engine::Log::Info("replay: watched the death at frame " + std::to_string(death));
            if (!done && p.status() != Status::Failed) {
                engine::Log::Error("replay: the run ended at frame " + std::to_string(p.Frame()) + " of " +
                                   std::to_string(p.replay().header.frames) + ", before the match did");
            }
            if (done && !watched)
                engine::Log::Info("replay: played all " + std::to_string(p.Frame()) +
                                  " frames; every state hash matched");
            replayReport = {{"status", watched ? "watched"
                                       : done  ? "played"
                                               : (p.status() == Status::Failed ? "failed" : "unfinished")},
                            {"frames", p.replay().header.frames},
                            {"framesPlayed", p.Frame()},
                            {"score", p.replay().header.score},
                            {"result", p.replay().header.result},
                            {"finalHash", p.replay().header.finalHash},
                            {"failure", p.failure()}};
            if (!done && exitCode == 0) exitCode = 1;
        }
        if (autoplay) std::puts(autoplay->SummaryLine(app.framesRun(), runSeconds).c_str());
        if (runner && runner->TimedOutWaits() > 0 && exitCode == 0) exitCode = kWaitTimedOutExitCode;
        if (!options.report.empty()) {
            nlohmann::json report = game::scripting::BuildRunReport(world, runner.get(), app.framesRun());
            if (autoplay) report["autoplay"] = game::scripting::ToJson(autoplay->Figures());
            if (player) report["replay"] = replayReport;
            if (!game::scripting::WriteRunReport(report, options.report) && exitCode == 0) exitCode = 1;
        }
    }
    engine::Prefs::SetStore(nullptr);
    return exitCode;
}
