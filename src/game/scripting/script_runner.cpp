/*
 * Works through a parsed script one frame at a time, turning steps into input events or direct
 * calls on the game's managers. BeforeFrame first delivers the releases left from the frame
 * before; with none left it runs steps until one has to wait, leaves a release pending or has
 * written to the pad sink. Run carries out the step at next_ and returns false only while that
 * step is still waiting, so it is tried again next frame against the start time in stepStart_. A
 * step that cannot be done is logged and counted, and the script goes on.
 */
#include "game/scripting/script_runner.h"

#include <chrono>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/input/pad_sink.h"
#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "game/arena/chest_manager.h"
#include "game/arena/chest_spawner.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/match_controller.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/rewards/arena_key.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"

namespace game::scripting {

// A missing controller, lobby or top bar is passed over, so the match also starts without those
// screens.
void StartModeFromLobby(GameManager& gm, LevelManager& level, GameplayMode mode) {
    // The screens go the way Play and the mode selection take them: the lobby, the top bar and
    // the coin counter make room for the match.
    if (UiController* ui = gm.uiController.Get()) {
        if (UiMainLobby* lobby = ui->UiMainLobby.Get()) lobby->Show(false, true);
        if (UiTop* top = ui->UiTop.Get()) top->Show(false);
        ui->ShowCoinFront(false);
    }
    // The mode is kept in the manager as well as handed to the level; the openchest step reads it
    // back from here.
    gm.currentGameMode = mode;
    level.SetupGameplay(static_cast<int>(mode), false, false);
    gm.StartCurrentLevel();
}

namespace {
// The mouse's left button: a click is the same pointer the desktop uses.
constexpr int kClickPointer = engine::kMouseLeftPointer;

// 10 gives "10.00 s"; a number too long for the buffer is cut by snprintf, not written past its
// end.
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(s));
    return text;
}

std::string Where(const Step& step) {
    return "script line " + std::to_string(step.line) + " (" + std::string(ToString(step.kind)) + ")";
}

// The names from the root down to `object`: "Canvas/Screens/UiLose/BtnHome".
std::string PathOf(const engine::GameObject* object) {
    std::string path;
    // The walk goes upwards, so each name is put in front of what is there: "BtnHome", then
    // "UiLose/BtnHome". The '/' is left out only for the first name.
    for (const engine::Transform* t = &object->transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

// How far ahead of the player's head `openchest` places its chest: close enough to be on screen
// with its ring of coins, far enough not to touch the head.
constexpr float kChestAhead = 4.0f;
}  // namespace

engine::GameObject* FindByPath(engine::World& world, std::string_view path) {
    // "PopupDialogCanvas/Dialog/Close" splits into the root name "PopupDialogCanvas" and the rest
    // "Dialog/Close". Without a slash, substr takes the whole path as the root name and the rest
    // is empty.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::vector<engine::GameObject*> roots;
    world.Roots(roots);
    // Roots may share a name: when the rest of the path is not found under one, the search goes on
    // with the next. A destroyed root is passed over even if its name matches.
    for (engine::GameObject* root : roots) {
        if (root->IsDestroyed() || root->name != rootName) continue;
        if (engine::Transform* found = root->transform().Find(rest)) return found->gameObject();
    }
    return nullptr;
}

// An empty script is done from the start; BeforeFrame relies on that, as it indexes the steps
// without checking for an empty list. The world is held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(engine::World& world, Script script) : world_(world), script_(std::move(script)) {
    done_ = script_.steps.empty();
}

double ScriptRunner::Now() const { return world_.clock().realTime; }

// Only a change sent to the sink marks the frame; one set straight in engine::Input lets the
// following steps run in the same frame.
void ScriptRunner::SetPadButton(engine::PadButton button, bool down) {
    if (padSink) {
        padSink->SetPadButton(button, down);
        sentToPad_ = true;
    } else {
        engine::Input::SetPadButton(button, down);
    }
}

// Counts and logs only. Callers still report the step as finished, so a failure never holds up the
// script.
void ScriptRunner::Fail(const Step& step, const std::string& why) {
    ++failed_;
    engine::Log::Warning(Where(step) + ": " + why);
}

// True while the step has to be tried again. The condition is tested before the time, so one met
// on the very frame the time-out passes still counts as met. With a time-out of 10 and a start at
// 3.0, it waits while the clock is below 13.0; a time-out of 0 gives a single check. Giving up
// also returns false, so the script moves on and only timedOut_ tells the difference.
bool ScriptRunner::Waiting(const Step& step, bool satisfied, const std::string& what) {
    if (satisfied) return false;
    if (Now() - stepStart_ < step.seconds) return true;
    ++timedOut_;
    engine::Log::Error(Where(step) + ": gave up after " + Seconds(step.seconds) + " waiting for " + what);
    return false;
}

