/*
 * Builds the arena's food, coins, power-ups, chests and obstacles as object trees in code and
 * registers a builder under each template path. Items start from a shared root that carries the
 * tag and trigger circle, then get a child that draws the picture and a hidden sparkle; generated
 * pictures are kept as textures by key and reused. Separate entry points switch off layer
 * contacts, create the four spawners and fill a map generator's points. The layer step needs a
 * physics backend, so ConfigureArenaLayers has to be called later if registration ran before one
 * existed.
 */
#include "game/arena/arena_templates.h"

#include <algorithm>
#include <map>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/items.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/arena/chest_manager.h"
#include "game/arena/chest_spawner.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_move.h"
#include "game/arena/food_spawner.h"
#include "game/arena/item_look.h"
#include "game/arena/item_manager.h"
#include "game/arena/map_generator.h"
#include "game/arena/util_spawner.h"
#include "game/arena/effects/material_effects.h"
#include "game/arena/effects/spin_effects.h"
#include "game/data/helper.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::World;

// --- tuning: sizes in world units (a worm head is about one unit across) ----------------------
constexpr float kFoodSize = 0.6f;
constexpr float kFoodRadius = 0.35f;
constexpr float kCoinSize = 0.85f;
constexpr float kCoinRadius = 0.45f;
constexpr float kPowerUpSize = 1.25f;
constexpr float kPowerUpRadius = 0.6f;
constexpr float kChestSize = 2.2f;
constexpr float kChestRadius = 1.0f;
constexpr float kObstacleSize = 3.4f;
constexpr float kObstacleRadius = 1.3f;
// Flies faster than a boosting head (10 × 1.8 units per second), so a magnet always lands its food.
constexpr float kFoodFlightSpeed = 24.0f;
constexpr int kChestCoins = 12;
// A power-up item is worth five pieces of food on top of its effect.
constexpr int kPowerUpScore = 50;

int LayerOrDefault(std::string_view name) {
    // A negative result from NameToLayer becomes layer 0, so an object never receives a negative
    // layer.
    const int layer = engine::Physics2D::NameToLayer(name);
    return layer >= 0 ? layer : 0;
}

// A sprite of a generated picture, registered once as a texture under its key.
engine::Sprite ArtSprite(const std::string& key, float worldSize) {
    engine::TextureId id = engine::Textures::Find(key);
    if (!id) id = engine::Textures::Add(content::art::MakeArt(key), key);
    const engine::Image* image = engine::Textures::Get(id);
    // Dividing the pixel width by the wanted world size makes the drawn size independent of
    // resolution: an image 64 pixels wide at size 0.85 gives about 75.3 pixels per unit. The
    // fallback of 64 keeps the quotient above zero when the image is missing or has no width.
    // worldSize must not be zero.
    const float px = image && image->width > 0 ? static_cast<float>(image->width) : 64.0f;
    return engine::Sprite::FromTexture(id, px / worldSize);
}

// The mean colour of a picture's opaque pixels, for its glow (kept per key).
Color GlowColourOf(const std::string& key) {
    static std::map<std::string, Color, std::less<>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // White is also what gets cached when the key has no texture yet, and it then stays for later
    // calls. The builders therefore call AddPicture, which registers the texture, before they ask
    // for the glow colour.
    Color c = Color::White();
    if (const engine::Image* img = engine::Textures::Get(engine::Textures::Find(key))) {
        double r = 0, g = 0, b = 0, w = 0;
        // Pixels are four bytes each, with alpha last; testing i + 3 keeps an incomplete final
        // pixel from being read.
        for (std::size_t i = 0; i + 3 < img->rgba.size(); i += 4) {
            // Alpha is the weight, so transparent pixels do not tint the mean: a red of 200 at
            // weight 1 and a red of 100 at weight 0.5 give 250 / 1.5, about 167.
            const double a = img->rgba[i + 3] / 255.0;
            r += a * img->rgba[i];
            g += a * img->rgba[i + 1];
            b += a * img->rgba[i + 2];
            w += a;
        }
        // A fully transparent picture has no weight to divide by and keeps white.
        if (w > 0) {
            // Brightened a little: a glow reads as light, not as paint.
            auto lift = [](double v) { return static_cast<float>(std::min(1.0, v / 255.0 * 1.25 + 0.1)); };
            // A mean of 100 becomes 0.39 × 1.25 + 0.1, about 0.59; black still gives 0.1, and
            // means from about 184 upwards reach the cap of 1.
            c = {lift(r / w), lift(g / w), lift(b / w), 1};
        }
    }
    cache.emplace(key, c);
    return c;
}

