/*
 * Dresses a preview worm by swapping the pictures on its head sprite, body strip and flag strip,
 * and builds that worm from scratch. Pictures come from the player data's lists where they have an
 * entry, and from the generated art otherwise. Skin and mask share the one head sprite, so the
 * skin has to be shown first and the mask after it. Keeping an item also passes the three current
 * ids to the lobby's worm, while a preview leaves those ids untouched. BuildPreviewWorm wires the
 * parts but sets no skin, so Init or another showing call has to follow.
 */
#include "game/worm/skin_character_controller.h"

#include <algorithm>
#include <string>

#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/render/sorting_layer.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/cascader_rotate.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

namespace {

// Null without a GameManager; callers then fall back to the generated art. The pointer leads into
// the player data itself, not to a copy.
const SkinList* Skins() {
    const GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager().skinList : nullptr;
}

// An id outside the list gives an empty texture id, which callers test as false to pick the
// generated picture.
engine::TextureId ListEntry(const std::vector<engine::TextureId>& list, int id) {
    return id >= 0 && id < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(id)] : engine::TextureId{};
}

// The player data's list, once filled, decides how many skins exist; the generated art's count
// applies only while that list is missing or empty.
int SkinCount() {
    const SkinList* skins = Skins();
    return skins && !skins->Wardrobes.empty() ? static_cast<int>(skins->Wardrobes.size()) : content::art::kSkinCount;
}

}  // namespace

// --- pictures --------------------------------------------------------------------------------

engine::Sprite SkinCharacterController::SkinHead(int skin) {
    const SkinList* skins = Skins();
    // An entry without a head picture falls through as well, so a partly filled list still yields
    // a generated head.
    if (skins && skin >= 0 && skin < static_cast<int>(skins->Wardrobes.size()))
        if (engine::TextureId head = skins->Wardrobes[static_cast<std::size_t>(skin)].head)
            return WormSpriteOfTexture(head, true);
    return WormHeadSprite(skin);
}

engine::Sprite SkinCharacterController::SkinBody(int skin) {
    const SkinList* skins = Skins();
    if (skins && skin >= 0 && skin < static_cast<int>(skins->Wardrobes.size()))
        if (engine::TextureId body = skins->Wardrobes[static_cast<std::size_t>(skin)].body)
            return WormSpriteOfTexture(body, false);
    return WormBodySprite(skin);
}

engine::Sprite SkinCharacterController::FlagFace(int flag) {
    if (const SkinList* skins = Skins())
        if (engine::TextureId face = ListEntry(skins->Flags, flag)) return engine::Sprite::FromTexture(face);
    return WormFlagSprite(flag);
}

engine::Sprite SkinCharacterController::MaskedHead(int skin, int mask) {
    // A listed head is chosen by mask alone; only the generated picture takes the skin into
    // account.
    if (const SkinList* skins = Skins())
        if (engine::TextureId head = ListEntry(skins->Heads, mask)) return WormSpriteOfTexture(head, true);
    return WormMaskedHeadSprite(skin, mask);
}

// --- showing -----------------------------------------------------------------------------------

engine::SpriteRenderer* SkinCharacterController::Head() const { return wormSkin.empty() ? nullptr : wormSkin[0].Get(); }

void SkinCharacterController::ShowSkin(int skin) {
    if (skin < 0 || skin >= SkinCount()) {
        engine::Log::Warning("Skin " + std::to_string(skin) + " does not exist; the preview shows skin 0");
        skin = 0;
    }
    if (engine::SpriteRenderer* head = Head()) head->sprite = SkinHead(skin);
    const engine::Sprite body = SkinBody(skin);
    // A picture height of 100 counts as normal width, so a height of 50 gives 0.5. The wave
    // animation receives the same factor below.
    const float widthModifier = body.size.y / 100.0f;
    if (engine::StripRenderer* line = lineRenderer.Get()) {
        // For a body of 200 by 50 the factor is 0.5 and the tiling 50 / (200 * 0.5) = 0.5. A
        // sprite without a size keeps the old tiling, which avoids a division by zero.
        line->SetTexture(body);
        // One repeat of the body pattern is as long as the picture is at this width.
        if (body.size.x > 0 && body.size.y > 0) line->textureTiling = body.size.y / (body.size.x * widthModifier);
    }
    // The global qualifier is needed because the member of the same name hides the type inside
    // this class.
    if (::game::ShopCharacterAnimation* anim = ShopCharacterAnimation.Get())
        anim->LineRendererWidthModifier = widthModifier;
}

