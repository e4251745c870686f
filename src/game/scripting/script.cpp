/*
 * Turns the text of a test script into a list of typed steps. LoadScript reads the file and hands
 * its text to ParseScript, which cuts it into lines, drops blank and comment lines and passes the
 * words of the others to ParseLine. A line that can't be understood is logged, counted and
 * skipped, so one mistake doesn't discard the steps around it. Nothing is carried out here: the
 * result is only data, with each step keeping its line number. ToString gives the verb back for a
 * step's kind, so a new verb has to be added both there and in ParseLine.
 */
#include "game/scripting/script.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/input/controls.h"
#include "engine/log.h"
#include "platform/files/read_file.h"

namespace game::scripting {

namespace {

// A script is a few hundred lines; anything this large is not one.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// Text from the script as it may go to a terminal: control bytes (an escape sequence could clear
// the screen or retitle the window) are written as \xNN.
std::string Printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // as unsigned they are copied unchanged, which keeps UTF-8 text readable.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            // High half first, then low: the escape byte 0x1b gives 1 and b, written as \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Where a line holds a control byte other than a tab or a carriage return, if it does.
std::optional<std::size_t> ControlByteAt(std::string_view line) {
    // Tab and carriage return are let through because Words treats them as blanks. A newline can't
    // turn up, since the caller has already split the text at newlines.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r') || byte == 0x7f) return i;
    }
    return std::nullopt;
}

// Splits at spaces, tabs and carriage returns, so files with Windows line ends work too. There is
// no quoting: a name or path with a space in it becomes two words. The words are views into the
// line and are valid only as long as the script text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave an empty range here, which must not count as a word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be a number: "1.5x" stops at the x and is refused. from_chars ignores the
// locale, so the decimal sign is always a point, and it takes no leading plus. It does read "inf"
// and "nan", hence the check for finite values.
std::optional<float> Number(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "3.0" is refused because reading stops at the point, and a number too large for an int is
// refused through the error code. Negative numbers pass, so a caller that can't use them has to
// check the sign.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The names are compared exactly as written, so "start" or "lb" is not found.
constexpr std::array<std::pair<std::string_view, engine::PadButton>, 12> kPadButtons = {{
    {"A", engine::PadButton::A},
    {"B", engine::PadButton::B},
    {"X", engine::PadButton::X},
    {"Y", engine::PadButton::Y},
    {"Start", engine::PadButton::Start},
    {"Back", engine::PadButton::Back},
    {"Up", engine::PadButton::DPadUp},
    {"Down", engine::PadButton::DPadDown},
    {"Left", engine::PadButton::DPadLeft},
    {"Right", engine::PadButton::DPadRight},
    {"LB", engine::PadButton::LeftShoulder},
    {"RB", engine::PadButton::RightShoulder},
}};

// Compares with the names game::ToString gives, case included, so a script uses the same spelling
// as the run report.
std::optional<GameState> ParseState(std::string_view w) {
    for (GameState s : {GameState::LOBBY, GameState::REVIVE, GameState::IN_GAME, GameState::END_GAME})
        if (w == game::ToString(s)) return s;
    return std::nullopt;
}

// Only the three decided results can be asked for; any other name, NotDecided included, is
// refused.
std::optional<LevelResult> ParseResult(std::string_view w) {
    for (LevelResult r : {LevelResult::Win, LevelResult::Lose, LevelResult::Timeout})
        if (w == game::ToString(r)) return r;
    return std::nullopt;
}

// Fills `step` from the words of one line; an empty string when it worked, else why not.
std::string ParseLine(const std::vector<std::string_view>& w, Step& step) {
    // The caller must pass at least one word; ParseScript skips lines without words before it gets
    // here.
    const std::string_view verb = w[0];
    const std::size_t args = w.size() - 1;
    // Checks the number of words after the verb and returns an empty string when it lies within
    // lo..hi. "down 5" has one argument where 2 to 3 are wanted and gives "down takes 2 to 3
    // argument(s), got 1".
    auto count = [&](std::size_t lo, std::size_t hi) -> std::string {
        if (args >= lo && args <= hi) return {};
        return std::string(verb) + " takes " +
               (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
               " argument(s), got " + std::to_string(args);
    };
    std::string error;
    if (verb == "click") {
        // Assigns and tests in one go, as each branch below does: the count is checked before w[1]
        // and later words are touched, since reading past the end of the vector would be
        // undefined. On an error the step may be half filled, and the caller must drop it.
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::Click;
        step.path = std::string(w[1]);
    } else if (verb == "down" || verb == "move" || verb == "up") {
        if (!(error = count(2, 3)).empty()) return error;
        step.kind = verb == "down"   ? StepKind::PointerDown
                    : verb == "move" ? StepKind::PointerMove
                                     : StepKind::PointerUp;
        auto x = Number(w[1]), y = Number(w[2]);
        if (!x || !y) return "pointer coordinates must be numbers";
        step.point = {*x, *y};
        // Without a third argument the step keeps the pointer id it was created with.
        if (args == 3) {
            auto id = Whole(w[3]);
            if (!id || *id < 0 || *id > 99) return "a pointer id is a whole number 0..99";
            step.pointer = *id;
        }
    } else if (verb == "paddown" || verb == "padup" || verb == "pad") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = verb == "paddown" ? StepKind::PadDown : verb == "padup" ? StepKind::PadUp : StepKind::PadPress;
        bool found = false;
        for (auto [name, button] : kPadButtons)
            if (w[1] == name) {
                step.button = button;
                found = true;
            }
        if (!found) return "unknown controller button '" + std::string(w[1]) + "'";
    } else if (verb == "stick") {
        if (!(error = count(2, 2)).empty()) return error;
        step.kind = StepKind::Stick;
        auto x = Number(w[1]), y = Number(w[2]);
        // Each axis is checked by itself, so a full diagonal "1 1" is accepted although its length
        // is about 1.41.
        if (!x || !y || std::fabs(*x) > 1 || std::fabs(*y) > 1) return "a stick tilt is two numbers in -1..1";
        step.point = {*x, *y};
    } else if (verb == "keydown" || verb == "keyup" || verb == "press") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = verb == "keydown" ? StepKind::KeyDown : verb == "keyup" ? StepKind::KeyUp : StepKind::KeyPress;
        // Every key a player may bind, by its stored name (engine/input/controls.h).
        std::optional<engine::Key> key = engine::KeyFromName(w[1]);
        if (!key) return "unknown key '" + std::string(w[1]) + "'";
        step.key = *key;
    } else if (verb == "wait") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::Wait;
        auto s = Number(w[1]);
        if (!s || *s < 0) return "wait wants seconds (0 or more)";
        step.seconds = *s;
    } else if (verb == "waitstate" || verb == "waitshown" || verb == "waithidden" || verb == "waitfocus") {
        if (!(error = count(1, 2)).empty()) return error;
        // The default goes in first and a second argument replaces it. Unlike the plain wait, a
        // time-out of 0 is refused.
        step.seconds = kDefaultWaitTimeout;
        if (args == 2) {
            auto s = Number(w[2]);
            if (!s || *s <= 0) return "a time-out is seconds above 0";
            step.seconds = *s;
        }
        if (verb == "waitstate") {
            step.kind = StepKind::WaitState;
            auto state = ParseState(w[1]);
            if (!state) return "unknown game state '" + std::string(w[1]) + "' (LOBBY, IN_GAME, END_GAME, REVIVE)";
            step.state = *state;
        } else {
            step.kind = verb == "waitshown"    ? StepKind::WaitShown
                        : verb == "waithidden" ? StepKind::WaitHidden
                                               : StepKind::WaitFocus;
            step.path = std::string(w[1]);
        }
    } else if (verb == "screenshot") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::Screenshot;
        step.path = std::string(w[1]);
    } else if (verb == "now") {
        if (!(error = count(1, 2)).empty()) return error;
        step.kind = StepKind::Now;
        // Words has split the date from the time at the blank between them, so the two are joined
        // again with a single space before parsing.
        const std::string text = args == 2 ? std::string(w[1]) + " " + std::string(w[2]) : std::string(w[1]);
        auto t = engine::Calendar::Parse(text);
        if (!t) return "now wants a local time YYYY-MM-DD HH:MM:SS";
        step.time = *t;
    } else if (verb == "advance") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::Advance;
        // No range is checked here, so a negative count of seconds is accepted as well.
        auto seconds = Whole(w[1]);
        if (!seconds) return "advance wants whole seconds";
        step.amount = *seconds;
    } else if (verb == "pickkey") {
        if (!(error = count(0, 0)).empty()) return error;
        step.kind = StepKind::PickKey;
    } else if (verb == "quit" || verb == "revive" || verb == "loadlevel" || verb == "openchest" ||
               verb == "invincible") {
        if (!(error = count(0, 0)).empty()) return error;
        // OpenChest is what remains when no other verb matches: a verb added to the condition
        // above without its own arm here would silently become openchest.
        step.kind = verb == "quit"         ? StepKind::Quit
                    : verb == "revive"     ? StepKind::Revive
                    : verb == "loadlevel"  ? StepKind::LoadLevel
                    : verb == "invincible" ? StepKind::Invincible
                                           : StepKind::OpenChest;
    } else if (verb == "mode") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::Mode;
        auto mode = ParseGameplayMode(w[1]);
        if (!mode) return "unknown mode '" + std::string(w[1]) + "' (Endless, Time, Treasure, Coop)";
        step.mode = *mode;
    } else if (verb == "setgold") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::SetGold;
        auto gold = Whole(w[1]);
        if (!gold || *gold < 0) return "setgold wants a whole number of gold (0 or more)";
        step.amount = *gold;
    } else if (verb == "endgame") {
        if (!(error = count(1, 1)).empty()) return error;
        step.kind = StepKind::EndGame;
        auto result = ParseResult(w[1]);
        if (!result) return "unknown result '" + std::string(w[1]) + "' (Lose, Win, Timeout)";
        step.result = *result;
    } else {
        return "unknown step '" + std::string(verb) + "'";
    }
    // The empty string is the sign of success, so every refusal above has to return some text.
    return {};
}

}  // namespace

