#pragma once
// Scripted runs: a plain text script of steps that drive the game the way a player (or a tester)
// would, read by `wriggle --script FILE`. One step per line; blank lines and lines starting
// with '#' are ignored; words are separated by spaces. Times are seconds of real time.
//
//   click PATH              press and release the pointer on the centre of a UI object
//                           (PATH: root object name, then child names: PopupDialogCanvas/Dialog/Close)
//   down X Y [ID]           pointer ID (default 0) goes down at reference-canvas pixels X, Y
//   move X Y [ID]           ... moves there          (1080 x 1920 portrait, origin top-left, y down)
//   up X Y [ID]             ... goes up there
//   keydown KEY / keyup KEY Left Right Up Down W A S D Space Escape Enter Backspace Tab F11
//   wait SECONDS            let the game run
//   waitstate STATE [T]     until the game is in LOBBY, IN_GAME, END_GAME or REVIVE (time-out T, 10 s)
//   waitshown PATH [T]      until the object at PATH is shown (time-out T, 10 s)
//   waithidden PATH [T]     until the object at PATH is hidden or gone (time-out T, 10 s)
//   screenshot FILE         write the frame as a PNG (not in headless runs)
//   quit                    end the run here
//   mode MODE               what Play and the mode selection do: Endless, Time, Treasure or Coop
//   endgame RESULT          the match is decided: Lose, Win or Timeout
//   revive                  the revive offer was taken
//   loadlevel               home from the result screens: no retry, the level scene loads again
//   setgold N               the player's gold becomes N (0 or more; the top bar hears of it)
//   openchest               a Treasure chest appears just ahead of the player's head and opens, as a
//                           head touching it would (for screenshots of the coin burst)
//   invincible              the player's worm takes the invincibility power-up (10 s of game
//                           time), as a pick-up would: a scripted run that must not end in a death
//   now DATE TIME           the calendar of the daily rewards stands at local DATE TIME
//                           (2027-01-03 09:00:00)
//   advance SECONDS         the calendar moves on (back when negative) by whole seconds
//   pickkey                 in a match: the player's head takes the key lying in the arena
//
// The start-up loading screen covers the lobby, and takes every pointer, for its first five
// seconds: a script that taps the lobby first waits with `waithidden LoadingStartCanvas/LoadingStart`.
//
// A malformed line is logged (one line each) and skipped; the rest of the script still runs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calendar.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "game/data/types.h"

namespace game::scripting {

enum class StepKind {
    Click,
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Wait,
    WaitState,
    WaitShown,
    WaitHidden,
    Screenshot,
    Quit,
    Mode,
    EndGame,
    Revive,
    LoadLevel,
    SetGold,
    OpenChest,
    Invincible,
    Now,
    Advance,
    PickKey,
};

struct Step {
    StepKind kind = StepKind::Wait;
    int line = 0;        // 1-based line in the script
    std::string path;    // Click, WaitShown, WaitHidden; the file of Screenshot
    engine::Vec2 point;  // pointer steps
    int pointer = 0;     // pointer id
    engine::Key key = engine::Key::Space;
    float seconds = 0;            // Wait; the time-out of WaitState, WaitShown and WaitHidden
    int amount = 0;               // SetGold; the seconds of Advance
    engine::LocalSeconds time{};  // Now
    GameState state = GameState::LOBBY;
    GameplayMode mode = GameplayMode::Endless;
    LevelResult result = LevelResult::Lose;
};

inline constexpr float kDefaultWaitTimeout = 10.0f;

struct Script {
    std::vector<Step> steps;
    int malformedLines = 0;
};

// Parses a script; each malformed line gives one warning naming its line number.
Script ParseScript(std::string_view text);
// Reads and parses a script file; empty (after an error line) when the file cannot be read.
std::optional<Script> LoadScript(const std::filesystem::path& file);

std::string_view ToString(StepKind kind);

}  // namespace game::scripting
