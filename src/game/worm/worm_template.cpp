#include "game/worm/worm_template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "content/art/art_cache.h"
#include "content/art/flag_banner.h"
#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"
#include "game/data/helper.h"
#include "game/worm/flag_manager.h"
#include "game/worm/shield_effect.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

// World sizes at thickness 1.
constexpr float kHeadWorldSize = 1.2f;  // diameter of the head picture's disc
constexpr float kHeadOutlineSize = 1.4f;
constexpr float kSegmentSpriteSize = 1.16f;  // a ring just outside the body line (outline colour)
constexpr float kFlagWidth = 0.55f;
constexpr float kFlagSeconds = 0.45f;
// The flag cloth: pixels along the streaming banner and across it.
constexpr int kFlagTexLength = 224;
constexpr int kFlagTexHeight = 128;
constexpr int kDiscTexSize = 64;

// Layers a worm is made of. Without a physics backend the fixed indices of the physics layer
// table are used, so a template built before the backend still lands on the right layers.
int LayerOf(std::string_view name, int fallback) {
    const int index = engine::Physics2D::NameToLayer(name);
    return index >= 0 ? index : fallback;
}

engine::Sprite SpriteOfKey(std::string_view key, float pixelsPerUnit, const std::function<engine::Image()>& make) {
    engine::TextureId id = engine::Textures::Find(key);
    if (!id) id = engine::Textures::Add(make(), std::string(key));
    return engine::Sprite::FromTexture(id, pixelsPerUnit);
}

float HeadPixelsPerUnit(float texWidth) {
    // The head picture's disc is 0.86 of its width (radius 0.43 of the size).
    return texWidth * 0.86f / kHeadWorldSize;
}

engine::Image Disc(int size) {
    engine::Image img(size, size);
    const float c = (static_cast<float>(size) - 1.0f) * 0.5f;
    const float r = static_cast<float>(size) * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    return img;
}

// `over` drawn over `base` (same size), straight alpha.
engine::Image Over(engine::Image base, const engine::Image& over) {
    if (base.width != over.width || base.height != over.height) return base;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            std::uint8_t* d = base.Pixel(x, y);
            const std::uint8_t* s = over.Pixel(x, y);
            const float sa = s[3] / 255.0f;
            const float da = d[3] / 255.0f;
            const float oa = sa + da * (1 - sa);
            for (int i = 0; i < 3; ++i) {
                const float v = oa > 0 ? (s[i] * sa + d[i] * da * (1 - sa)) / oa : 0;
                d[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
            }
            d[3] = static_cast<std::uint8_t>(oa * 255.0f + 0.5f);
        }
    return base;
}

engine::SpriteRenderer* AddSprite(engine::GameObject* o, const engine::Sprite& sprite, int order, engine::Color color) {
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayer = engine::SortingLayer::kWorm;
    sr->sortingOrder = order;
    sr->color = color;
    return sr;
}

// The shield bubble and the invincible halo: a little over twice the head's width, so the face
// shows whole inside the ring.
engine::Sprite ProtectionSprite(std::string_view kind) {
    constexpr int kSize = 192;
    constexpr float kWorldWidth = kHeadWorldSize * 2.0f;
    const std::string key = std::string(kind) + ":" + std::to_string(kSize);
    return SpriteOfKey(key, static_cast<float>(kSize) / kWorldWidth, [&] { return content::art::MakeArt(key); });
}

engine::GameObject* BuildMass(engine::World& world, engine::Transform* parent) {
    engine::GameObject* o = world.CreateGameObject("Mass", parent);
    o->tag = std::string(Helper::TagMass);
    o->layer = LayerOf(Helper::LayerMass, 2);
    const engine::Sprite disc = WormDiscSprite();
    engine::SpriteRenderer* sr = AddSprite(o, disc, -1, engine::Color::Clear());
    o->transform().SetLocalScale(engine::Vec3::One());
    (void)sr;
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->SetSize({WormTemplates::kMassBoxWidth, WormTemplates::kMassBoxLength});
    box->SetTrigger(true);
    return o;
}