// Gives the picture a child object of its own, so that components which turn or flip it leave the
// root and its collider alone. The renderer is returned for the builder to add glow or further
// components.
engine::SpriteRenderer* AddPicture(World& w, Transform* parent, const char* name, const std::string& key, float size,
                                   int layer, int order) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = ArtSprite(key, size);
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return sr;
}

// The sparkle over corpse food and dropped coins: hidden until a spawner shows it.
engine::SpriteRenderer* AddBling(World& w, Transform* parent, float size) {
    // Sorting orders within the food layer are -5 for sparkles, 0 for food, 10 for coins, 15 for
    // power-ups and 30 for chests; a new item needs a place in that sequence.
    engine::SpriteRenderer* sr = AddPicture(w, parent, "Bling", "glow:128", size, engine::SortingLayer::kFood, -5);
    sr->gameObject()->tag = std::string(Helper::TagBling);
    sr->color = Color{1.0f, 0.95f, 0.7f, 0.55f};
    sr->emission = 0.4f;
    sr->emissionColor = Color{1.0f, 0.9f, 0.55f, 1};
    sr->gameObject()->AddComponent<Twinkle>();
    sr->gameObject()->SetActive(false);
    return sr;
}

// Makes the common base of food, coins, power-ups and chests. The free-spot test of the spawners
// looks for Consumable colliders, so the layer set here also influences where later items may
// land.
GameObject* ItemRoot(World& w, Transform* parent, const char* name, std::string_view tag, float radius) {
    GameObject* root = w.CreateGameObject(name, parent);
    root->tag = std::string(tag);
    root->layer = LayerOrDefault("Consumable");
    auto* col = root->AddComponent<engine::CircleCollider2D>();
    col->SetRadius(radius);
    col->SetTrigger(true);
    return root;
}

GameObject* BuildFood(World& w, Transform* parent, int set, int piece) {
    GameObject* root = ItemRoot(w, parent, "Food", Helper::TagFood, kFoodRadius);
    auto* item = root->AddComponent<ItemManager>();
    item->scorePrice = 10;
    const std::string key = content::art::FoodKey(set, piece, 48);
    engine::SpriteRenderer* sr =
        AddPicture(w, &root->transform(), "Sprite", key, kFoodSize, engine::SortingLayer::kFood, 0);
    sr->emission = 0.45f;
    sr->emissionColor = GlowColourOf(key);
    item->sprite = sr;
    // The sparkle is larger than the picture, 0.6 × 1.8 = 1.08 units, so that it extends beyond
    // the edge.
    item->bling = AddBling(w, &root->transform(), kFoodSize * 1.8f);
    root->AddComponent<FoodMove>()->velocity = kFoodFlightSpeed;
    return root;
}

GameObject* BuildCoin(World& w, Transform* parent) {
    GameObject* root = ItemRoot(w, parent, "Coin", Helper::TagCoin, kCoinRadius);
    auto* item = root->AddComponent<ItemManager>();
    item->scorePrice = 5;
    engine::SpriteRenderer* sr =
        AddPicture(w, &root->transform(), "Sprite", "coin:64", kCoinSize, engine::SortingLayer::kFood, 10);
    sr->emission = 0.3f;
    sr->emissionColor = Color{1.0f, 0.82f, 0.3f, 1};
    sr->gameObject()->AddComponent<Rotate>();  // the picture flips like a spun coin; the item stays put
    item->sprite = sr;
    item->bling = AddBling(w, &root->transform(), kCoinSize * 1.7f);
    auto* shine = w.CreateGameObject("Shine", &root->transform())->AddComponent<engine::PointLight2D>();
    shine->color = Color{1.0f, 0.8f, 0.35f, 1};
    shine->intensity = 0.25f;
    shine->outerRadius = 1.1f;
    return root;
}

