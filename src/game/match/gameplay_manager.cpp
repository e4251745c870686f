#include "game/match/gameplay_manager.h"

#include <cmath>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/arena/util_spawner.h"
#include "game/bots/bot_placement.h"
#include "game/core/game_manager.h"
#include "game/match/match_pools.h"
#include "game/worm/camera_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

namespace {
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
// A revive puts the worm back this much nearer the centre than where it died, so a death on the
// bound does not respawn it on the bound again.
constexpr float kReviveTowardCentre = 0.96f;
}  // namespace

GameplayManager::GameplayManager() { playerPfb = std::string(WormTemplates::kPlayer); }

engine::Transform* GameplayManager::PlayerParent() { return &transform(); }

WormManager* GameplayManager::SpawnPlayer() {
    WormManager* worm = playerManager.Get();
    if (!worm) {
        if (playerPfb.empty()) return nullptr;
        const std::string& path = playerPfb;
        engine::GameObject* root = world().templates().Instantiate(path, PlayerParent());
        worm = root ? root->GetComponent<WormManager>() : nullptr;
        if (!worm) {
            engine::Log::Error("The player's worm template '" + path + "' gave no worm; the match has no player");
            if (root) world().Destroy(root);
            return nullptr;
        }
        playerManager = worm;
        // The steering rides on the head.
        if (engine::Transform* head = worm->Head())
            if (!head->gameObject()->GetComponent<PlayerController>())
                head->gameObject()->AddComponent<PlayerController>();
    }
    worm->Init();
    worm->SpawnAt(engine::Vec3{}, engine::Quat::Identity());
    return worm;
}

void GameplayManager::StartGameplay() {
    StartPoolsInCanonicalOrder(world());
    SetShown(levelCanvas, true);
    if (WormManager* worm = SpawnPlayer()) {
        if (IsInvicible) worm->GetUtil(BoosterType::Invicibility);
        if (IsLonger) worm->EquipLonger();
    }
    // The camera follows the player's head, so it is set up once the worm is placed.
    if (GameManager* gm = GameManager::Instance())
        if (CameraController* camera = gm->MainCamera.Get()) camera->Init();
    // The arena starts filling: coins, food and power-ups ahead of the player.
    if (CoinSpawner* coins = CoinSpawner::SharedInstance()) coins->autoSpawn = true;
    if (FoodSpawner* food = FoodSpawner::SharedInstance()) food->autoSpawn = true;
    if (UtilSpawner* utils = UtilSpawner::SharedInstance()) utils->autoSpawn = true;
    SetShown(botParent, true);
    if (FoodSpawner* food = FoodSpawner::SharedInstance()) {
        food->SpawnAtStart();
        // The pools get the match's budget now, while the level opens, not in mid-match.
        std::vector<BotPlacement*> bots;
        if (engine::GameObject* parent = botParent.Get()) parent->GetComponentsInChildren<BotPlacement>(bots, true);
        PrewarmArenaPools(world(), food->type, static_cast<int>(bots.size()), food->foodAmountBound);
    }
    StartTime = Clock::now();
    if (GameManager* gm = GameManager::Instance()) gm->OnMatchStarted.Invoke();
}

void GameplayManager::StopMatch() {
    SetShown(levelCanvas, false);
    // A death has switched the worm off already; a win or a timeout takes it out of the arena.
    if (WormManager* worm = playerManager.Get()) worm->gameObject()->SetActive(false);
    Endtime = Clock::now();
}

void GameplayManager::Lose() { StopMatch(); }

void GameplayManager::Win() { StopMatch(); }

void GameplayManager::Revive() {
    // Carry the time played on from where it stopped: the time spent dead is left out.
    StartTime = Clock::now() - (Endtime - StartTime);
    if (WormManager* worm = playerManager.Get()) {
        engine::Transform* head = worm->Head();
        const engine::Vec3 where = head ? head->position() * kReviveTowardCentre : engine::Vec3{};
        // The worm comes back facing somewhere within a quarter turn of the arena's centre: a
        // worm that died at the wall and came back facing it would die again before the player
        // could steer.
        const float towardCentre = std::atan2(where.x, -where.y) * engine::kRad2Deg;
        const float angle = towardCentre + static_cast<float>(engine::Random::Range(-90, 90));
        worm->SpawnAt(where, engine::Quat::FromZAngle(angle));
        worm->EquipShield();
    } else {
        engine::Log::Error("A revive was asked for but the match has no player's worm");
    }
    SetShown(levelCanvas, true);
}

void GameplayManager::RetryGameplay() {
    if (GameManager* gm = GameManager::Instance()) {
        // The reloaded level's lobby makes way without a tap on Play.
        gm->OnMatchRetry.Invoke();
        gm->StartCurrentLevel();
        gm->retry = false;
    } else {
        engine::Log::Error("A retry was asked for but no GameManager exists");
    }
}

}  // namespace game