void SkinCharacterController::ShowFlag(int flag) {
    engine::StripRenderer* strip = flagRenderer.Get();
    if (!strip) return;
    if (flag != 0 && (flag < 0 || flag >= content::art::kFaceCount)) {
        engine::Log::Warning("Flag " + std::to_string(flag) + " does not exist; the preview shows no flag");
        flag = 0;
    }
    if (flag == 0) {
        // Switching the object off also makes LateUpdate skip the flag, since it tests
        // isActiveAndEnabled.
        strip->gameObject()->SetActive(false);
        return;
    }
    strip->gameObject()->SetActive(true);
    strip->SetTexture(FlagFace(flag));
}

void SkinCharacterController::ShowMask(int mask) {
    engine::SpriteRenderer* head = Head();
    if (!head) return;
    if (mask >= 1) {
        const SkinList* skins = Skins();
        const bool listed = skins && ListEntry(skins->Heads, mask);
        // A mask counts as existing if the player data lists a head for it or the generated art
        // has it, so listed ids may go beyond kMaskCount.
        if (listed || mask <= content::art::kMaskCount) {
            head->sprite = MaskedHead(currentSkin, mask);
            return;
        }
        engine::Log::Warning("Mask " + std::to_string(mask) + " does not exist; the preview shows the skin's head");
    }
    // Reached for 0, negative and unknown masks: writing the skin's own head again is what takes a
    // previous mask off.
    head->sprite = SkinHead(currentSkin);
}

void SkinCharacterController::Init() {
    if (const GameManager* gm = GameManager::Instance()) {
        const PlayerDataManager& data = gm->PlayerDataManager();
        currentSkin = data.GetIdEquipSkin(TypeEquipment::SKIN);
        currentFlag = data.GetIdEquipSkin(TypeEquipment::FLAG);
        currentMask = data.GetIdEquipSkin(TypeEquipment::MASK);
    } else {
        engine::Log::Warning("The preview worm has no player data; it shows its current look");
    }
    // Corrected here and not just inside ShowSkin, because ShowMask below picks the head from
    // currentSkin.
    if (currentSkin < 0 || currentSkin >= SkinCount()) {
        engine::Log::Warning("Skin " + std::to_string(currentSkin) + " is equipped but does not exist; skin 0 is shown");
        currentSkin = 0;
    }
    ShowSkin(currentSkin);
    ShowFlag(currentFlag);
    ShowMask(currentMask);
}

// Trying on a skin writes its plain head over a worn mask; Init brings the equipped look back.
void SkinCharacterController::PreviewWardrobe(TypeEquipment type, int idSkin) {
    switch (type) {
        case TypeEquipment::FLAG: ShowFlag(idSkin); break;
        case TypeEquipment::SKIN: ShowSkin(idSkin); break;
        case TypeEquipment::MASK: ShowMask(idSkin); break;
        case TypeEquipment::CUSTOMIZE: break;
    }
}

void SkinCharacterController::ChangeWardrobe(TypeEquipment currentItemType, int idSkin) {
    switch (currentItemType) {
        case TypeEquipment::FLAG:
            currentFlag = idSkin;
            ShowFlag(idSkin);
            break;
        case TypeEquipment::SKIN:
            // The stored id falls back to 0 like the picture, while ShowSkin gets the raw id so
            // that it can log the bad value.
            currentSkin = idSkin >= 0 && idSkin < SkinCount() ? idSkin : 0;
            ShowSkin(idSkin);
            // The mask stays on: the new skin is shown under it.
            if (currentMask >= 1) ShowMask(currentMask);
            break;
        case TypeEquipment::MASK:
            currentMask = idSkin;
            ShowMask(idSkin);
            break;
        case TypeEquipment::CUSTOMIZE: return;
    }
    DressLobbyWorm();
}

void SkinCharacterController::DressLobbyWorm() {
    const LevelManager* level = LevelManager::SharedInstance();
    engine::GameObject* lobby = level ? level->LobbyManager.Get() : nullptr;
    // Prefers the worm that owns the lobby's cascader and searches the whole lobby only if that
    // fails. With no level, lobby or worm, the choice is still kept in the preview.
    CascaderRotate* cascader = lobby ? lobby->GetComponentInChildren<CascaderRotate>(true) : nullptr;
    WormManager* worm = cascader ? cascader->gameObject()->GetComponentInParent<WormManager>() : nullptr;
    // The lobby's swimming worm carries no cascader of its own.
    if (!worm && lobby) worm = lobby->GetComponentInChildren<WormManager>(true);
    if (worm) worm->EquipWardrobe(currentSkin, currentFlag, currentMask);
}

