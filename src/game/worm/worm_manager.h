#pragma once
// WormManager: the controller of one worm, the player's (root tagged "Player") or a bot's.
// It owns the chain (MassManager, on the same root), the head's contact detector
// (HeadColliderController on segment 0) and this match's WormStatistic. It wires the head's events
// to its reactions when enabled and removes them when disabled, applies the look, sheds food
// while boosting, runs the timed power-ups and handles death: corpse, then the player's worm is
// deactivated (ending the match) while a bot respawns at once at a free point of the arena.
//
// Callers: the match set-up calls Init (every worm), SpawnAt (the player) and
// EquipWardrobe(skin, flag, mask, color) (Coop teams); the steering sets IsMad and calls
// EnableMadFX / DisableMadFX; the bot brain calls SetSize and ActiveBody.
//
//   WormManager* worm = root->GetComponent<WormManager>();
//   worm->Init();
//   worm->SpawnAt({0, 0, 0}, engine::Quat::Identity());
//   // every frame, from the steering: set the head's rotation, then
//   worm->massManager->Move(); worm->massManager->FollowHead();

#include <array>
#include <optional>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/data/types.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_statistic.h"

namespace engine {
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace game {

class HeadColliderController;
class FlagManager;

class WormManager : public engine::Component {
public:
    // Head children the worm relies on.
    static constexpr int kHeadSpriteChild = 0;
    static constexpr int kFoodDetectorChild = 4;
    static constexpr int kFlagChild = 5;
    // Radius around a respawning bot that must be free of heads, and the number of tries.
    static constexpr float kRespawnClearance = 15.0f;
    // Room a respawning head needs off every body: its own radius at the greatest thickness and
    // a margin to turn away in.
    static constexpr float kRespawnBodyClearance = 3.0f;
    static constexpr int kRespawnTries = 64;
    // Respawn points keep this far inside the bound: a head placed in the wall it just died on
    // would stay in contact with it without a new touch and wander out of the arena.
    static constexpr float kRespawnEdgeMargin = 4.0f;
    // Boost sheds one food piece every this many frames.
    static constexpr int kEmitFoodFrames = 30;
    static constexpr int kEmitFoodPrice = 10;
    static constexpr int kEmitFoodScoreCost = 5;
    // Power-up durations: 2 × upgrade level + 10 seconds; fixed ones.
    static constexpr float kInvicibilitySeconds = 10.0f;
    static constexpr float kShieldSeconds = 3.0f;
    static constexpr int kLongerLength = 80;
    static constexpr float kMagnetScale = 3.0f;
    static constexpr float kMadEmission = 0.4f;

    // --- power-up flags ------------------------------------------------------------------
    bool IsSpeedUp = false;
    bool IsMad = false;
    bool IsZoomOut = false;
    bool IsGotMagnet = false;
    bool IsShield = false;
    bool IsScoreMultiple = false;
    // Running end-timer of Speed, Magnet, Zoom and Score, by BoosterType value.
    std::array<engine::RoutineHandle, 4> boosterRoutines{};

    // --- parts (found when created) --------------------------------------------------------
    engine::Handle<HeadColliderController> headColliderController;
    engine::Handle<engine::GameObject> foodDetector;  // head child 4; its scale is the magnet reach
    MassManager* massManager = nullptr;               // on the same object
    engine::Handle<::game::FlagManager> FlagManager;  // the flag on head child 5
    engine::Handle<engine::TrailRenderer> flagTrail;  // its trail

    ::game::WormStatistic WormStatistic;
    int skin = 0;
    int flag = 0;
    int mask = 0;
    // Colour of the segment sprites and the head outline; transparent black shows only the
    // body line. Coop gives team colours.
    engine::Color OutlineColor = engine::Color::Clear();

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Start of a match: fresh statistics, the equipped (player) or a random (bot) look.
    void Init();
    // Places the worm: head at `pos` turned by `rotation`, the body collapsed onto it, flag
    // cleared, root activated.
    void SpawnAt(engine::Vec3 pos, engine::Quat rotation);
    void ActiveBody(bool active);
    void SetSize(int length);

    // Look.
    void EquipWardrobe();
    // The player's worm: the equipped pet follows its head (a Character on the head).
    void FollowWithPet();
    void EquipWardrobe(int skinId, int flagId, int maskId, std::optional<engine::Color> color = std::nullopt);
    void ChangeSkin(int skinId);
    void ChangeFlag(int flagId);
    void ChangeMask(int maskId);

    // Power-ups (a pickup while one runs restarts its full duration).
    void GetUtil(BoosterType bt);
    void SpeedUp();
    void GetMagnet();
    void ZoomOut();
    void GetScoreMultiple();
    void GetInvicibility();
    void EquipShield();
    void EquipLonger();
    void EnableMadFX();
    void DisableMadFX();

    bool IsPlayer() const;
    engine::Transform* Head() const { return massManager ? massManager->head() : nullptr; }
    // Seconds a slotted power-up lasts for the player's current upgrade level.
    static float BoosterDuration(BoosterType bt);
    // The current match's player worm: the one tagged "Player" (null when none is alive).
    static WormManager* PlayerWorm();

    // Reactions wired to the head's events; public so the match code and tests can call them.
    void GrowUp();
    void AddScore(int score);  // the player's head calls it before raising OnGetScore
    void AddKills();
    void SpawnCorpse();
    void DestroySelf();
    void CheckEndgame();
    void PlayFoodSound();
    void PlayItemSound();
    void PlayHitSound();
    void EmitFood();

    // Picks the respawn point of a dead bot: a random point of the arena (kRespawnEdgeMargin
    // inside the bound) with no head within kRespawnClearance and no body within
    // kRespawnBodyClearance, or after kRespawnTries the roomiest try (logged): off the bodies if
    // any was, and farthest from every head.
    static engine::Vec3 FindRespawnPoint(float mapSize);

private:
    // The end-timers; each waits `seconds` (read when the power-up starts) and undoes it.
    engine::Routine SpeedUpResume(float seconds);
    engine::Routine MagnetResume(float seconds);
    engine::Routine ZoomResume(float seconds);
    engine::Routine ScoreMultipleResume(float seconds);
    engine::Routine InvicibilityResume(float seconds);
    engine::Routine ShieldResume(float seconds);
    void BrightFX(engine::SpriteRenderer* rnd, float magnitude);
    void SetBodyGlow(float magnitude);
    void FlagFollowScale();
    void ClearFlag();
    engine::SpriteRenderer* HeadSprite() const;
    void StopSlot(BoosterType bt);

    float flagBaseWidth_ = 1;
    static inline engine::Handle<WormManager> player_;
};

}  // namespace game
