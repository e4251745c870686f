/*
 * Gathers a snapshot of the running game into one JSON object and writes such an object to disk.
 * BuildRunReport asks the game's singletons, the loaded world and the settings store for their
 * state at the moment of the call, so it has to run while the world still exists. A source that is
 * absent doesn't stop the report: its values become null or its section is left out, and a reader
 * of the JSON must expect both. WriteRunReport knows nothing of the contents; it takes the
 * finished object and reports success or failure to its caller.
 */
#include "game/scripting/run_report.h"

#include <climits>
#include <cmath>
#include <fstream>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/pause_controller.h"
#include "game/data/profile.h"
#include "game/scripting/script_runner.h"
#include "game/ui/pause/pause_menu.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_canvas.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/pet_controller.h"
#include "game/worm/worm_manager.h"

namespace game::scripting {

namespace {

// A stored value as it was written: the store answers the default for a key read as another type.
nlohmann::json StoredValue(const engine::SettingsStore& store, const std::string& key) {
    // A default no real setting is expected to equal: getting it back means the key doesn't hold a
    // string. An empty string would not do as the default, because a stored empty string is a
    // valid value.
    static constexpr std::string_view kNotString = "\x01\x02not-a-string";
    std::string text = store.GetString(key, kNotString);
    if (text != kNotString) return nlohmann::json(text);
    // The same trick with INT_MIN. A stored integer of exactly INT_MIN can't be told from a miss
    // and falls through to the float read.
    const int whole = store.GetInt(key, INT_MIN);
    if (whole != INT_MIN) return whole;
    // NaN differs even from itself, so the miss is tested with isnan and not by comparing with the
    // default. A key that answers none of the three reads is reported as null.
    const float number = store.GetFloat(key, NAN);
    if (!std::isnan(number)) return number;
    return nullptr;
}

// Appends the object's name only if the handle still resolves and the object and its parents are
// active; an empty handle adds nothing.
void AddShown(nlohmann::json& list, const engine::Handle<engine::GameObject>& object) {
    if (const engine::GameObject* o = object.Get(); o && o->activeInHierarchy()) list.push_back(o->name);
}

}  // namespace

// Without a GameManager, "gameState" is null while "level", "currentGameMode", "playTimes" and
// "levelLoading" are missing altogether.
nlohmann::json BuildRunReport(engine::World& world, const ScriptRunner* runner, std::uint64_t frames) {
    nlohmann::json report = nlohmann::json::object();
    GameManager* gm = GameManager::Instance();
    LevelManager* level = LevelManager::SharedInstance();
    report["frames"] = frames;
    if (gm) {
        GameFSM& fsm = gm->GameStateController();
        // The state machine may not have entered a state yet, so HasState is asked before the
        // current state is read.
        report["gameState"] = fsm.HasState() ? nlohmann::json(std::string(game::ToString(fsm.CurrentGameState())))
                                             : nullptr;
        report["level"] = gm->DataLevel().level;
        report["currentGameMode"] = std::string(game::ToString(gm->currentGameMode));
        report["playTimes"] = gm->playTimes;
        report["levelLoading"] = gm->IsLevelLoading();
    } else {
        report["gameState"] = nullptr;
    }
    report["levelResult"] = level ? nlohmann::json(std::string(game::ToString(level->Result()))) : nullptr;

    nlohmann::json scenes = nlohmann::json::array();
    engine::SceneManager& sceneManager = world.scenes();
    for (int i = 0; i < sceneManager.sceneCount(); ++i) scenes.push_back(sceneManager.GetSceneAt(i).name);
    report["scenes"] = scenes;

    nlohmann::json shown = nlohmann::json::array();
    std::vector<engine::GameObject*> roots;
    world.Roots(roots);
    std::vector<UICanvas*> screens;
    // Screens are collected from the roots of the whole world, not of one scene, and IsShow then
    // decides which of them are listed.
    for (engine::GameObject* root : roots) root->GetComponentsInChildren<UICanvas>(screens, true);
    for (UICanvas* screen : screens)
        if (screen->IsShow()) shown.push_back(screen->gameObject()->name);
    // These three are held as plain object handles, so being active in the hierarchy stands in for
    // IsShow.
    if (UiController* ui = gm ? gm->uiController.Get() : nullptr) {
        AddShown(shown, ui->Loading);
        AddShown(shown, ui->ObjTutHand);
        AddShown(shown, ui->textCoinFront);
    }
    // Instance() is reached only after Instantiated() has said yes, here and for the waiting
    // canvas below.
    if (PopupDialogCanvas::Instantiated() && PopupDialogCanvas::Instance()->IsShow())
        shown.push_back("PopupDialogCanvas");
    if (WaitingCanvas::Instantiated() && WaitingCanvas::Instance()->IsShow()) shown.push_back("WaitingCanvas");
    report["shownScreens"] = shown;

    // Gold, keys and plays come from the GameManager's profile and are missing without it; the
    // other figures come through ProfileHelper and are written either way.
    nlohmann::json stats = nlohmann::json::object();
    if (gm) {
        stats["gold"] = gm->Profile().GetGold();
        stats["keys"] = gm->Profile().GetKey();
        stats["plays"] = gm->Profile().GetNumberPlay();
    }
    stats["playerName"] = ProfileHelper::GetPlayerName();
    stats["playerLevel"] = ProfileHelper::GetPlayerLevel();
    stats["accumulatedScore"] = ProfileHelper::GetAccumulatedScore();
    stats["bestScore"] = ProfileHelper::GetBestScore();
    stats["bestSurvivalTime"] = ProfileHelper::GetBestSurvivalTime();
    stats["cumulativeKills"] = ProfileHelper::GetCumulativeKills();
    stats["gamesPlayed"] = ProfileHelper::GetGamesPlayed();
    stats["totalPlayTime"] = ProfileHelper::GetTotalPlayTime();
    report["statistics"] = stats;

    // What the player's worm wears, while it is out (a match being played).
    if (WormManager* worm = WormManager::PlayerWorm(); worm && worm->isActiveAndEnabled()) {
        // "pet" starts as null and is replaced only when the head, its Character and the pet are
        // all found, so the key is present whenever "playerWorm" is.
        nlohmann::json look = {{"skin", worm->skin}, {"flag", worm->flag}, {"mask", worm->mask}, {"pet", nullptr}};
        if (engine::Transform* head = worm->Head())
            if (const Character* character = head->gameObject()->GetComponent<Character>())
                if (const PetController* pet = character->pet.Get()) look["pet"] = pet->GetId();
        report["playerWorm"] = look;
    }

    // The pauses: why, how long, and whether the game held still meanwhile (game time and the
    // player's head unmoved while real time ran on).
    if (const PauseController* pause = PauseController::Instance()) {
        const PauseController::Figures& f = pause->figures();
        // Bit r of the mask stands for the PauseReason with value r: a mask of 5 (binary 101)
        // lists reasons 0 and 2.
        const auto reasonsOf = [](std::uint8_t bits) {
            nlohmann::json list = nlohmann::json::array();
            for (int r = 0; r < kPauseReasonCount; ++r)
                if (bits & (1u << r)) list.push_back(std::string(ToString(static_cast<PauseReason>(r))));
            return list;
        };
        // Packs the reasons in force now into the same kind of mask as the history uses, so that
        // reasonsOf serves both. Eight bits leave room for reasons 0 to 7.
        std::uint8_t now = 0;
        for (int r = 0; r < kPauseReasonCount; ++r)
            if (pause->Has(static_cast<PauseReason>(r))) now |= static_cast<std::uint8_t>(1u << r);
        nlohmann::json times = nlohmann::json::object();
        for (int r = 0; r < kPauseReasonCount; ++r)
            times[std::string(ToString(static_cast<PauseReason>(r)))] = f.times[static_cast<std::size_t>(r)];
        nlohmann::json history = nlohmann::json::array();
        for (const PauseController::Interval& i : f.history) {
            // A negative realEnd marks a pause that is still going on; both durations are then
            // null instead of a meaningless difference. A pause from real second 12 to 15.5 gives
            // "realSeconds" 3.5.
            nlohmann::json entry = {{"reasons", reasonsOf(i.reasons)},
                                    {"realStart", i.realStart},
                                    {"realSeconds", i.realEnd < 0 ? nullptr : nlohmann::json(i.realEnd - i.realStart)},
                                    {"gameStart", i.gameStart},
                                    {"gameSeconds", i.realEnd < 0 ? nullptr : nlohmann::json(i.gameEnd - i.gameStart)}};
            // Null means it can't be told, because there was no player or the pause hasn't ended;
            // false means the player was there and stayed put.
            entry["playerMoved"] = i.hadPlayer && i.realEnd >= 0 ? nlohmann::json(i.playerMoved) : nullptr;
            history.push_back(entry);
        }
        report["pause"] = {{"paused", pause->IsPaused()},
                           {"reasons", reasonsOf(now)},
                           {"pauses", f.pauses},
                           {"times", times},
                           {"realSecondsPaused", f.realSecondsPaused},
                           {"gameSecondsPaused", f.gameSecondsPaused},
                           {"overlayOpen", PauseMenu::Instance() && PauseMenu::Instance()->IsOpen()},
                           {"history", history}};
    }

    nlohmann::json stored = nlohmann::json::object();
    const engine::SettingsStore& store = engine::Prefs::Store();
    for (const std::string& key : store.Keys()) stored[key] = StoredValue(store, key);
    report["stored"] = stored;

    // A run without a script has no "script" section at all, rather than one full of zeros.
    if (runner) {
        report["script"] = {{"steps", runner->script().steps.size()},
                            {"stepsRun", runner->StepsRun()},
                            {"malformedLines", runner->script().malformedLines},
                            {"timedOutWaits", runner->TimedOutWaits()},
                            {"failedSteps", runner->FailedSteps()}};
    }
    return report;
}

bool WriteRunReport(const nlohmann::json& report, const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code passed in, a failure here doesn't throw; a folder that could not be made
    // shows up as a failed open below. A bare file name has no parent and needs no folder.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Stored strings and names may hold bytes that aren't valid UTF-8. By default dump throws on
    // those; with replace it writes the Unicode replacement character, and the rest of the report
    // survives.
    if (out) out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // A failed open skips the write above and ends up here as well.
    if (!out) {
        engine::Log::Error("report: cannot write " + file.string());
        return false;
    }
    return true;
}

}  // namespace game::scripting
