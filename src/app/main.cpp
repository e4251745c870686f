// Wriggle Arena's entry point: reads the command line, opens the player's settings, seeds the
// game's random numbers and runs the world in a window, headless or for a screenshot.
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/render_world.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/sdl2/app.h"
#include "platform/sdl2/app_options.h"
#include "platform/sqlite/sqlite_settings_store.h"

namespace {

// A setting that points all text at another font file (the command line wins over it).
constexpr const char* kFontSettingKey = "font_file";

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int main(int argc, char** argv) {
    platform::CommandLine commandLine = platform::ParseCommandLine(argc, argv);
    if (!commandLine.ok()) {
        std::fprintf(stderr, "wriggle: %s\n\n%s", commandLine.error.c_str(), platform::CommandLineHelp().c_str());
        return 2;
    }
    if (commandLine.help) {
        std::fputs(platform::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    platform::AppOptions options = commandLine.options;

    // A windowed game keeps the player's progress in the data folder. Headless runs and
    // screenshots start from defaults in memory unless given a folder, so they never touch a
    // player's files and always come out the same.
    if (!options.dataDir.empty()) platform::SetDataFolderOverride(options.dataDir);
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

    const std::uint64_t seed = options.seed ? *options.seed : FreshSeed();
    engine::Random::Seed(seed);
    engine::Log::Info("random seed " + std::to_string(seed) + " (replay with --seed " + std::to_string(seed) + ")");

    int exitCode = 0;
    {
        engine::World world;
        platform::App app(world, options);
        app.buildFrame = engine::RenderFrame;
        // The game's start scene loads here once the content exists; until then the world runs
        // empty and the frame shows the letterboxed view.
        exitCode = app.Run();
        engine::Log::Info("ran " + std::to_string(app.framesRun()) + " frames");
    }
    engine::Prefs::SetStore(nullptr);
    return exitCode;
}