// What differs between power-ups. The path and tag are views, so their text must outlive the
// registered builder, which keeps a copy of this struct.
struct PowerUpLook {
    content::art::PowerUpKind kind;
    std::string_view path;
    std::string_view tag;
    Color light;
};

// One builder serves all the power-ups: the look selects the picture and tag, and its single light
// colour feeds both the emission and the halo, which keeps the two matched.
GameObject* BuildPowerUp(World& w, Transform* parent, const PowerUpLook& look) {
    GameObject* root = ItemRoot(w, parent, "PowerUp", look.tag, kPowerUpRadius);
    auto* item = root->AddComponent<ItemManager>();
    item->scorePrice = kPowerUpScore;
    const std::string key = "powerup:" + std::string(content::art::PowerUpName(look.kind)) + ":96";
    engine::SpriteRenderer* sr =
        AddPicture(w, &root->transform(), "Sprite", key, kPowerUpSize, engine::SortingLayer::kFood, 15);
    // Only a starting value, since the modifier added below is set to move the emission between
    // 0.15 and 0.55.
    sr->emission = 0.3f;
    sr->emissionColor = look.light;
    // The picture turns about its upright and its glow breathes, so a power-up reads as a prize
    // among the food.
    sr->gameObject()->AddComponent<Spinner>();
    auto* pulse = sr->gameObject()->AddComponent<MaterialValueModifier>();
    pulse->propertyName = "_Emission";
    pulse->valueMin = 0.15f;
    pulse->valueMax = 0.55f;
    pulse->speed = 0.01f;
    item->sprite = sr;
    item->bling = AddBling(w, &root->transform(), kPowerUpSize * 1.8f);
    auto* halo = w.CreateGameObject("Halo", &root->transform())->AddComponent<engine::PointLight2D>();
    halo->color = look.light;
    halo->intensity = 0.3f;
    halo->outerRadius = 1.6f;
    return root;
}

