// The timed power-ups of a worm and the glow of its boost (WormManager's power-up operations).

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/camera_controller.h"
#include "game/worm/shield_effect.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
// Resting opacity of the body line's sheen. SetBodyGlow adds its magnitude to this, so a glow of 0
// brings the sheen back to 0.22.
constexpr float kBaseHighlightAlpha = 0.22f;

// Tells the worm's protection effect which protection began (the effect shows while IsShield).
void ShowProtection(WormManager& worm, WormShieldEffect::Look look, float seconds) {
    // A worm without the effect component is protected without any picture. Show only stores the
    // look and end time; the bubble and rim appear in the effect's LateUpdate once it sees
    // IsShield, so callers must raise that flag as well.
    if (WormShieldEffect* fx = worm.gameObject()->GetComponentInChildren<WormShieldEffect>(true))
        fx->Show(look, seconds);
}
}  // namespace

// Seconds a timed power-up lasts: 10 plus 2 per booster level, so level 3 gives 2 * 3 + 10 = 16.
// Without a GameManager, or with a negative level, it stays at 10.
float WormManager::BoosterDuration(BoosterType bt) {
    int level = 0;
    if (const GameManager* gm = GameManager::Instance())
        level = std::max(0, gm->PlayerDataManager().GetBoosterLevel(static_cast<int>(bt)));
    return 2.0f * static_cast<float>(level) + 10.0f;
}

// Cancels the running timer of one power-up before a new one starts. Otherwise the old timer would
// end the renewed effect early: with 10-second boosts taken at 0 s and 6 s, it would stop at 10 s
// instead of 16 s. An empty slot is left alone.
void WormManager::StopSlot(BoosterType bt) {
    engine::RoutineHandle& slot = boosterRoutines[static_cast<std::size_t>(bt)];
    if (slot) StopCoroutine(slot);
    slot = {};
}

void WormManager::GetUtil(BoosterType bt) {
    switch (bt) {
        case BoosterType::Speed: SpeedUp(); break;
        case BoosterType::Magnet: GetMagnet(); break;
        case BoosterType::Zoom:
            // The camera is reached through one shared instance, so a bot picking up a zoom must
            // not move the player's view.
            if (PlayerWorm() == this) ZoomOut();
            break;
        case BoosterType::Score:
            if (PlayerWorm() == this) GetScoreMultiple();
            break;
        case BoosterType::Invicibility:
            IsShield = true;
            ShowProtection(*this, WormShieldEffect::Look::Invincible, kInvicibilitySeconds);
            StartCoroutine(InvicibilityResume(kInvicibilitySeconds));
            break;
        default: break;
    }
    // The player's power-ups show their bar on the match's interface (bots' never do).
    if (!IsPlayer()) return;
    const LevelManager* level = LevelManager::SharedInstance();
    // The level manager or its match can be absent; the effect has then still been applied and
    // only the bar is not announced.
    if (MatchController* match = level ? level->GetGameplayManager() : nullptr) match->OnPlayerBooster.Invoke(bt);
}

void WormManager::SpeedUp() {
    if (IsSpeedUp) StopSlot(BoosterType::Speed);
    // The mass manager holds its own copy of the flag, so both must be set here and cleared
    // together in SpeedUpResume.
    if (massManager) massManager->IsSpeedUp = true;
    IsSpeedUp = true;
    boosterRoutines[static_cast<std::size_t>(BoosterType::Speed)] =
        StartCoroutine(SpeedUpResume(BoosterDuration(BoosterType::Speed)));
}

engine::Routine WormManager::SpeedUpResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (massManager) massManager->IsSpeedUp = false;
    IsSpeedUp = false;
    // Emptied on normal expiry so the slot does not keep a handle to a finished routine.
    boosterRoutines[static_cast<std::size_t>(BoosterType::Speed)] = {};
}

