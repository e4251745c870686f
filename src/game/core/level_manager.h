#pragma once
// LevelManager: the controller of the matches played in one level scene.
//
// Before its first frame it reports to GameManager (which enters LOBBY) and, when the previous
// match asked for a retry of an Endless or Time match, starts that match at once. When a mode is
// chosen, SetupGameplay builds that mode's controller from the scene's template for it; StartLevel
// (called when the game enters IN_GAME) starts it; the deciders of the match call EndGame, which
// hands the result to GameManager; Revive restores the match after a revive.
//
// Exactly one is live per level scene; SharedInstance() is it, and reads null once it was
// destroyed with its scene.

#include <array>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"
#include "game/core/match_controller.h"
#include "game/data/types.h"

namespace game {

class LevelManager : public engine::Component {
public:
    static LevelManager* SharedInstance() { return engine::CurrentService<LevelManager>(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the mode controller of `mode` (a GameplayMode value) from PlayModes under this
    // object and hands it the start-of-match boosters.
    void SetupGameplay(int mode, bool IsInvicible, bool IsLonger);
    // Starts the mode set up before (the game has just entered IN_GAME).
    virtual void StartLevel();
    // The match is decided: stops it and tells GameManager, which enters END_GAME 0.5 s later.
    void EndGame(LevelResult levelResult);
    // The player was revived: the same mode controller carries on.
    void Revive();
    LevelResult CheckGameResult() const { return result_; }
    LevelResult Result() const { return result_; }

    // The mode controller set up for this scene's match (game/match/gameplay_manager.h).
    MatchController* GetGameplayManager() const { return gameplayManager_.Get(); }
    float MapSize() const { return mapSize; }

    // Side of the square arena centred on the origin.
    float mapSize = 48.62f;
    // Object template path of each mode's controller, indexed by GameplayMode (Event has none).
    std::array<std::string, 5> PlayModes{};
    // The lobby decoration of this scene, hidden while a match runs.
    engine::Handle<engine::GameObject> LobbyManager;
    // The vibration setting, copied when a match starts; the worm's feedback reads it.
    bool enableVibration = true;

private:
    engine::Handle<MatchController> gameplayManager_;
    LevelResult result_ = LevelResult::NotDecided;
};

}  // namespace game