void ScriptRunner::BeforeFrame() {
    sentToPad_ = false;
    // A click's (a key's, a button's) release comes one frame after its press, as a real tap does.
    if (pendingClickUp_ || pendingKeyUp_ || pendingPadUp_) {
        // The release goes to the point of the press, even if the object has moved since. Pending
        // releases come before the test of done_, so a press in the last step is still released if
        // this is called once more.
        if (pendingClickUp_) engine::Input::PushPointer({kClickPointer, engine::PointerPhase::Up, clickPoint_});
        if (pendingKeyUp_) engine::Input::SetKey(*pendingKeyUp_, false);
        if (pendingPadUp_) SetPadButton(*pendingPadUp_, false);
        pendingClickUp_ = false;
        pendingKeyUp_.reset();
        pendingPadUp_.reset();
        // No step runs in a release's frame: two clicks in a row take four frames, press, release,
        // press, release.
        return;
    }
    while (!done_) {
        const Step& step = script_.steps[next_];
        // The start time is taken on the first try only; later tries of a waiting step measure
        // from it.
        if (!stepStarted_) {
            stepStarted_ = true;
            stepStart_ = Now();
        }
        if (!Run(step)) return;
        stepStarted_ = false;
        // A quit step ends the script without moving next_, so StepsRun leaves it out: with quit
        // as the second of three steps, it gives 1.
        if (quit_ || ++next_ >= script_.steps.size()) done_ = true;
        if (pendingClickUp_ || pendingKeyUp_ || pendingPadUp_) return;
        // SDL reads a controller once a frame: a second change of it in this frame would be
        // folded into the first (a paddown and padup together would never be seen).
        if (sentToPad_) return;
    }
}