// Never fails as a whole: empty text gives a script without steps, and bad lines only raise
// malformedLines.
Script ParseScript(std::string_view text) {
    Script script;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line needs no newline. In "wait 1\nquit" the first newline is at 6, so the next
        // line starts at 7; no other is found, and the line runs to the end of the text at 11.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        std::vector<std::string_view> words = Words(line);
        // A # opens a comment only at the start of the first word; further along the line it is
        // part of an argument. Comment lines are skipped before the control byte check and never
        // count as malformed.
        if (words.empty() || words[0].starts_with('#')) {
            if (end == text.size()) break;
            continue;
        }
        Step step;
        step.line = lineNumber;
        std::string error;
        // A step never holds a control byte: such a line is not a step, and no name or path
        // taken from it can carry one into a later log line.
        if (std::optional<std::size_t> at = ControlByteAt(line))
            error = "a control byte at column " + std::to_string(*at + 1) + " in '" + std::string(line) + "'";
        else
            error = ParseLine(words, step);
        if (!error.empty()) {
            ++script.malformedLines;
            // The message may quote the script's line as it stands, control bytes included, so it
            // goes through Printable before it is logged.
            engine::Log::Warning("script line " + std::to_string(lineNumber) + ": " + Printable(error) +
                                 "; the line is skipped");
        } else {
            script.steps.push_back(std::move(step));
        }
        if (end == text.size()) break;
    }
    return script;
}