void WormManager::GetMagnet() {
    if (IsGotMagnet) StopSlot(BoosterType::Magnet);
    IsGotMagnet = true;
    // The scale is set outright, not multiplied, so a second magnet while one is active renews the
    // time without widening the reach again.
    if (engine::GameObject* detector = foodDetector.Get())
        detector->transform().SetLocalScale({kMagnetScale, kMagnetScale, kMagnetScale});
    boosterRoutines[static_cast<std::size_t>(BoosterType::Magnet)] =
        StartCoroutine(MagnetResume(BoosterDuration(BoosterType::Magnet)));
}

engine::Routine WormManager::MagnetResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Looked up again after the wait because the detector may have gone in the meantime.
    if (engine::GameObject* detector = foodDetector.Get()) detector->transform().SetLocalScale(engine::Vec3::One());
    IsGotMagnet = false;
    boosterRoutines[static_cast<std::size_t>(BoosterType::Magnet)] = {};
}

void WormManager::ZoomOut() {
    if (IsZoomOut) StopSlot(BoosterType::Zoom);
    IsZoomOut = true;
    if (CameraController* camera = CameraController::Instance()) camera->ZoomOut();
    boosterRoutines[static_cast<std::size_t>(BoosterType::Zoom)] =
        StartCoroutine(ZoomResume(BoosterDuration(BoosterType::Zoom)));
}

engine::Routine WormManager::ZoomResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    IsZoomOut = false;
    boosterRoutines[static_cast<std::size_t>(BoosterType::Zoom)] = {};
    if (CameraController* camera = CameraController::Instance()) camera->ZoomNormal();
}

void WormManager::GetScoreMultiple() {
    if (IsScoreMultiple) StopSlot(BoosterType::Score);
    IsScoreMultiple = true;
    // Fixed at 2, so overlapping score boosters restart the time and do not stack to 4.
    WormStatistic.SetScoreMultiple(2);
    boosterRoutines[static_cast<std::size_t>(BoosterType::Score)] =
        StartCoroutine(ScoreMultipleResume(BoosterDuration(BoosterType::Score)));
}

engine::Routine WormManager::ScoreMultipleResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    IsScoreMultiple = false;
    WormStatistic.SetScoreMultiple(1);
    boosterRoutines[static_cast<std::size_t>(BoosterType::Score)] = {};
}

void WormManager::GetInvicibility() {
    IsShield = true;
    ShowProtection(*this, WormShieldEffect::Look::Invincible, kInvicibilitySeconds);
    StartCoroutine(InvicibilityResume(kInvicibilitySeconds));
}

engine::Routine WormManager::InvicibilityResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    IsShield = false;
}

void WormManager::EquipShield() {
    IsShield = true;
    ShowProtection(*this, WormShieldEffect::Look::Shield, kShieldSeconds);
    StartCoroutine(ShieldResume(kShieldSeconds));
}

engine::Routine WormManager::ShieldResume(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    IsShield = false;
}

void WormManager::EquipLonger() {
    SetSize(kLongerLength);
    EquipWardrobe();
}

void WormManager::EnableMadFX() {
    if (massManager) massManager->SetMadBreathe(true);
    BrightFX(HeadSprite(), kMadEmission);
    SetBodyGlow(kMadEmission);
}

void WormManager::DisableMadFX() {
    if (massManager) massManager->SetMadBreathe(false);
    BrightFX(HeadSprite(), 0);
    SetBodyGlow(0);
}

void WormManager::BrightFX(engine::SpriteRenderer* rnd, float magnitude) {
    if (rnd) rnd->emission = magnitude;
}

void WormManager::SetBodyGlow(float magnitude) {
    // The body line glows through a brighter sheen along its length.
    if (!massManager) return;
    // Opacity is capped at 1: magnitude 0.5 gives 0.72, and anything from 0.78 up gives the full
    // sheen.
    if (engine::StripRenderer* line = massManager->lineRenderer.Get())
        line->highlightColor.a = std::min(1.0f, kBaseHighlightAlpha + magnitude);
}

}  // namespace game
