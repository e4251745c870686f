// Wriggle Arena's entry point: reads the command line, opens the player's settings, seeds the
// game's random numbers, starts the game's start scene with the trigger physics and runs the
// world in a window, headless or for a screenshot, optionally playing a script and writing a
// report at the end. The phone services (ads, analytics, remote values) take their own flags
// off the command line first.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/install_layout.h"
#include "app/run_overlay_store.h"
#include "engine/calendar.h"
#include "engine/display_settings.h"
#include "engine/input/controls.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/render_world.h"
#include "engine/settings_store.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/data/asset_path.h"
#include "game/data/data_level.h"
#include "game/data/types.h"
#include "game/data/helper.h"
#include "game/scenes/game_setup.h"
#include "game/scripting/autoplay.h"
#include "game/scripting/run_report.h"
#include "game/scripting/script.h"
#include "game/scripting/script_runner.h"
#include "game/worm/vibration.h"
#include "physics/scene_physics.h"
#include "platform/files/data_folder.h"
#include "platform/files/folder_lock.h"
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
    if (options.mode != platform::AppMode::Window && options.dataDir.empty() && (!dataDirVariable || !*dataDirVariable))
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
    if (options.mode == platform::AppMode::Window || !options.dataDir.empty()) {
        opened = platform::SqliteSettingsStore::OpenInDataFolder();
        engine::Prefs::SetStore(opened.store.get());
        engine::Log::Info(std::string("settings: ") + platform::ToString(opened.status));
    } else {
        memoryStore = engine::MakeMemorySettingsStore();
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
        std::unique_ptr<game::scripting::ScriptRunner> runner;
        if (script) {
            runner = std::make_unique<game::scripting::ScriptRunner>(world, std::move(*script));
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
        app.beforeFrame = [&runner, &autoplay, diskStore, &lastState, &storedCap](platform::App& a) {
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
                if (runner->Done()) a.Quit();
            }
        };
        const auto runStart = std::chrono::steady_clock::now();
        exitCode = app.Run();
        game::Vibration::SetHandler({});
        const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        engine::Log::Info("ran " + std::to_string(app.framesRun()) + " frames");
        if (autoplay) std::puts(autoplay->SummaryLine(app.framesRun(), runSeconds).c_str());
        if (runner && runner->TimedOutWaits() > 0 && exitCode == 0) exitCode = kWaitTimedOutExitCode;
        if (!options.report.empty()) {
            nlohmann::json report = game::scripting::BuildRunReport(world, runner.get(), app.framesRun());
            if (autoplay) report["autoplay"] = game::scripting::ToJson(autoplay->Figures());
            if (!game::scripting::WriteRunReport(report, options.report) && exitCode == 0) exitCode = 1;
        }
    }
    engine::Prefs::SetStore(nullptr);
    return exitCode;
}
