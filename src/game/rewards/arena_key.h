#pragma once
// Keys in the arena. Every match (whatever the level) has one key lying somewhere in the arena; the
// player's head picks it up once: AddKey(1) (the top bar slides the key in) and the level
// record's isKeyCollected is stored, so the same match (after a revive, or a record read back
// while it runs) never hands out a second one. A new match clears the flag and lays a new key;
// so does a level advance. Bots pass over keys.
//
// ArenaKeyPlacer sits in the start scene and lays the key when a match starts (the game enters
// IN_GAME from the lobby or a retry); the key belongs to the level scene and goes with it.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics2d.h"
#include "game/data/types.h"

namespace game {

class ArenaKey : public engine::Component {
public:
    static constexpr const char* kSource = "level_key";
    static constexpr float kRadius = 1.1f;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void Update() override;
    // A head took the key: one key for the player, the level record remembers it.
    void Collect();
    bool Collected() const { return collected_; }

private:
    bool collected_ = false;
    float t_ = 0;
};

class ArenaKeyPlacer : public engine::Component {
public:
    void Update() override;
    // Lays this match's key, clearing the record's flag first.
    engine::GameObject* PlaceKey();
    static ArenaKey* CurrentKey();

private:
    GameState previous_ = GameState::LOBBY;
    bool hadState_ = false;
};

// The placer on the start scene's `host` object.
void AddArenaKeyPlacer(engine::GameObject& host);

}  // namespace game
