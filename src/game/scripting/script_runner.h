#pragma once
// Plays a parsed script against a running game. Call BeforeFrame() once per frame after the
// frame's input was cleared (engine::Input::BeginFrame) and before the UI's pointer events are
// processed: it runs every step that is due and feeds the pointers and keys into engine::Input
// as the platform would. Waits count the world's real time.
//
//   ScriptRunner runner(world, std::move(script));
//   runner.onScreenshot = [&](const std::filesystem::path& f) { return SaveFrame(f); };
//   app.beforeFrame = [&](platform::App& a) { runner.BeforeFrame(); if (runner.Done()) a.Quit(); };

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/scripting/script.h"

namespace engine {
class World;
class GameObject;
class PadSink;
}  // namespace engine

namespace game {
class GameManager;
class LevelManager;
}  // namespace game

namespace game::scripting {

// What Play and the mode selection do, without their screens: the lobby, the top bar and the
// coin counter are hidden, `mode` is set up without start boosters and the match starts. The
// caller makes sure the game is in the lobby with a level loaded.
void StartModeFromLobby(GameManager& gm, LevelManager& level, GameplayMode mode);

class ScriptRunner {
public:
    ScriptRunner(engine::World& world, Script script);

    void BeforeFrame();
    // Every step ran (or a quit step was reached).
    bool Done() const { return done_; }
    bool QuitRequested() const { return quit_; }
    // Waits that gave up at their time-out, and steps that could not do what they said (a click
    // on a missing object, a mode while not in the lobby).
    int TimedOutWaits() const { return timedOut_; }
    int FailedSteps() const { return failed_; }
    int StepsRun() const { return static_cast<int>(next_); }
    const Script& script() const { return script_; }

    // Writes the frame being shown to a PNG; unset (headless) the screenshot step is skipped
    // with a log line.
    std::function<bool(const std::filesystem::path&)> onScreenshot;
    // Where pad and stick steps go; unset they are set in engine::Input as the platform would.
    // A window's virtual controller takes them, so they come back as SDL's controller events
    // at the next frame's input step (each press one frame later than set straight); the steps
    // after one that set it wait for the next frame.
    engine::PadSink* padSink = nullptr;

private:
    // Runs the step at next_; false while it has to wait.
    bool Run(const Step& step);
    bool Waiting(const Step& step, bool satisfied, const std::string& what);
    void Fail(const Step& step, const std::string& why);
    double Now() const;
    void SetPadButton(engine::PadButton button, bool down);

    engine::World& world_;
    Script script_;
    std::size_t next_ = 0;
    bool stepStarted_ = false;
    double stepStart_ = 0;
    bool pendingClickUp_ = false;
    engine::Vec2 clickPoint_;
    std::optional<engine::Key> pendingKeyUp_;  // a press's release, the next frame
    std::optional<engine::PadButton> pendingPadUp_;
    bool sentToPad_ = false;  // a step set the pad sink this frame
    bool done_ = false;
    bool quit_ = false;
    int timedOut_ = 0;
    int failed_ = 0;
};

// The object at a path of names: the first is a root object (any scene, also those kept across
// scenes), the rest its children. Inactive objects are found too; null when nothing is there.
engine::GameObject* FindByPath(engine::World& world, std::string_view path);

}  // namespace game::scripting
