/*
 * Reacts to what a worm's head touches and keeps the worm's look, flag and score in step with
 * those events. Awake finds the parts, and OnEnable then hangs the reactions on the head's contact
 * events, so a worm without a contact detector gets none. Init chooses the skin, flag and mask,
 * and SpawnAt folds the whole chain onto one point. The segments belong to MassManager, whose
 * massPoses and massList are indexed together up to massCount, with the head at index 0. Changes
 * of length or thickness made here are followed by FlagFollowScale, so the flag keeps the body's
 * proportions.
 */
#include "game/worm/worm_manager.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"
#include "game/arena/arena_placement.h"
#include "game/arena/food_spawner.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/helper.h"
#include "game/data/player_data_manager.h"
#include "game/worm/camera_controller.h"
#include "game/worm/flag_manager.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/pet_controller.h"
#include "game/worm/vibration.h"
#include "game/worm/worm_template.h"

namespace game {

namespace {

// Null without a game manager; the look code then falls back to the built-in art and its counts.
const SkinList* Skins() {
    const GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager().skinList : nullptr;
}

// A missing level counts as vibration off.
bool VibrationOn() {
    const LevelManager* level = LevelManager::SharedInstance();
    return level && level->enableVibration;
}

}  // namespace

// --- creation and wiring ---------------------------------------------------------------------

void WormManager::Awake() {
    massManager = GetComponent<MassManager>();
    if (!massManager) {
        engine::Log::Error("WormManager '" + std::string(name()) + "' has no MassManager beside it");
        return;
    }
    // Must precede Head(), which reads the head through massManager.
    massManager->Init();
    boosterRoutines = {};
    engine::Transform* head = Head();
    if (!head) {
        engine::Log::Error("Worm '" + std::string(name()) + "' has no head");
        return;
    }
    headColliderController = head->gameObject()->GetComponent<HeadColliderController>();
    // Children are found by position, not by name. The template creates Sprite, Body, Pet, Feeler,
    // FoodDetector, Flag, so the detector is 4 and the flag 5; a new child must go after them or
    // both indices shift.
    if (engine::Transform* detector = head->GetChild(kFoodDetectorChild)) foodDetector = detector->gameObject();
    if (engine::Transform* flagT = head->GetChild(kFlagChild)) {
        FlagManager = flagT->gameObject()->GetComponent<::game::FlagManager>();
        flagTrail = flagT->gameObject()->GetComponent<engine::TrailRenderer>();
        // Remembered once as the width at scale 1, so later rescaling multiplies this base and
        // does not compound on an already scaled width.
        if (engine::TrailRenderer* trail = flagTrail.Get()) flagBaseWidth_ = trail->widthMultiplier;
    }
    if (!headColliderController) engine::Log::Error("Worm '" + std::string(name()) + "' has no head contact detector");
    if (IsPlayer()) player_ = this;
}

void WormManager::OnEnable() {
    HeadColliderController* hc = headColliderController.Get();
    if (!hc) return;
    const bool player = IsPlayer();
    if (player) player_ = this;
    // The wiring counts on handlers running in the order they subscribe. The corpse comes before
    // DestroySelf, which moves a bot's chain to its respawn point; the other way round the food
    // would drop there. CheckEndgame follows DestroySelf because it asks whether the player's root
    // is still active.
    hc->OnHitEnemy.Subscribe([this] { SpawnCorpse(); }, this);
    hc->OnHitEnemy.Subscribe([this] { DestroySelf(); }, this);
    hc->OnHitBound.Subscribe([this] { SpawnCorpse(); }, this);
    hc->OnHitBound.Subscribe([this] { DestroySelf(); }, this);
    hc->OnHitFood.Subscribe([this] { GrowUp(); }, this);
    hc->OnHitUtil.Subscribe([this](BoosterType bt) { GetUtil(bt); }, this);
    if (player) {
        hc->OnHitEnemy.Subscribe([this] { CheckEndgame(); }, this);
        hc->OnHitEnemy.Subscribe([this] { PlayHitSound(); }, this);
        hc->OnHitBound.Subscribe([this] { CheckEndgame(); }, this);
        hc->OnHitBound.Subscribe([this] { PlayHitSound(); }, this);
        hc->OnHitFood.Subscribe([this] { PlayFoodSound(); }, this);
        hc->OnHitUtil.Subscribe([this](BoosterType) { PlayItemSound(); }, this);
    } else {
        // Raised on the bot that ran into the player, so both the hit feedback and the kill belong
        // to the player although this worm handles them.
        hc->OnHitPlayer.Subscribe([this] { PlayHitSound(); }, this);
        hc->OnHitPlayer.Subscribe([this] { AddKills(); }, this);
    }
}

void WormManager::OnDisable() {
    HeadColliderController* hc = headColliderController.Get();
    if (!hc) return;
    // The handlers capture a raw `this`, which is also the key they were subscribed under, so one
    // call drops all of this worm's handlers on that event. Left in place, they would double up at
    // the next OnEnable and one piece of food would grow the worm twice.
    hc->OnHitEnemy.Unsubscribe(this);
    hc->OnHitPlayer.Unsubscribe(this);
    hc->OnHitFood.Unsubscribe(this);
    hc->OnHitUtil.Unsubscribe(this);
    hc->OnHitBound.Unsubscribe(this);
    hc->OnGetScore.Unsubscribe(this);
    hc->OnGetCoin.Unsubscribe(this);
}

// The beat is the global frame count, not the time since the boost began. At 60 frames a second a
// boosting worm sheds twice a second, and a boost lasting from frame 31 to frame 59 sheds nothing.
void WormManager::Update() {
    // Shedding counts frames of game time: a paused game sheds nothing.
    if (IsMad && engine::Time::DeltaTime() > 0 && engine::Time::FrameCount() % kEmitFoodFrames == 0) EmitFood();
}

bool WormManager::IsPlayer() const { return gameObject()->CompareTag(Helper::TagPlayer); }

WormManager* WormManager::PlayerWorm() {
    // The tag is checked again on the cached worm; if the handle is empty or the tag has changed,
    // the world is searched by tag and the result cached. Null when there is no current world or
    // no tagged root with a WormManager.
    if (WormManager* p = player_.Get(); p && p->IsPlayer()) return p;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    engine::GameObject* root = world->FindWithTag(Helper::TagPlayer);
    WormManager* found = root ? root->GetComponent<WormManager>() : nullptr;
    if (found) player_ = found;
    return found;
}

// --- match set-up and placement ----------------------------------------------------------------

void WormManager::Init() {
    // The member has the same name as its type and hides it inside the class, so the type needs
    // the full qualifier.
    WormStatistic = ::game::WormStatistic{};
    const SkinList* skins = Skins();
    if (IsPlayer()) {
        if (const GameManager* gm = GameManager::Instance()) {
            const PlayerDataManager& data = gm->PlayerDataManager();
            skin = data.GetIdEquipSkin(TypeEquipment::SKIN);
            flag = data.GetIdEquipSkin(TypeEquipment::FLAG);
            mask = data.GetIdEquipSkin(TypeEquipment::MASK);
        }
    } else {
        // Bots draw from the loaded lists, or from the built-in art when a list is empty. A flag
        // draw of 0 means no flag, and mask 0 keeps the skin's own head.
        const int wardrobes = skins && !skins->Wardrobes.empty() ? static_cast<int>(skins->Wardrobes.size())
                                                                 : content::art::kSkinCount;
        const int flags = skins && !skins->Flags.empty() ? static_cast<int>(skins->Flags.size())
                                                         : content::art::kFaceCount;
        skin = engine::Random::Range(0, wardrobes);
        flag = engine::Random::Range(0, flags);
        mask = 0;
    }
    if (HeadColliderController* hc = headColliderController.Get()) hc->RefreshMode();
    EquipWardrobe();
    FlagFollowScale();
    if (IsPlayer()) FollowWithPet();
}

// The player's equipped pet trots after the head (none for -1).
void WormManager::FollowWithPet() {
    engine::Transform* head = Head();
    if (!head) return;
    auto* character = head->gameObject()->GetComponent<Character>();
    // Added only when absent, so a second Init reuses the same Character. The pet templates are
    // likewise registered once per world, with template 0 standing for the whole set.
    if (!character) character = head->gameObject()->AddComponent<Character>();
    if (!world().templates().Has(PetTemplatePath(0))) RegisterPetTemplates(world());
    character->InitPet();
}

// Does nothing, not even activate the root, when there is no chain or it is empty.
void WormManager::SpawnAt(engine::Vec3 pos, engine::Quat rotation) {
    if (!massManager || massManager->massCount <= 0) return;
    MassManager& m = *massManager;
    engine::Transform* head = m.head();
    m.massPoses[0] = pos;
    head->SetPosition(pos);
    head->SetRotation(rotation);
    // Cleared after the head has moved; otherwise the trail would stretch from the old place to
    // the new one.
    ClearFlag();
    for (int k = 1; k < m.massCount; ++k) {
        // Each pose copies the one before it, so the head's new position runs down the chain: pose
        // 1 takes pose 0, pose 2 takes pose 1, and so on.
        m.massPoses[static_cast<std::size_t>(k)] = m.massPoses[static_cast<std::size_t>(k - 1)];
        m.massList[static_cast<std::size_t>(k)]->SetPosition(pos);
    }
    // The body line is rebuilt from the collapsed chain before the root is activated, so the worm
    // does not appear with its old shape.
    m.RefreshLine();
    gameObject()->SetActive(true);
}

void WormManager::ActiveBody(bool active) {
    if (!massManager) return;
    massManager->ActiveBody(active);
    // ChangeSkin paints only the segments counted at the time of the call, so the look is applied
    // again when the body comes back.
    if (active) EquipWardrobe();
}

void WormManager::SetSize(int length) {
    if (!massManager) return;
    massManager->SetSize(length);
    FlagFollowScale();
}

void WormManager::FlagFollowScale() {
    const float scale = massManager ? massManager->scaleSize : 1.0f;
    // A FlagManager gets the bare scale, while a plain trail gets base width times scale: with the
    // template's 0.55 and a scale of 2 that is 1.1.
    if (::game::FlagManager* fm = FlagManager.Get()) {
        fm->SetWidth(scale);
        return;
    }
    if (engine::TrailRenderer* trail = flagTrail.Get()) trail->widthMultiplier = flagBaseWidth_ * scale;
}

void WormManager::ClearFlag() {
    if (::game::FlagManager* fm = FlagManager.Get()) {
        fm->Clear();
    } else if (engine::TrailRenderer* trail = flagTrail.Get()) {
        trail->Clear();
    }
}

// --- look ------------------------------------------------------------------------------------------

engine::SpriteRenderer* WormManager::HeadSprite() const {
    engine::Transform* head = Head();
    engine::Transform* child = head ? head->GetChild(kHeadSpriteChild) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

void WormManager::EquipWardrobe() {
    // Skin goes before mask: ChangeSkin sets the plain head picture and settles `skin`, then
    // ChangeMask replaces that picture using the same skin.
    ChangeSkin(skin);
    ChangeFlag(flag);
    ChangeMask(mask);
}

void WormManager::EquipWardrobe(int skinId, int flagId, int maskId, std::optional<engine::Color> color) {
    skin = skinId;
    flag = flagId;
    mask = maskId;
    // Without a colour the outline becomes white at quarter strength, not the transparent default
    // of the field. It is set before the skin is applied because ChangeSkin does the painting.
    OutlineColor = color.value_or(engine::Color{1, 1, 1, 0.25f});
    EquipWardrobe();
}

void WormManager::ChangeSkin(int skinId) {
    if (!massManager) return;
    const SkinList* skins = Skins();
    const int count = skins && !skins->Wardrobes.empty() ? static_cast<int>(skins->Wardrobes.size())
                                                         : content::art::kSkinCount;
    if (skinId < 0 || skinId >= count) {
        engine::Log::Warning("Skin " + std::to_string(skinId) + " does not exist; skin 0 is worn");
        skinId = 0;
    }
    // Stores the corrected id, so a bad one is reported once and the masked head is later built
    // from a skin that exists.
    skin = skinId;
    // Head and body must both be in the list; if either is missing, both come from the built-in
    // art, so the two always match.
    const bool fromList = skins && skinId < static_cast<int>(skins->Wardrobes.size()) &&
                          skins->Wardrobes[static_cast<std::size_t>(skinId)].head &&
                          skins->Wardrobes[static_cast<std::size_t>(skinId)].body;
    const engine::Sprite headSprite =
        fromList ? WormSpriteOfTexture(skins->Wardrobes[static_cast<std::size_t>(skinId)].head, true)
                 : WormHeadSprite(skinId);
    const engine::Sprite bodySprite =
        fromList ? WormSpriteOfTexture(skins->Wardrobes[static_cast<std::size_t>(skinId)].body, false)
                 : WormBodySprite(skinId);

    if (engine::SpriteRenderer* sr = HeadSprite()) {
        sr->sprite = headSprite;
        if (!(OutlineColor == engine::Color::Clear()))
            if (engine::Transform* outline = sr->transform().GetChild(0))
                if (auto* osr = outline->gameObject()->GetComponent<engine::SpriteRenderer>())
                    osr->color = OutlineColor;
    }
    MassManager& m = *massManager;
    // Starts at 1 because segment 0 is the head, whose outline is handled above.
    for (int k = 1; k < m.massCount; ++k)
        if (auto* ssr = m.massList[static_cast<std::size_t>(k)]->gameObject()->GetComponent<engine::SpriteRenderer>())
            ssr->color = OutlineColor;
    // The picture's height over 100 is the line's width factor, and the tile length keeps its
    // proportions. A 128 by 64 picture gives 0.64 and 0.64 × 128 / 64 = 1.28. An empty sprite
    // gives 0 for both, and the check avoids dividing by zero.
    m.lineRendererWidthModifier = bodySprite.size.y / 100.0f;
    m.bodyTileLength = bodySprite.size.y > 0 ? m.lineRendererWidthModifier * bodySprite.size.x / bodySprite.size.y : 0;
    if (engine::StripRenderer* line = m.lineRenderer.Get()) {
        line->SetTexture(bodySprite);
        m.RefreshLine();
    }
}

void WormManager::ChangeFlag(int flagId) {
    engine::Transform* head = Head();
    engine::Transform* flagT = head ? head->GetChild(kFlagChild) : nullptr;
    if (!flagT) return;
    // Flag 0 and below mean no flag. The object is hidden and the `flag` field is left as it was.
    if (flagId <= 0) {
        flagT->gameObject()->SetActive(false);
        return;
    }
    const SkinList* skins = Skins();
    engine::Sprite sprite;
    // A listed texture wins; an id beyond the list, or with an empty entry, falls back to the
    // painted banner if one exists for it.
    if (skins && flagId < static_cast<int>(skins->Flags.size()) && skins->Flags[static_cast<std::size_t>(flagId)]) {
        sprite = engine::Sprite::FromTexture(skins->Flags[static_cast<std::size_t>(flagId)]);
    } else if (flagId < content::art::kFaceCount) {
        sprite = WormFlagSprite(flagId);
    } else {
        engine::Log::Warning("Flag " + std::to_string(flagId) + " does not exist; no flag is shown");
        flagT->gameObject()->SetActive(false);
        return;
    }
    flagT->gameObject()->SetActive(true);
    if (::game::FlagManager* fm = FlagManager.Get()) {
        fm->SetTexture(sprite);
    } else if (engine::TrailRenderer* trail = flagTrail.Get()) {
        trail->SetTexture(sprite);
    }
}

void WormManager::ChangeMask(int maskId) {
    // Puts a mask on but does not take one off: returning to the bare head needs ChangeSkin, which
    // EquipWardrobe runs first.
    if (maskId <= 0) return;
    engine::SpriteRenderer* sr = HeadSprite();
    if (!sr) return;
    const SkinList* skins = Skins();
    if (skins && maskId < static_cast<int>(skins->Heads.size()) && skins->Heads[static_cast<std::size_t>(maskId)]) {
        sr->sprite = WormSpriteOfTexture(skins->Heads[static_cast<std::size_t>(maskId)], true);
    } else if (maskId <= content::art::kMaskCount) {
        sr->sprite = WormMaskedHeadSprite(skin, maskId);
    } else {
        engine::Log::Warning("Mask " + std::to_string(maskId) + " does not exist; the skin's head is kept");
    }
}

// --- reactions -------------------------------------------------------------------------------------

void WormManager::GrowUp() {
    if (!massManager) return;
    engine::Transform* last = massManager->GrowUp();
    if (last && massManager->massCount > 1)
        if (auto* sr = last->gameObject()->GetComponent<engine::SpriteRenderer>()) {
            // Keeps a new tail beneath the segments before it. Growing from 8 to 9 gives -9, while
            // the template's segments run from -1 downwards by index.
            sr->sortingOrder = -massManager->massCount;
            sr->color = OutlineColor;
        }
    FlagFollowScale();
}

void WormManager::AddScore(int score) { WormStatistic.AddScore(score); }

void WormManager::AddKills() {
    // Credits the player's record, not that of the worm this runs on.
    if (WormManager* player = PlayerWorm()) player->WormStatistic.AddKills();
}

void WormManager::SpawnCorpse() {
    if (massManager) massManager->SpawnCorpse();
}

void WormManager::EmitFood() {
    if (!massManager || massManager->massCount <= 0) return;
    // Shortened first, so the tail read below is the new last segment and the food lands just
    // behind it, against its heading. The player's cost goes through AddScore and is therefore
    // multiplied too: 5 points normally, 10 while the score factor is 2.
    massManager->ShortenOne();
    FlagFollowScale();
    // Boosting costs the player score; a bot's score is never moved.
    if (IsPlayer()) WormStatistic.AddScore(-kEmitFoodScoreCost);
    engine::Transform* tail = massManager->tail();
    const engine::Vec3 at = massManager->massPoses[static_cast<std::size_t>(massManager->massCount - 1)] - tail->up();
    if (FoodSpawner* food = FoodSpawner::SharedInstance()) food->Spawn(at, kEmitFoodPrice, 0);
}

void WormManager::DestroySelf() {
    // The end-timers are stopped first, so none left from this life can fire into the next; what
    // they would have undone is reset by hand below.
    StopAllCoroutines();
    boosterRoutines = {};
    // Has to run while IsMad is still set, since the flag is what tells that there is an effect to
    // remove.
    if (IsMad) DisableMadFX();
    IsGotMagnet = false;
    IsSpeedUp = false;
    IsMad = false;
    IsZoomOut = false;
    IsScoreMultiple = false;
    if (massManager) {
        // MassManager keeps its own copies of these two flags, so they are cleared in both places.
        massManager->IsMad = false;
        massManager->IsSpeedUp = false;
    }
    WormStatistic.SetScoreMultiple(1);
    // Undoes the magnet, whose reach is the detector's scale.
    if (engine::GameObject* detector = foodDetector.Get()) detector->transform().SetLocalScale(engine::Vec3::One());
    ClearFlag();

    if (IsPlayer()) {
        // The power-up bars go with the worm's power-ups.
        if (const LevelManager* level = LevelManager::SharedInstance())
            if (MatchController* match = level->GetGameplayManager()) match->OnPlayerDied.Invoke();
        if (CameraController* camera = CameraController::Instance()) camera->ZoomNormal();
        // Comes last, after the listeners and the camera have been told.
        gameObject()->SetActive(false);
        return;
    }
    const LevelManager* level = LevelManager::SharedInstance();
    const float mapSize = level ? level->mapSize : arena::kDefaultMapSize;
    // A bot is not destroyed: the same object is moved to a new place and goes on.
    SpawnAt(FindRespawnPoint(mapSize), engine::Quat::Identity());
}

engine::Vec3 WormManager::FindRespawnPoint(float mapSize) {
    static const engine::LayerMask heads = engine::LayerMask::GetMask({"Head"});
    static const engine::LayerMask bodies = engine::LayerMask::GetMask({Helper::LayerMass});
    // Kept between searches: a crowded arena respawns bots every few frames.
    static thread_local std::vector<engine::Collider2D*> near;
    engine::Vec3 best{};
    bool bestOnBody = true;
    // Start values that any first try beats: on a body, with a clearance below zero.
    float bestClearance = -1;
    // The margin comes off both sides: a map of 100 leaves 92, so points run from -46 to 46. A map
    // of 8 or less leaves 0 and every try is the centre.
    const float span = std::max(0.0f, mapSize - 2 * kRespawnEdgeMargin);
    for (int i = 0; i < kRespawnTries; ++i) {
        const float r1 = engine::Random::Value();
        const float r2 = engine::Random::Value();
        const engine::Vec3 p{span * (r1 - 0.5f), span * (r2 - 0.5f), 0};
        // A head put down on a body touches it at once and dies again where it appeared.
        const bool onBody = engine::Physics2D::OverlapCircle(p.xy(), kRespawnBodyClearance, bodies);
        // The head query is skipped when the point already lies on a body; a point clear of both
        // ends the search at once.
        if (!onBody && !engine::Physics2D::OverlapCircle(p.xy(), kRespawnClearance, heads)) return p;
        near.clear();
        engine::Physics2D::OverlapCircleAll(p.xy(), kRespawnClearance, heads, near);
        // Starts at the search radius and drops to the nearest head centre: heads at 6 and 11 give
        // 6. With no head near it stays 15.
        float clearance = kRespawnClearance;
        for (engine::Collider2D* c : near)
            clearance = std::min(clearance, engine::Vec3::Distance(c->transform().position(), p));
        // Off every body first, then as far from the heads as the tries allow.
        if ((bestOnBody && !onBody) || (onBody == bestOnBody && clearance > bestClearance)) {
            // Being off the bodies outranks distance: an off-body point with clearance 4 replaces
            // an on-body one with 12, and a later off-body point with 3 does not replace it.
            bestOnBody = onBody;
            bestClearance = clearance;
            best = p;
        }
    }
    // A packed arena fails often: the line is the same every time, so it is made once.
    static const std::string crowded = "No free respawn point after " + std::to_string(kRespawnTries) +
                                       " tries; the worm respawns at the roomiest one found";
    engine::Log::Warning(crowded);
    return best;
}

void WormManager::CheckEndgame() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const GameState state = gm->GameStateController().CurrentGameState();
    // In any other state the hit is ignored, so a match that has already moved on is not ended
    // again.
    if (state != GameState::REVIVE && state != GameState::IN_GAME) return;
    WormManager* player = PlayerWorm();
    // A player that cannot be found counts as dead.
    const bool playerAlive = player ? player->gameObject()->activeInHierarchy() : false;
    if (playerAlive) return;
    if (LevelManager* level = LevelManager::SharedInstance()) level->EndGame(LevelResult::Lose);
}

void WormManager::PlayFoodSound() {
    // No sound is played here: the event asks its listeners for the feedback, and it goes out even
    // when vibration is off.
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerFeedback.Invoke(PlayerFeedback::Food);
    if (VibrationOn()) Vibration::Vibrate(Vibration::kEatFoodMs);
}

void WormManager::PlayItemSound() {
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerFeedback.Invoke(PlayerFeedback::Item);
    if (VibrationOn()) Vibration::Vibrate(Vibration::kPowerUpMs);
}

// Runs for the player's own death and, through a bot's OnHitPlayer, for a kill, so both give the
// same feedback and the same 120 ms buzz.
void WormManager::PlayHitSound() {
    if (GameManager* gm = GameManager::Instance()) gm->OnPlayerFeedback.Invoke(PlayerFeedback::Hit);
    if (VibrationOn()) Vibration::Vibrate(Vibration::kHitMs);
}

}  // namespace game