engine::GameObject* BuildWorm(engine::World& world, engine::Transform* parent, bool player) {
    engine::GameObject* root = world.CreateGameObject(player ? "Player" : "Bot", parent);
    root->tag = player ? std::string(Helper::TagPlayer) : std::string("Untagged");

    // The head and its children, in the order the worm reads them.
    engine::GameObject* head = world.CreateGameObject("Head", &root->transform());
    head->tag = std::string(Helper::TagHead);
    head->layer = LayerOf("Head", 1);
    auto* headCollider = head->AddComponent<engine::CircleCollider2D>();
    headCollider->SetRadius(WormTemplates::kHeadRadius);
    headCollider->SetTrigger(true);
    head->AddComponent<HeadColliderController>();

    engine::GameObject* spriteObj = world.CreateGameObject("Sprite", &head->transform());
    spriteObj->transform().SetLocalZAngle(90);  // the pictures face +x; a heading of 0 faces +y
    AddSprite(spriteObj, WormHeadSprite(0), 3, engine::Color::White());
    engine::GameObject* outline = world.CreateGameObject("Outline", &spriteObj->transform());
    const engine::Sprite disc = WormDiscSprite();
    engine::Sprite outlineSprite = disc;
    outlineSprite.pixelsPerUnit = static_cast<float>(kDiscTexSize) / kHeadOutlineSize;
    AddSprite(outline, outlineSprite, 2, engine::Color::Clear());

    engine::GameObject* body = world.CreateGameObject("Body", &head->transform());
    auto* line = body->AddComponent<engine::StripRenderer>();
    line->sortingLayer = engine::SortingLayer::kWorm;
    line->sortingOrder = 1;
    line->roundCaps = true;
    line->smoothCorners = true;
    line->outlineWidth = 0.05f;
    line->outlineColor = {0, 0, 0, 0.35f};
    line->highlightWidth = 0.28f;
    line->SetTexture(WormBodySprite(0));

    engine::GameObject* pet = world.CreateGameObject("Pet", &head->transform());
    pet->transform().SetLocalPosition({0, -1.2f, 0});
    engine::GameObject* feeler = world.CreateGameObject("Feeler", &head->transform());
    feeler->transform().SetLocalPosition({0, 0.6f, 0});

    engine::GameObject* detector = world.CreateGameObject("FoodDetector", &head->transform());
    detector->tag = std::string(WormTemplates::kFoodDetectorTag);
    detector->layer = LayerOf(WormTemplates::kFoodDetectorLayer, 0);
    auto* reach = detector->AddComponent<engine::CircleCollider2D>();
    reach->SetRadius(WormTemplates::kFoodDetectorRadius);
    reach->SetTrigger(true);

    // The flag: a banner fixed at the back of the head, streaming behind it. Narrow where it is
    // held, full width along the cloth; its picture cuts the swallowtail into the free end.
    engine::GameObject* flagObj = world.CreateGameObject("Flag", &head->transform());
    // Held just behind the head's centre: the trail then lies along the path the body follows,
    // even through a bot's sharpest turn, instead of swinging out beside it.
    flagObj->transform().SetLocalPosition({0, -0.3f, 0});
    auto* trail = flagObj->AddComponent<engine::TrailRenderer>();
    trail->sortingLayer = engine::SortingLayer::kWorm;
    trail->sortingOrder = 4;
    trail->time = kFlagSeconds;
    trail->widthMultiplier = kFlagWidth;
    trail->widthCurve.interpolation = engine::CurveInterpolation::Smooth;
    // The cloth fills the trail's width: a pennant a little narrower than the body, so it reads
    // as a flag on the worm's back, not a cape.
    trail->widthCurve.AddKey(0, 0.21f);
    trail->widthCurve.AddKey(0.15f, 0.42f);
    trail->widthCurve.AddKey(0.85f, 0.45f);
    trail->widthCurve.AddKey(1, 0.42f);
    // Solid cloth from end to end: a see-through flag reads as a smear on the body.
    trail->colorGradient = engine::Gradient::TwoColor({1, 1, 1, 1}, {1, 1, 1, 1});
    trail->textureMode = engine::LineTextureMode::Stretch;
    trail->roundCaps = false;
    // The cloth's hem is in its picture; an outline strip under the whole trail would fill the
    // swallowtail's notch.
    trail->outlineWidth = 0;
    trail->minVertexDistance = 0.05f;
    flagObj->AddComponent<FlagManager>()->flagTrail = trail;
    flagObj->SetActive(false);

    // The protection's look: a bubble (or a golden halo) round the head, over the head and its
    // flag, while the worm cannot die. Last of the head's children, after those read by index.
    engine::GameObject* shieldObj = world.CreateGameObject("ShieldFx", &head->transform());
    auto* shieldFx = shieldObj->AddComponent<WormShieldEffect>();
    shieldFx->shieldSprite = ProtectionSprite("shield");
    shieldFx->invincibleSprite = ProtectionSprite("aura");
    engine::SpriteRenderer* bubble = AddSprite(shieldObj, shieldFx->shieldSprite, 6, engine::Color::White());
    bubble->emission = 0.25f;  // it shines at night too
    bubble->SetEnabled(false);
    shieldFx->bubble = bubble;

    // The body: pooled segments trailing straight down from the head.
    const float spacing = 0.75f;
    for (int k = 1; k < WormTemplates::kStartLength; ++k) {
        engine::GameObject* seg = world.pool().Spawn(WormTemplates::kMass, {0, -spacing * static_cast<float>(k), 0},
                                                     engine::Quat::Identity(), &root->transform());
        if (seg)
            if (auto* sr = seg->GetComponent<engine::SpriteRenderer>()) sr->sortingOrder = -k;
    }

    auto* mass = root->AddComponent<MassManager>();
    mass->massPfbs = std::string(WormTemplates::kMass);
    mass->massDensity = spacing;
    mass->IsBodyActive = true;
    root->AddComponent<WormManager>();
    return root;
}

}  // namespace