GameObject* BuildChest(World& w, Transform* parent) {
    GameObject* root = ItemRoot(w, parent, "Chest", Helper::TagChest, kChestRadius);
    auto* item = root->AddComponent<ItemManager>();
    // The chest itself carries no score; its worth lies in coinCount.
    item->scorePrice = 0;
    auto* chest = root->AddComponent<ChestManager>();
    // Index 0 is the closed picture and index 1 the open one. Making both sprites now means the
    // open texture already exists when the chest opens, and the renderer below reuses the closed
    // one.
    chest->chest_state = {ArtSprite("chest:closed:192", kChestSize), ArtSprite("chest:open:192", kChestSize)};
    engine::SpriteRenderer* sr =
        AddPicture(w, &root->transform(), "Sprite", "chest:closed:192", kChestSize, engine::SortingLayer::kFood, 30);
    sr->emission = 0.1f;
    sr->emissionColor = Color{1.0f, 0.85f, 0.45f, 1};
    item->sprite = sr;
    chest->chestRenderer = sr;
    chest->coinCount = kChestCoins;
    item->bling = AddBling(w, &root->transform(), kChestSize * 1.6f);
    auto* glow = w.CreateGameObject("Glow", &root->transform())->AddComponent<engine::PointLight2D>();
    glow->color = Color{1.0f, 0.78f, 0.35f, 1};
    glow->intensity = 0.3f;
    glow->outerRadius = 2.6f;

    // The flying coin pictures, drawn over everything in the arena while they fly.
    for (int i = 0; i < ChestManager::kMaxCoins; ++i) {
        engine::SpriteRenderer* fly =
            AddPicture(w, &root->transform(), "FlyCoin", "coin:64", kCoinSize, engine::SortingLayer::kEffects, 5);
        fly->emission = 0.4f;
        fly->emissionColor = Color{1.0f, 0.82f, 0.3f, 1};
        fly->gameObject()->SetActive(false);
        // The loop adds kMaxCoins pictures whatever coinCount is, so raising kChestCoins does not
        // add flying pictures.
        chest->particle.push_back(fly->gameObject());
    }

    // With looping, play-on-awake and the steady rate all off, nothing is emitted until the burst
    // is played; then 28 particles start at time 0. They live 0.5 to 0.9 seconds, so some outlast
    // the 0.6-second duration.
    auto* burst = w.CreateGameObject("Burst", &root->transform())->AddComponent<engine::ParticleSystem>();
    burst->looping = false;
    burst->playOnAwake = false;
    burst->duration = 0.6f;
    burst->rateOverTime = 0;
    burst->bursts = {{0.0f, 28}};
    burst->startLifetime = {0.5f, 0.9f};
    burst->startSpeed = {3.0f, 7.0f};
    burst->startSize = {0.15f, 0.35f};
    burst->startColor = Color{1.0f, 0.95f, 0.6f, 1};
    burst->startColorMax = Color{1.0f, 0.7f, 0.2f, 1};
    burst->randomColorBetween = true;
    burst->drag = 2.5f;
    burst->shapeRadius = 0.5f;
    burst->additive = true;
    burst->lit = false;
    // Fading alpha to zero over each particle's life keeps it from vanishing abruptly at the end.
    burst->colorOverLifetime = engine::Gradient::TwoColor(Color::White(), Color{1, 1, 1, 0});
    chest->burst = burst;
    return root;
}

// Does not go through ItemRoot, because an obstacle has the Bound tag and layer and neither an
// ItemManager nor a sparkle.
GameObject* BuildObstacle(World& w, Transform* parent, int variant) {
    GameObject* root = w.CreateGameObject("Obstacle", parent);
    root->tag = std::string(Helper::TagBound);
    root->layer = LayerOrDefault(Helper::LayerBound);
    auto* col = root->AddComponent<engine::CircleCollider2D>();
    col->SetRadius(kObstacleRadius);
    col->SetTrigger(true);
    // With six obstacle kinds, variants 0 to 2 are rocks and 3 to 5 are crystals.
    const bool crystal = variant >= 3;
    const std::string key = "obstacle:" + std::to_string(variant) + ":128";
    engine::SpriteRenderer* sr =
        AddPicture(w, &root->transform(), "Sprite", key, kObstacleSize, engine::SortingLayer::kDefault, 0);
    // Obstacles are out only at night: crystals glow, rocks get a cold rim light, so either
    // reads against the dark arena.
    sr->emission = crystal ? 0.35f : 0.12f;
    sr->emissionColor = crystal ? GlowColourOf(key) : Color{0.6f, 0.75f, 1.0f, 1};
    auto* lamp = w.CreateGameObject("Light", &root->transform())->AddComponent<engine::PointLight2D>();
    // For a crystal this second request is answered from the cache, so the pixels are not scanned
    // again.
    lamp->color = crystal ? GlowColourOf(key) : Color{0.55f, 0.7f, 1.0f, 1};
    lamp->intensity = crystal ? 0.3f : 0.24f;
    // 3.4 × 0.9 = 3.06 units from the centre, well past the picture's half size of 1.7.
    lamp->outerRadius = kObstacleSize * 0.9f;
    return root;
}

}  // namespace

void ConfigureArenaLayers() {
    if (!engine::Physics2D::Backend()) {
        engine::Log::Warning("Arena layers: no physics backend yet; the item contacts keep the defaults");
        return;
    }
    // The list includes Consumable itself, so overlapping items make no contact with each other
    // either. Pairs not listed keep their setting, and calling this again gives the same result.
    for (std::string_view other : {"Consumable", "Mass", "Bound", "Default"})
        engine::Physics2D::SetLayersTouch("Consumable", other, false);
}

