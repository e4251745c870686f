/*
 * Turns the program's arguments into a CommandLine: options filled in over their defaults, or the
 * text of the first error. The argc/argv overload drops the program name and hands over to the
 * list overload, which walks the arguments once and stops at the first one it cannot accept. Rules
 * that involve two options are checked after that walk, so the order in which options are typed
 * does not matter. Nothing is printed and no file is opened here; callers look at ok(), help and
 * version themselves.
 */
#include "platform/sdl2/app_options.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace platform {

// A number given with --frames wins in every mode. Without one, a window gets 0, meaning no limit,
// and the other two modes get 60 frames, which is one second at their fixed 1/60 s step.
std::uint64_t AppOptions::FrameLimit() const {
    if (frames) return *frames;
    return mode == AppMode::Window ? 0 : 60;
}

namespace {

// The normal levels of the build (scenes Level1..Level10).
constexpr std::uint64_t kMaxLevelOption = 10;

// Accepts plain decimal digits and nothing else: from_chars skips no spaces and takes no plus
// sign, nor a minus for an unsigned type. The end pointer must reach the end of the text, so "12a"
// is refused although its first two digits parse, and a number too large for 64 bits comes back as
// an error code, not a wrapped value.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Splits at the first x or X: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2"
// is no number. Both sides are checked before either output is written, so a refused size leaves
// width and height as they were.
bool ParseSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    std::optional<std::uint64_t> w = ParseUnsigned(text.substr(0, x));
    std::optional<std::uint64_t> h = ParseUnsigned(text.substr(x + 1));
    if (!w || !h || *w < kMinWindowSide || *h < kMinWindowSide || *w > kMaxWindowSide || *h > kMaxWindowSide)
        return false;
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
}

}  // namespace