void ConfigureWormLayers() {
    if (!engine::Physics2D::Backend()) return;
    const std::string_view detector = WormTemplates::kFoodDetectorLayer;
    // A body only matters to heads; a food detector only to food.
    engine::Physics2D::SetLayersTouch("Mass", "Mass", false);
    engine::Physics2D::SetLayersTouch("Mass", "Bound", false);
    engine::Physics2D::SetLayersTouch("Mass", "Consumable", false);
    engine::Physics2D::SetLayersTouch("Mass", detector, false);
    engine::Physics2D::SetLayersTouch(detector, "Head", false);
    engine::Physics2D::SetLayersTouch(detector, "Bound", false);
    engine::Physics2D::SetLayersTouch(detector, detector, false);
}

void RegisterWormTemplates(engine::World& world) {
    ConfigureWormLayers();
    world.templates().Register(std::string(WormTemplates::kMass),
                               [](engine::World& w, engine::Transform* parent) { return BuildMass(w, parent); });
    world.templates().Register(std::string(WormTemplates::kPlayer),
                               [](engine::World& w, engine::Transform* parent) { return BuildWorm(w, parent, true); });
    world.templates().Register(std::string(WormTemplates::kBot),
                               [](engine::World& w, engine::Transform* parent) { return BuildWorm(w, parent, false); });
}

engine::Sprite WormHeadSprite(int skin) {
    const int size = WormTemplates::kHeadTexSize;
    const std::string key = content::art::HeadKey(skin, size);
    return SpriteOfKey(key, HeadPixelsPerUnit(static_cast<float>(size)), [&] { return content::art::MakeArt(key); });
}

engine::Sprite WormBodySprite(int skin) {
    const std::string key = content::art::BodyKey(skin, WormTemplates::kBodyTexLength, WormTemplates::kBodyTexThickness);
    return SpriteOfKey(key, 100, [&] { return content::art::MakeArt(key); });
}

engine::Sprite WormMaskedHeadSprite(int skin, int mask) {
    const int size = WormTemplates::kHeadTexSize;
    if (mask < 1 || mask > content::art::kMaskCount) return WormHeadSprite(skin);
    const std::string key =
        "wormhead:" + std::to_string(skin) + ":mask" + std::to_string(mask) + ":" + std::to_string(size);
    return SpriteOfKey(key, HeadPixelsPerUnit(static_cast<float>(size)), [&] {
        return Over(content::art::MakeArt(content::art::HeadKey(skin, size)),
                    content::art::Mask(static_cast<content::art::MaskKind>(mask - 1), size));
    });
}

engine::Sprite WormFlagSprite(int flag) {
    // A worm takes a new flag at every respawn: the key is put together in place, not on the heap.
    char key[64];
    std::snprintf(key, sizeof key, "flagbanner:%d:%d:%d", flag, kFlagTexLength, kFlagTexHeight);
    return SpriteOfKey(key, 100, [&] { return content::art::FlagBanner(flag, kFlagTexLength, kFlagTexHeight); });
}

engine::Sprite WormSpriteOfTexture(engine::TextureId texture, bool isHead) {
    const engine::Image* img = engine::Textures::Get(texture);
    if (!img || img->Empty()) return {};
    // Heads are sized to the head disc; bodies keep 100 pixels per unit (their height ÷ 100 is the
    // body line's width factor).
    const float ppu = isHead ? HeadPixelsPerUnit(static_cast<float>(img->width)) : 100.0f;
    return engine::Sprite::FromTexture(texture, ppu);
}

engine::Sprite WormDiscSprite() {
    return SpriteOfKey("worm:disc", static_cast<float>(kDiscTexSize) / kSegmentSpriteSize,
                       [] { return Disc(kDiscTexSize); });
}

}  // namespace game
