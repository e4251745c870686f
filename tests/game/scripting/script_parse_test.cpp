// The script format: every step kind, and malformed lines (logged one by one, skipped, the rest
// kept).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "game/scripting/script.h"
#include "platform/files/test_temp_folder.h"

using game::scripting::ParseScript;
using game::scripting::StepKind;

namespace {

TEST(ScriptParse, ReadsEveryStepKind) {
    struct Case {
        const char* line;
        StepKind kind;
    };
    const Case cases[] = {
        {"click Canvas/Dialog/Close", StepKind::Click},
        {"down 540 960", StepKind::PointerDown},
        {"move 600.5 900 1", StepKind::PointerMove},
        {"up 600 900 1", StepKind::PointerUp},
        {"keydown Space", StepKind::KeyDown},
        {"keyup Left", StepKind::KeyUp},
        {"wait 1.5", StepKind::Wait},
        {"waitstate IN_GAME", StepKind::WaitState},
        {"waitshown Canvas/Loading 3", StepKind::WaitShown},
        {"screenshot shots/a.png", StepKind::Screenshot},
        {"quit", StepKind::Quit},
        {"mode Treasure", StepKind::Mode},
        {"endgame Timeout", StepKind::EndGame},
        {"revive", StepKind::Revive},
        {"loadlevel", StepKind::LoadLevel},
        {"waithidden Canvas/Loading 2", StepKind::WaitHidden},
        {"setgold 2500", StepKind::SetGold},
        {"openchest", StepKind::OpenChest},
        {"now 2027-01-03 09:00:00", StepKind::Now},
        {"advance -3600", StepKind::Advance},
        {"pickkey", StepKind::PickKey},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        game::scripting::Script script = ParseScript(c.line);
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        EXPECT_EQ(script.steps[0].kind, c.kind) << c.line;
        EXPECT_EQ(script.malformedLines, 0) << c.line;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.line;
    }
}

TEST(ScriptParse, KeepsTheArgumentsAndTheLineNumbers) {
    game::scripting::Script script = ParseScript(
        "# a comment\n"
        "\n"
        "  move 600.5 900 2  \r\n"
        "waitstate END_GAME 0.75\n"
        "waitshown PopupDialogCanvas/Dialog\n"
        "mode Coop\n"
        "endgame Win\n"
        "keydown W\n"
        "setgold 2500");
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_FLOAT_EQ(script.steps[0].point.x, 600.5f);
    EXPECT_FLOAT_EQ(script.steps[0].point.y, 900);
    EXPECT_EQ(script.steps[0].pointer, 2);
    EXPECT_EQ(script.steps[1].state, game::GameState::END_GAME);
    EXPECT_FLOAT_EQ(script.steps[1].seconds, 0.75f);
    EXPECT_EQ(script.steps[2].path, "PopupDialogCanvas/Dialog");
    EXPECT_FLOAT_EQ(script.steps[2].seconds, game::scripting::kDefaultWaitTimeout);
    EXPECT_EQ(script.steps[3].mode, game::GameplayMode::Coop);
    EXPECT_EQ(script.steps[4].result, game::LevelResult::Win);
    EXPECT_EQ(script.steps[5].key, engine::Key::W);
    EXPECT_EQ(script.steps[5].line, 8);
    EXPECT_EQ(script.steps[6].amount, 2500);

    game::scripting::Script clock = ParseScript("now 2027-01-03 09:00:00\nadvance 25200");
    ASSERT_EQ(clock.steps.size(), 2u);
    EXPECT_EQ(engine::Calendar::Format(clock.steps[0].time), "2027-01-03 09:00:00");
    EXPECT_EQ(clock.steps[1].amount, 25200);
}

TEST(ScriptParse, MalformedLinesAreLoggedOneByOneAndSkipped) {
    const char* bad[] = {
        "jump 3",                   // unknown step
        "wait",                     // missing seconds
        "wait -1",                  // negative
        "wait soon",                // not a number
        "down 10",                  // one coordinate
        "down 10 20 x",             // bad pointer id
        "move a b",                 // not numbers
        "keydown Hyper",            // unknown key
        "waitstate PAUSED",         // unknown state
        "waitstate LOBBY 0",        // time-out must be above 0
        "mode Event",               // never chosen by a screen
        "endgame NotDecided",       // not a result
        "click",                    // no path
        "quit now",                 // extra argument
        "wait 1e999",               // not finite
        "setgold -5",               // gold is never negative
        "setgold 1.5",              // whole gold only
        "openchest 2",              // takes no argument
        "now 2027-02-30 09:00:00",  // no such day
        "now tomorrow",             // not a time
        "advance 1.5",              // whole seconds only
        "pickkey 1",                // takes no argument
    };
    std::string text = "wait 0.5\n";
    for (const char* line : bad) text += std::string(line) + "\n";
    text += "quit\n";
    engine::LogCapture log;
    game::scripting::Script script = ParseScript(text);
    const int badCount = static_cast<int>(std::size(bad));
    EXPECT_EQ(script.malformedLines, badCount);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "script line"), badCount);
    EXPECT_TRUE(log.Contains("script line 2:"));
    EXPECT_TRUE(log.Contains("script line " + std::to_string(badCount + 1) + ":"));
    ASSERT_EQ(script.steps.size(), 2u) << "the good lines around them are kept";
    EXPECT_EQ(script.steps[0].kind, StepKind::Wait);
    EXPECT_EQ(script.steps[1].kind, StepKind::Quit);
    EXPECT_EQ(script.steps[1].line, badCount + 2);
}