void RegisterArenaTemplates(World& world) {
    engine::Templates& t = world.templates();
    // Sets and pieces count from 0, so food runs from "Arena/Food/0/0" to "Arena/Food/2/8". Those
    // 27 templates, one coin, four power-ups, one chest and six obstacles make 39.
    for (int set = 0; set < arena_paths::kFoodSets; ++set)
        for (int piece = 0; piece < arena_paths::kFoodPerSet; ++piece)
            t.Register(arena_paths::Food(set, piece),
                       [set, piece](World& w, Transform* p) { return BuildFood(w, p, set, piece); });
    t.Register(std::string(arena_paths::kCoin), [](World& w, Transform* p) { return BuildCoin(w, p); });

    using content::art::PowerUpKind;
    const PowerUpLook looks[] = {
        {PowerUpKind::Speed, arena_paths::kSpeed, Helper::TagSpeed, Color{1.0f, 0.6f, 0.2f, 1}},
        {PowerUpKind::Magnet, arena_paths::kMagnet, Helper::TagMagnet, Color{1.0f, 0.35f, 0.4f, 1}},
        {PowerUpKind::Zoom, arena_paths::kZoom, Helper::TagZoom, Color{0.35f, 0.9f, 0.55f, 1}},
        {PowerUpKind::Double, arena_paths::kX2, Helper::TagX2, Color{0.7f, 0.45f, 1.0f, 1}},
    };
    // The lambda copies the look because the array is local and ends with this function, while the
    // registered builder can run later.
    for (const PowerUpLook& look : looks)
        t.Register(std::string(look.path), [look](World& w, Transform* p) { return BuildPowerUp(w, p, look); });

    t.Register(std::string(arena_paths::kChest), [](World& w, Transform* p) { return BuildChest(w, p); });
    for (int n = 0; n < arena_paths::kObstacleKinds; ++n)
        t.Register(arena_paths::Obstacle(n), [n](World& w, Transform* p) { return BuildObstacle(w, p, n); });

    // The backend is tested here too, so that early registration skips the step without logging
    // the warning.
    if (engine::Physics2D::Backend()) ConfigureArenaLayers();
}

// Each spawner gets its own child object because a duplicate spawner destroys the whole object it
// sits on; sharing one object would take the other spawners with it.
GameObject* BuildArenaSpawners(World& world, Transform* parent) {
    GameObject* root = world.CreateGameObject("ArenaItems", parent);
    auto* food = world.CreateGameObject("FoodSpawner", &root->transform())->AddComponent<FoodSpawner>();
    food->foodAmountBound = kArenaFoodAmountBound;
    auto* coins = world.CreateGameObject("CoinSpawner", &root->transform())->AddComponent<CoinSpawner>();
    coins->utilCountBound = 3;
    auto* utils = world.CreateGameObject("UtilSpawner", &root->transform())->AddComponent<UtilSpawner>();
    utils->utilCountBound = 5;
    auto* chests = world.CreateGameObject("ChestSpawner", &root->transform())->AddComponent<ChestSpawner>();
    chests->ChestCountBound = 4;
    return root;
}

// May be called repeatedly on the same object: an existing generator is reused, and its points are
// cleared first so that no child is listed twice. Only direct children become points, in child
// order, and children added afterwards are missing until the next call. A null argument gives
// null.
MapGenerator* AttachMapGenerator(GameObject* sites) {
    if (!sites) return nullptr;
    auto* generator = sites->GetComponent<MapGenerator>();
    if (!generator) generator = sites->AddComponent<MapGenerator>();
    generator->Points.clear();
    for (Transform* child : sites->transform().children()) generator->Points.push_back(child->gameObject());
    return generator;
}

}  // namespace game