// True means finished, whether done or failed; false means try again next frame, so a waiting case
// must be harmless to repeat. The manager may be null, and the cases using it check for that.
bool ScriptRunner::Run(const Step& step) {
    GameManager* gm = GameManager::Instance();
    switch (step.kind) {
        case StepKind::Click: {
            engine::GameObject* target = FindByPath(world_, step.path);
            engine::ui::RectTransform* rect = target ? engine::ui::RectTransform::Of(target) : nullptr;
            // FindByPath also returns inactive objects, so being shown is tested here.
            if (!target || !target->activeInHierarchy() || !rect) {
                Fail(step, "'" + step.path + "' is not a shown UI object; nothing clicked");
                return true;
            }
            clickPoint_ = rect->ScreenRect().center();
            // A hit on a graphic below the target, such as a button's label, passes as the target.
            // Anything else only gives a warning: the press is still sent, as a player's tap would
            // be.
            if (engine::ui::Graphic* hit = engine::ui::EventSystem::Raycast(world_, clickPoint_);
                !hit || !hit->transform().IsChildOf(&target->transform()))
                engine::Log::Warning(Where(step) + ": something else lies over '" + step.path + "' (" +
                                     (hit ? PathOf(hit->gameObject()) : std::string("nothing")) +
                                     "); the click lands on it");
            engine::Input::PushPointer({kClickPointer, engine::PointerPhase::Down, clickPoint_});
            pendingClickUp_ = true;
            return true;
        }
        case StepKind::PointerDown:
        case StepKind::PointerMove:
        case StepKind::PointerUp: {
            const engine::PointerPhase phase = step.kind == StepKind::PointerDown   ? engine::PointerPhase::Down
                                               : step.kind == StepKind::PointerMove ? engine::PointerPhase::Move
                                                                                    : engine::PointerPhase::Up;
            // Nothing is left pending here, unlike a click: the script sends its own release, and
            // further steps may run in the same frame.
            engine::Input::PushPointer({step.pointer, phase, step.point});
            return true;
        }
        case StepKind::KeyDown:
        case StepKind::KeyUp: engine::Input::SetKey(step.key, step.kind == StepKind::KeyDown); return true;
        case StepKind::KeyPress:
            engine::Input::SetKey(step.key, true);
            pendingKeyUp_ = step.key;
            return true;
        case StepKind::PadDown:
        case StepKind::PadUp: SetPadButton(step.button, step.kind == StepKind::PadDown); return true;
        case StepKind::PadPress:
            SetPadButton(step.button, true);
            pendingPadUp_ = step.button;
            return true;
        case StepKind::Stick:
            if (padSink) {
                padSink->SetPadStick(step.point);
                sentToPad_ = true;
            } else {
                engine::Input::SetPadStick(step.point);
            }
            return true;
        case StepKind::WaitFocus: {
            engine::GameObject* target = FindByPath(world_, step.path);
            engine::ui::Selectable* focused = engine::ui::FocusNavigator::Focused();
            // The ring must be visible and on exactly this object, not on a child. A missing
            // object counts as not focused yet, so the step waits for it.
            const bool on = target && focused && engine::ui::FocusNavigator::RingVisible() &&
                            focused->gameObject() == target;
            return !Waiting(step, on, "the focus ring on '" + step.path + "'");
        }
        // Running out of time is the success here, so this does not go through Waiting and is not
        // counted as a time-out.
        case StepKind::Wait: return Now() - stepStart_ >= step.seconds;
        case StepKind::WaitState: {
            const bool reached = gm && gm->GameStateController().HasState() &&
                                 gm->GameStateController().CurrentGameState() == step.state;
            return !Waiting(step, reached, "the state " + std::string(game::ToString(step.state)));
        }
        case StepKind::WaitShown: {
            engine::GameObject* target = FindByPath(world_, step.path);
            // An object that does not exist yet is waited for, as it may be created later.
            return !Waiting(step, target && target->activeInHierarchy(), "'" + step.path + "' to be shown");
        }
        case StepKind::WaitHidden: {
            engine::GameObject* target = FindByPath(world_, step.path);
            // A path that finds nothing counts as hidden, so a misspelt one ends the wait at once.
            return !Waiting(step, !target || !target->activeInHierarchy(), "'" + step.path + "' to be hidden");
        }
        case StepKind::Screenshot:
            // Having no callback is not a failure and leaves FailedSteps alone; a callback
            // returning false is counted.
            if (!onScreenshot)
                engine::Log::Info(Where(step) + ": no picture in a headless run; " + step.path + " not written");
            else if (!onScreenshot(step.path))
                Fail(step, "the screenshot " + step.path + " could not be written");
            return true;
        case StepKind::Quit: quit_ = true; return true;
        case StepKind::Mode: {
            LevelManager* level = LevelManager::SharedInstance();
            // Keeps the precondition of StartModeFromLobby. It is checked once, without waiting,
            // so a script puts `waitstate LOBBY` before this step when the lobby may not be
            // reached yet.
            if (!gm || !level || !gm->GameStateController().HasState() ||
                gm->GameStateController().CurrentGameState() != GameState::LOBBY || gm->IsLevelLoading()) {
                Fail(step, "a mode can only be chosen in the lobby with a level loaded");
                return true;
            }
            StartModeFromLobby(*gm, *level, step.mode);
            return true;
        }
        case StepKind::EndGame:
            if (LevelManager* level = LevelManager::SharedInstance())
                level->EndGame(step.result);
            else
                Fail(step, "no level is loaded");
            return true;
        case StepKind::Revive:
            if (gm)
                gm->Revive();
            else
                Fail(step, "there is no game manager");
            return true;
        case StepKind::LoadLevel:
            // As the result screens' Home does: no retry, the level scene loads again.
            if (gm) {
                gm->retry = false;
                gm->LoadLevel();
            } else {
                Fail(step, "there is no game manager");
            }
            return true;
        // AddGold takes a change, so the difference is passed: with 250 in the profile, `setgold
        // 100` adds -150.
        case StepKind::SetGold:
            // Through the profile, so the top bar and the upgrade panels hear of the change.
            if (gm)
                gm->Profile().AddGold(step.amount - gm->Profile().GetGold(), "script");
            else
                Fail(step, "there is no game manager");
            return true;
        case StepKind::Invincible: {
            LevelManager* level = LevelManager::SharedInstance();
            MatchController* gameplay = level ? level->GetGameplayManager() : nullptr;
            WormManager* worm = gameplay ? gameplay->playerManager.Get() : nullptr;
            if (!worm || !worm->gameObject()->activeInHierarchy()) {
                Fail(step, "there is no player's worm in the arena");
                return true;
            }
            worm->GetUtil(BoosterType::Invicibility);
            return true;
        }
        case StepKind::OpenChest: {
            ChestSpawner* chests = ChestSpawner::SharedInstance();
            engine::Transform* head = chests ? chests->PlayerHead() : nullptr;
            const bool inTreasure = gm && gm->currentGameMode == GameplayMode::Treasure &&
                                    gm->GameStateController().HasState() &&
                                    gm->GameStateController().CurrentGameState() == GameState::IN_GAME;
            if (!inTreasure || !head) {
                Fail(step, "a chest can only be opened in a Treasure match with the player in the arena");
                return true;
            }
            // The offset follows the head's own up direction: a head at (0, 0) facing (0, 1) gets
            // its chest at (0, 4). At that distance nothing touches it, so it is triggered
            // directly below.
            engine::GameObject* chest = chests->Spawn(head->position() + head->up() * kChestAhead, 0, 0);
            if (ChestManager* opening = chest ? chest->GetComponent<ChestManager>() : nullptr)
                opening->Trigger();
            else
                Fail(step, "no chest could be made");
            return true;
        }
        // Calendar steps do not shorten or lengthen a wait, which reads the world's clock instead.
        case StepKind::Now: engine::Calendar::Set(step.time); return true;
        case StepKind::Advance: engine::Calendar::Advance(std::chrono::seconds(step.amount)); return true;
        // A key already collected can still be the current one, and then counts as no key.
        case StepKind::PickKey:
            if (ArenaKey* key = ArenaKeyPlacer::CurrentKey(); key && !key->Collected())
                key->Collect();
            else
                Fail(step, "there is no key lying in the arena");
            return true;
    }
    // The cases above all return; a kind without a case would count as finished instead of holding
    // the script.
    return true;
}

}  // namespace game::scripting