void SkinCharacterController::LateUpdate() {
    engine::StripRenderer* flag = flagRenderer.Get();
    engine::StripRenderer* body = lineRenderer.Get();
    if (!flag || !body || !flag->isActiveAndEnabled()) return;
    // Position 0 is the head end and is skipped, so the flag normally takes positions 1 to 4. A
    // body of 3 positions leaves min(4, 2) = 2, the fewest that form a strip; below that the flag
    // keeps its last shape.
    const int count = std::min(kFlagPoints, body->positionCount() - 1);
    if (count < 2) return;
    flagPoints_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) flagPoints_[static_cast<std::size_t>(i)] = body->GetPosition(i + 1);
    flag->SetPositions(flagPoints_);
}

// --- the preview object --------------------------------------------------------------------------

SkinCharacterController* BuildPreviewWorm(engine::World& world, engine::Transform* parent, int points) {
    // The minimum also guarantees that wormNode[0] exists when the head is attached to it below.
    if (points < 2) {
        engine::Log::Warning("A preview worm needs at least 2 points; 2 are used");
        points = 2;
    }
    engine::GameObject* root = world.CreateGameObject("PreviewWorm", parent);
    // z scale 100 spaces the points 0.42 apart (the wave reads the spacing from it).
    root->transform().SetLocalScale({1, 1, 100});
    auto* anim = root->AddComponent<ShopCharacterAnimation>();
    auto* controller = root->AddComponent<SkinCharacterController>();

    for (int i = 0; i < points; ++i) {
        engine::GameObject* node = world.CreateGameObject("Node" + std::to_string(i), &root->transform());
        // A straight starting line: node 3 sits at -0.42 * 3 = -1.26.
        node->transform().SetLocalPosition({-0.42f * static_cast<float>(i), 0, 0});
        node->transform().SetLocalZAngle(-90);  // up points at +x: the body trails off to -x
        anim->wormNode.push_back(node);
    }

    engine::GameObject* body = world.CreateGameObject("Body", &root->transform());
    auto* line = body->AddComponent<engine::StripRenderer>();
    line->SetSortingLayer("Worm");
    // Draw order within the layer is body 0, flag 1, head outline 9 and head 10, so the flag lies
    // on the body and the head covers both.
    line->sortingOrder = 0;
    line->outlineWidth = 0.06f;
    line->outlineColor = {0.05f, 0.06f, 0.16f, 0.55f};
    line->highlightWidth = 0.28f;
    line->textureMode = engine::LineTextureMode::Tile;
    line->textureTiling = 1.0f;
    // The tail tapers.
    line->widthCurve.AddKey(0, 1);
    line->widthCurve.AddKey(0.75f, 0.92f);
    line->widthCurve.AddKey(1, 0.6f);
    anim->lineRenderer = line;
    controller->lineRenderer = line;

    engine::GameObject* flagObject = world.CreateGameObject("Flag", &root->transform());
    auto* flag = flagObject->AddComponent<engine::StripRenderer>();
    flag->SetSortingLayer("Worm");
    flag->sortingOrder = 1;
    flag->widthMultiplier = 0.8f;
    flag->widthCurve.AddKey(0, 1);
    flag->widthCurve.AddKey(1, 0.7f);
    flag->textureMode = engine::LineTextureMode::Stretch;
    flag->outlineWidth = 0.03f;
    flag->outlineColor = {0, 0, 0, 0.3f};
    controller->flagRenderer = flag;

    engine::Transform& headNode = anim->wormNode[0].Get()->transform();
    engine::GameObject* outline = world.CreateGameObject("Outline", &headNode);
    outline->transform().SetLocalZAngle(90);
    auto* ring = outline->AddComponent<engine::SpriteRenderer>();
    ring->sprite = WormDiscSprite();
    ring->color = {0.05f, 0.06f, 0.16f, 0.45f};
    ring->SetSortingLayer("Worm");
    ring->sortingOrder = 9;
    outline->transform().SetLocalScale({1.2f, 1.2f, 1});
    engine::GameObject* head = world.CreateGameObject("Head", &headNode);
    head->transform().SetLocalZAngle(90);  // the picture faces +x; the node's up already does
    auto* headSprite = head->AddComponent<engine::SpriteRenderer>();
    headSprite->SetSortingLayer("Worm");
    headSprite->sortingOrder = 10;
    // Must be the first entry, because Head() takes wormSkin[0] as the head.
    controller->wormSkin.push_back(headSprite);
    controller->ShopCharacterAnimation = anim;

    // Runs the wave once at time 0 so the body is laid out before the first Update.
    anim->Animate(0);
    return controller;
}

}  // namespace game