// Whatever the path names, loading returns at once: a device that never ends, a pipe nobody
// writes to, a folder or a file far too large for a script is refused before it is read, with
// one error line that says what is there.
TEST(ScriptParse, OnlyAScriptSizedRegularFileIsRead) {
    platform::testing::TempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    const std::filesystem::path fifo = temp / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = temp / "huge.txt";
    {
        std::ofstream out(huge, std::ios::binary);
        out << "wait 1\n";
    }
    std::filesystem::resize_file(huge, 64ull * 1024 * 1024);  // sparse: no disk used
    const std::filesystem::path good = temp / "good.txt";
    std::ofstream(good, std::ios::binary) << "wait 1\nquit\n";

    const struct {
        std::filesystem::path file;
        const char* why;
    } refused[] = {
        {"/nonexistent/wriggle/script.txt", "cannot be opened"},
        {"/dev/zero", "character device"},
        {fifo, "named pipe"},
        {temp.Path(), "folder"},
        {huge, "larger than"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.string());
        engine::LogCapture log;
        EXPECT_FALSE(game::scripting::LoadScript(c.file).has_value());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.why), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    std::optional<game::scripting::Script> script = game::scripting::LoadScript(good);
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->steps.size(), 2u);
}

// A script's text may go to a terminal in a warning: control bytes in it (an escape sequence
// could clear the screen or retitle the window) make the line malformed and are shown escaped.
TEST(ScriptParse, ControlBytesAreEscapedInWarningsAndNeverReachAStep) {
    engine::LogCapture log;
    const game::scripting::Script script =
        game::scripting::ParseScript("click Home\x1b]0;pwned\x07\n\x1b[2Jnope\nwait\x7f 1\nwait 1\t\r\n");
    ASSERT_EQ(script.steps.size(), 1u);
    EXPECT_EQ(script.steps[0].kind, game::scripting::StepKind::Wait);
    EXPECT_EQ(script.malformedLines, 3);
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 3);
    for (const engine::LogCapture::Line& line : log.Lines())
        for (const char c : line.text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << line.text;
    EXPECT_TRUE(log.Contains("\\x1b]0;pwned\\x07"));
    EXPECT_TRUE(log.Contains("\\x1b[2Jnope"));
}

}  // namespace