// Empty only when the file could not be read. A script with malformed lines is still returned, and
// the caller learns of them from malformedLines.
std::optional<Script> LoadScript(const std::filesystem::path& file) {
    std::string why;
    std::optional<std::string> text = platform::ReadBoundedFile(file, kMaxScriptBytes, why);
    if (!text) {
        engine::Log::Error("script: " + Printable(why));
        return std::nullopt;
    }
    return ParseScript(*text);
}

// Gives back the verb ParseLine accepts for the kind. The views point at string literals and stay
// valid for the whole run.
std::string_view ToString(StepKind kind) {
    switch (kind) {
        case StepKind::Click: return "click";
        case StepKind::PointerDown: return "down";
        case StepKind::PointerMove: return "move";
        case StepKind::PointerUp: return "up";
        case StepKind::KeyDown: return "keydown";
        case StepKind::KeyUp: return "keyup";
        case StepKind::KeyPress: return "press";
        case StepKind::PadDown: return "paddown";
        case StepKind::PadUp: return "padup";
        case StepKind::PadPress: return "pad";
        case StepKind::Stick: return "stick";
        case StepKind::WaitFocus: return "waitfocus";
        case StepKind::Wait: return "wait";
        case StepKind::WaitState: return "waitstate";
        case StepKind::WaitShown: return "waitshown";
        case StepKind::WaitHidden: return "waithidden";
        case StepKind::Screenshot: return "screenshot";
        case StepKind::Quit: return "quit";
        case StepKind::Mode: return "mode";
        case StepKind::EndGame: return "endgame";
        case StepKind::Revive: return "revive";
        case StepKind::LoadLevel: return "loadlevel";
        case StepKind::SetGold: return "setgold";
        case StepKind::OpenChest: return "openchest";
        case StepKind::Invincible: return "invincible";
        case StepKind::Now: return "now";
        case StepKind::Advance: return "advance";
        case StepKind::PickKey: return "pickkey";
    }
    // Reached only for a value outside the cases above. With no default case in the switch,
    // compilers can warn about a kind that was left out.
    return "";
}

}  // namespace game::scripting
