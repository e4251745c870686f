/*
 * Lays one key in the arena at the start of a match and credits it when the player's head touches
 * it. ArenaKeyPlacer watches the game state each frame and calls PlaceKey on the change into a new
 * match. PlaceKey clears the level record's flag and builds the key with its trigger and picture.
 * The key's trigger callback then leads to Collect, which sets the flag again, stores the record
 * and adds the key to the profile.
 */
#include "game/rewards/arena_key.h"

#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "content/art/art_cache.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/data_level.h"
#include "game/data/helper.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"

namespace game {

namespace {

constexpr const char* kKeyName = "ArenaKey";
constexpr float kKeySize = 2.4f;
// A handle, not a plain pointer, since the key is destroyed on pickup while this variable lives
// on.
engine::Handle<ArenaKey> g_current;

}  // namespace

void ArenaKey::OnTriggerEnter2D(engine::Collider2D* other) {
    if (collected_ || !other) return;
    engine::GameObject* o = other->gameObject();
    if (!o->CompareTag(Helper::TagHead)) return;
    const engine::Transform* root = o->transform().parent();
    // Bots' heads are turned away here: the head's parent must carry the player's tag.
    if (root && root->gameObject()->CompareTag(Helper::TagPlayer)) Collect();
}

void ArenaKey::Update() {
    // A gentle bob so the key catches the eye.
    t_ += engine::Time::DeltaTime();
    // The scale swings between 0.92 and 1.08, about once every 1.6 seconds. It is set on the
    // picture, not on the root that carries the collider.
    if (engine::Transform* picture = transform().childCount() ? transform().GetChild(0) : nullptr)
        picture->SetLocalScale(engine::Vec3{1, 1, 1} * (1.0f + 0.08f * std::sin(t_ * 4.0f)));
}

void ArenaKey::Collect() {
    if (collected_) return;
    // Set before anything is paid, so another touch or call finds the key already taken.
    collected_ = true;
    GameManager* gm = GameManager::Instance();
    if (gm) {
        DataLevel& record = gm->DataLevel();
        record.isKeyCollected = true;
        gm->PlayerDataManager().SetDataLevel(record);
        gm->Profile().AddKey(1, kSource);
    }
    // Switching the key off first means its disappearance does not depend on when Destroy takes
    // effect.
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
}

void ArenaKeyPlacer::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->GameStateController().HasState()) return;
    const GameState state = gm->GameStateController().CurrentGameState();
    // A match starts when the game enters IN_GAME (from the lobby, or a retry's reload).
    if (state == GameState::IN_GAME && hadState_ && previous_ != GameState::IN_GAME && previous_ != GameState::REVIVE)
        PlaceKey();
    previous_ = state;
    hadState_ = true;
}

engine::GameObject* ArenaKeyPlacer::PlaceKey() {
    GameManager* gm = GameManager::Instance();
    LevelManager* level = LevelManager::SharedInstance();
    if (!gm || !level) return nullptr;
    DataLevel& record = gm->DataLevel();
    // The record is written only if the last match left the flag set.
    if (record.isKeyCollected) {
        record.isKeyCollected = false;
        gm->PlayerDataManager().SetDataLevel(record);
    }
    engine::World& w = level->world();
    engine::GameObject* root = w.CreateGameObject(kKeyName, &level->transform());
    root->tag = "Key";
    const int layer = engine::Physics2D::NameToLayer("Consumable");
    root->layer = layer >= 0 ? layer : 0;
    auto* col = root->AddComponent<engine::CircleCollider2D>();
    col->SetRadius(ArenaKey::kRadius);
    col->SetTrigger(true);
    // Somewhere between a quarter and three fifths of the way to the bound, never on the spawn.
    const float half = level->MapSize() * 0.5f;
    const float angle = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // On a map of size 100 the half is 50, so the key lies 12.5 to 30 units from the centre.
    const float radius = half * engine::Random::Range(0.25f, 0.6f);
    root->transform().SetPosition({std::cos(angle) * radius, std::sin(angle) * radius, 0});
    // Must stay the root's first child: ArenaKey::Update scales child 0.
    engine::GameObject* picture = w.CreateGameObject("Sprite", &root->transform());
    auto* sr = picture->AddComponent<engine::SpriteRenderer>();
    const std::string key = "key:128";
    engine::TextureId id = engine::Textures::Find(key);
    // The picture is made once and found again by its name in later matches.
    if (!id) id = engine::Textures::Add(content::art::MakeArt(key), key);
    // 128 pixels over 2.4 units is about 53.3 pixels per unit.
    sr->sprite = engine::Sprite::FromTexture(id, 128.0f / kKeySize);
    sr->sortingLayer = engine::SortingLayer::kFood;
    sr->sortingOrder = 20;
    sr->emission = 0.5f;
    sr->emissionColor = engine::Color{1.0f, 0.85f, 0.4f, 1};
    auto* key_ = root->AddComponent<ArenaKey>();
    g_current = key_;
    engine::Log::Info("A key lies in the arena this match");
    return root;
}

ArenaKey* ArenaKeyPlacer::CurrentKey() { return g_current.Get(); }

void AddArenaKeyPlacer(engine::GameObject& host) { host.AddComponent<ArenaKeyPlacer>(); }

}  // namespace game
