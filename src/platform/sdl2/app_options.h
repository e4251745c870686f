#pragma once
// How the game was asked to run: the command line, parsed into AppOptions for platform::App.
// It lives here rather than in src/app so that tests can check it.
//
//   wriggle [--headless | --screenshot FILE] [--frames N] [--size WxH] [--fullscreen]
//           [--seed N] [--font FILE] [--data-dir DIR] [--script FILE] [--report FILE] [--help]
//           [--version] [--autoplay] [--mode MODE] [--level N] [--replay FILE] [--replay-speed X]
//           [--virtual-pad] [--sdk-config FILE] [--sdk KEY=VALUE]... [--analytics]
//
// The three services flags belong to the phone services (src/sdk): the app takes them off the
// command line before ParseCommandLine, which does not know them.

#include <cstdint>
#include <filesystem>

#include "engine/calendar.h"
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AppMode {
    Window,      // a real window, real measured frame time, sound
    Headless,    // no window and no SDL video: fixed 1/60 s frames as fast as possible
    Screenshot,  // SDL's offscreen video driver: renders normally, writes a PNG, quits
};

// The sides --size accepts. A window is also held to the display it opens on.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;

struct AppOptions {
    AppMode mode = AppMode::Window;
    std::optional<std::uint64_t> frames;  // unset: unlimited in a window, 60 otherwise
    std::filesystem::path screenshot;     // the PNG written in Screenshot mode
    std::filesystem::path dataDir;
    std::optional<std::uint64_t> seed;
    std::optional<engine::LocalSeconds> now;  // the calendar stands at this local time (else the system's)
    std::filesystem::path font;
    std::filesystem::path script;  // a scripted run's steps (the game reads it)
    std::filesystem::path report;  // where the JSON summary goes at the end of the run
    bool autoplay = false;         // the player's worm plays by itself, match after match
    std::string gameMode;          // the mode autoplay picks, by name (the game reads it)
    std::optional<int> level;      // play this normal level (1..10) instead of the stored one
    std::filesystem::path replay;  // play this recorded match again instead of a game
    double replaySpeed = 1.0;      // how fast a replay plays in a window (0.25 to 8)
    double replayFrom = 0;         // seconds into the match a replay is shown from
    bool watch = false;            // a replay shows the last ten seconds before the player's death
    int width = 540;               // initial window size in points
    int height = 960;
    bool fullscreen = false;
    // A window's script plays its pad steps on a controller attached inside SDL (virtual_pad.h),
    // so they come through SDL's events like a real controller's, not straight into the game.
    bool virtualPad = false;
    // Not on the command line: the fonts installed with the game, used when the system has none.
    std::filesystem::path gameFontFolder;
    // Not on the command line: tests switch these.
    bool vsync = true;
    bool audio = true;          // open a sound device in Window mode
    bool hiddenWindow = false;  // create the window without showing it

    // Frames to run; 0 means until the window closes.
    std::uint64_t FrameLimit() const;
};

struct CommandLine {
    AppOptions options;
    bool help = false;
    bool version = false;
    std::string error;  // empty when the command line made sense
    bool ok() const { return error.empty(); }
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);
CommandLine ParseCommandLine(int argc, char** argv);
std::string CommandLineHelp();

}  // namespace platform