// The options hold their own copies of every text value, so the result may outlive `args`. A
// repeated option overwrites its earlier value: "--seed 1 --seed 2" ends with 2. After an error
// the options read so far stay filled in, so check ok() before using them.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    CommandLine out;
    AppOptions& o = out.options;
    bool headless = false, screenshot = false;
    for (std::size_t i = 0; i < args.size() && out.ok(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        // Kept apart from `value` because "--seed=" has an inline value that is empty; it must be
        // refused as a bad number and not take the next argument instead.
        bool hasInlineValue = false;
        // Only the first equals sign splits, so "--script=a=b.txt" gives the value "a=b.txt".
        // Short options such as -h are left whole.
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Fetches the option's value from behind the equals sign or from the next argument. In the
        // second case it advances the loop's own `i`, so the value is not read again as an option;
        // the next argument is taken whatever it looks like, even with leading dashes. On false
        // the error is already set, and the caller's break leaves the loop.
        auto takeValue = [&]() -> bool {
            if (hasInlineValue) return true;
            if (i + 1 >= args.size()) {
                out.error = std::string(arg) + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Guards the plain switches: "--headless=1" is an error and leaves the switch off.
        auto noValue = [&]() -> bool {
            if (hasInlineValue) out.error = std::string(arg) + " takes no value";
            return !hasInlineValue;
        };

        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so "--help --bogus" yields both the help flag and an
            // error.
            if (noValue()) out.help = true;
        } else if (arg == "--version") {
            if (noValue()) out.version = true;
        } else if (arg == "--headless") {
            if (noValue()) headless = true;
        } else if (arg == "--fullscreen") {
            if (noValue()) o.fullscreen = true;
        } else if (arg == "--frames") {
            if (!takeValue()) break;
            std::optional<std::uint64_t> n = ParseUnsigned(value);
            // Zero is refused because FrameLimit uses 0 to mean unlimited.
            if (!n || *n == 0 || *n > 1'000'000'000'000ull)
                out.error = "--frames wants a whole number of frames above 0, not \"" + std::string(value) + "\"";
            else
                o.frames = n;
        } else if (arg == "--screenshot") {
            if (!takeValue()) break;
            if (value.empty())
                out.error = "--screenshot wants a file name";
            else {
                screenshot = true;
                o.screenshot = std::string(value);
            }
        } else if (arg == "--data-dir") {
            if (!takeValue()) break;
            if (value.empty())
                out.error = "--data-dir wants a folder";
            else
                o.dataDir = std::string(value);
        } else if (arg == "--seed") {
            if (!takeValue()) break;
            std::optional<std::uint64_t> n = ParseUnsigned(value);
            // Zero is a valid seed; the optional keeps it distinct from no seed given.
            if (!n)
                out.error = "--seed wants a whole number, not \"" + std::string(value) + "\"";
            else
                o.seed = n;
        } else if (arg == "--now") {
            if (!takeValue()) break;
            std::optional<engine::LocalSeconds> t = engine::Calendar::Parse(value);
            if (!t)
                out.error = "--now wants a local time \"YYYY-MM-DD HH:MM:SS\" (or YYYY-MM-DDTHH:MM:SS), not \"" +
                            std::string(value) + "\"";
            else
                o.now = t;
        } else if (arg == "--font") {
            if (!takeValue()) break;
            if (value.empty())
                out.error = "--font wants a font file";
            else
                o.font = std::string(value);
        } else if (arg == "--script" || arg == "--report") {
            if (!takeValue()) break;
            if (value.empty())
                out.error = std::string(arg) + " wants a file name";
            else
                (arg == "--script" ? o.script : o.report) = std::string(value);
        } else if (arg == "--autoplay") {
            if (noValue()) o.autoplay = true;
        } else if (arg == "--virtual-pad") {
            if (noValue()) o.virtualPad = true;
        } else if (arg == "--mode") {
            if (!takeValue()) break;
            // The game knows its modes and reads the name; here it only has to be there.
            if (value.empty())
                out.error = "--mode wants a mode: Endless, Time, Treasure or Coop";
            else
                o.gameMode = std::string(value);
        } else if (arg == "--level") {
            if (!takeValue()) break;
            std::optional<std::uint64_t> n = ParseUnsigned(value);
            if (!n || *n < 1 || *n > kMaxLevelOption)
                out.error = "--level wants a level number from 1 to " + std::to_string(kMaxLevelOption) + ", not \"" +
                            std::string(value) + "\"";
            else
                o.level = static_cast<int>(*n);
        } else if (arg == "--replay") {
            if (!takeValue()) break;
            if (value.empty())
                out.error = "--replay wants a file name";
            else
                o.replay = std::string(value);
        } else if (arg == "--watch") {
            if (noValue()) o.watch = true;
        } else if (arg == "--replay-speed") {
            if (!takeValue()) break;
            // strtod needs a terminated string, which a string_view does not promise, hence the
            // copy.
            const std::string text(value);
            char* end = nullptr;
            const double speed = std::strtod(text.c_str(), &end);
            // The range test is written as a negated "inside" check so that "nan", which strtod
            // accepts, is refused too: every comparison with it is false. The end pointer check
            // refuses trailing text such as "2x".
            if (text.empty() || end != text.c_str() + text.size() || !(speed >= 0.25 && speed <= 8.0))
                out.error = "--replay-speed wants a speed from 0.25 to 8, not \"" + text + "\"";
            else
                o.replaySpeed = speed;
        } else if (arg == "--replay-from") {
            if (!takeValue()) break;
            const std::string text(value);
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // The empty test matters here: for empty text strtod returns 0 with `end` already at
            // the end of the string, and 0 is within this range. The upper bound is 86400 seconds,
            // one day.
            if (text.empty() || end != text.c_str() + text.size() || !(seconds >= 0 && seconds <= 3600 * 24))
                out.error = "--replay-from wants seconds into the match (0 or more), not \"" + text + "\"";
            else
                o.replayFrom = seconds;
        } else if (arg == "--size") {
            if (!takeValue()) break;
            if (!ParseSize(value, o.width, o.height))
                out.error = "--size wants WIDTHxHEIGHT between " + std::to_string(kMinWindowSide) + " and " +
                            std::to_string(kMaxWindowSide) + ", not \"" + std::string(value) + "\"";
        } else {
            // Quotes the argument as typed, including any "=value" that was cut from `arg`; `i`
            // still points at it since no value was fetched.
            out.error = "unknown option \"" + std::string(args[i]) + "\"";
        }
    }
    // Each check from here on runs only while there is no error, so the first message is the one
    // reported.
    if (out.ok() && headless && screenshot) out.error = "--headless and --screenshot cannot be used together";
    if (out.ok() && !o.gameMode.empty() && !o.autoplay) out.error = "--mode only goes with --autoplay";
    if (out.ok() && o.level && !headless && !screenshot)
        out.error = "--level only goes with --headless or --screenshot (it would change a player's progress)";
    if (out.ok() && o.virtualPad && (headless || screenshot))
        out.error = "--virtual-pad needs a window (SDL_VIDEODRIVER=offscreen gives one nobody sees), not " +
                    std::string(headless ? "--headless" : "--screenshot");
    if (out.ok() && o.virtualPad && o.script.empty()) out.error = "--virtual-pad only goes with --script";
    // The mode is set last, from the two local flags, because the checks above need to know which
    // switches were given.
    if (headless) o.mode = AppMode::Headless;
    if (screenshot) o.mode = AppMode::Screenshot;
    return out;
}

// Starts at 1 to skip the program name; with no arguments the list is empty and the defaults come
// back without an error.
CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// The limits in this text are typed by hand, such as 64 to 8192 for a side, 1-10 for levels and
// 0.25 to 8 for replay speed, so changing a constant or range check above means changing it here
// too. It also lists --sdk-config, --sdk and --analytics, which ParseCommandLine itself would
// report as unknown.
std::string CommandLineHelp() {
    return "Usage: wriggle [options]\n"
           "\n"
           "  --headless         run without a window or sound, fixed 1/60 s frames, as fast as possible\n"
           "  --screenshot FILE  render offscreen and write the last frame to FILE (PNG), then quit\n"
           "  --frames N         stop after N frames (default: until the window closes; 60 with\n"
           "                     --headless or --screenshot)\n"
           "  --size WxH         initial window size in points (default 540x960; 64 to 8192 a side, a\n"
           "                     window no larger than the display)\n"
           "  --fullscreen       start in desktop fullscreen (F11 or Alt+Enter toggles)\n"
           "  --seed N           seed the game's random numbers (a seed and the same input replay a match)\n"
           "  --now TIME         the calendar of the daily and hourly rewards stands at TIME\n"
           "                     (\"YYYY-MM-DD HH:MM:SS\"); scripts move it with now / advance\n"
           "  --font FILE        TrueType font for all text (also $WRIGGLE_FONT)\n"
           "  --data-dir DIR     keep settings and caches in DIR (also $WRIGGLE_DATA_DIR)\n"
           "  --script FILE      play the timed steps of FILE (clicks, pointers, keys, waits, game flow);\n"
           "                     without --frames the run ends with the script\n"
           "  --virtual-pad      in a window: the script's pad steps press the buttons and tilt the stick of\n"
           "                     a controller attached inside SDL, so they come as a real controller's do\n"
           "  --report FILE      write a JSON summary (state, screens, statistics, stored keys) at the end\n"
           "  --autoplay         the player's worm is steered by the bots' brain; matches follow each other\n"
           "                     and a one-line summary (score, coins, kills, deaths, speed) is printed\n"
           "  --mode MODE        the mode autoplay plays: Endless (default), Time, Treasure or Coop\n"
           "  --level N          play normal level N (1-10) instead of the stored level\n"
           "  --replay FILE      play a recorded match (from the data folder's replays/) again; with\n"
           "                     --headless and --report it is checked and its result written\n"
           "  --replay-speed X   how fast a replay plays in a window: 0.25 to 8 (default 1)\n"
           "  --replay-from S    with --replay: start S seconds into the match (the frames before are\n"
           "                     played again headless, undrawn); in a window Left goes 10 s back this way\n"
           "  --watch            with --replay: the last ten seconds before the death, slowed at the\n"
           "                     contact, framed between the player's head and the worm it touched\n"
           "  --sdk-config FILE  phone services' settings (ad fill, latency, network, remote values) from a\n"
           "                     JSON file\n"
           "  --sdk KEY=VALUE    one phone services' setting, after the file (repeatable; e.g. fill=0.5,\n"
           "                     no_network=true, remote=FILE.json, auto_finish=false)\n"
           "  --analytics        print the local analytics event log of the data folder and quit\n"
           "  --help             show this text\n"
           "  --version          print the game's version\n"
           "\n"
           "Headless and screenshot runs keep settings in memory unless --data-dir is given; their shown\n"
           "ads close by themselves unless --sdk auto_finish=false.\n";
}

}  // namespace platform
