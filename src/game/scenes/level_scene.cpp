/*
 * Turns the level data into playable scenes. Levels() reads the asset once and lays its entries
 * over built-in defaults, so fields that are missing still have usable values. BuildLevelScene
 * then makes the level's objects from one config: layout, level manager, walls, spawners, worm
 * batch and the lobby's decoration. That decoration, LobbyManager, dresses and spawns its worm in
 * Start and steers it round a circle in Update.
 */
#include "game/scenes/level_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "content/art/ui.h"
#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/arena/arena_templates.h"
#include "game/arena/effects/material_effects.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/asset_path.h"
#include "game/data/helper.h"
#include "game/data/json_fields.h"
#include "game/data/player_data_manager.h"
#include "game/scenes/mode_templates.h"
#include "game/worm/follow_batch.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace game {

namespace {

constexpr const char* kLevelsAsset = "data/levels.json";

// The complete config of a scene without any asset; ParseLevel later overwrites single fields of
// it. The first bonus scene gets size 64 and 9 bots, the second 72 and 10.
LevelConfig DefaultLevel(int scene) {
    LevelConfig c;
    c.scene = scene;
    if (scene >= kFirstBonusScene && scene < kFirstBonusScene + kBonusSceneCount) {
        c.type = LevelType::Bonus;
        c.name = "Bonus" + std::to_string(scene - kFirstBonusScene + 1);
        c.mapSize = 64.0f + 8.0f * static_cast<float>(scene - kFirstBonusScene);
        c.botCount = 9 + (scene - kFirstBonusScene);
    } else if (scene == kTutorialScene) {
        c.type = LevelType::Tutorial;
        c.name = "Tutorial";
        c.mapSize = 64.0f;
        c.botCount = 8;
    } else {
        const int n = std::max(0, scene - kFirstNormalScene);
        c.type = LevelType::NormalLevel;
        c.name = "Level" + std::to_string(n + 1);
        // Bigger and busier with each level: 10 bots in 68 units up to 25 in 140.
        c.mapSize = 68.0f + 8.0f * static_cast<float>(n);
        // Whole-number division drops the fraction, so n = 1 gives 10 + 5 / 3 = 11 bots and n = 2
        // gives 13.
        c.botCount = 10 + (5 * n) / 3;
    }
    if (c.type != LevelType::Tutorial) {
        // A ring of sites around the spawn point, more of them in later levels.
        const int sites = c.type == LevelType::Bonus ? 3 : 4 + std::max(0, scene - kFirstNormalScene);
        // Level1 has size 68 and so four sites 19.04 units from the centre. They are a quarter
        // turn apart, and the offset of 0.4 radians puts the first at about (17.5, 7.4) rather
        // than on the x axis.
        const float radius = c.mapSize * 0.28f;
        for (int i = 0; i < sites; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(sites) + 0.4f;
            c.obstacleSites.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
    }
    return c;
}

// `out` changes only on success, so the caller can put the default in it beforehand. A missing
// key, a value that is no number and one that is not finite all answer false.
bool ReadNumber(const nlohmann::json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

std::optional<LevelType> ParseType(const std::string& text) {
    if (text == "Bonus") return LevelType::Bonus;
    if (text == "Tutorial") return LevelType::Tutorial;
    if (text == "NormalLevel") return LevelType::NormalLevel;
    return std::nullopt;
}

// One entry over the defaults of its scene; each field it cannot use is logged.
void ParseLevel(const nlohmann::json& entry, LevelConfig& c) {
    const std::string where = std::string(kLevelsAsset) + " scene " + std::to_string(c.scene);
    std::string name;
    if (json_fields::ReadString(entry, "name", name) == json_fields::Field::Read && !name.empty()) c.name = name;
    std::string type;
    if (json_fields::ReadString(entry, "type", type) == json_fields::Field::Read) {
        if (auto parsed = ParseType(type))
            c.type = *parsed;
        else
            engine::Log::Warning(where + ": unknown type '" + type + "', kept " + std::string(ToString(c.type)));
    }
    // The size is settled before the obstacle sites are read, because their limit is worked out
    // from it.
    float mapSize = c.mapSize;
    if (entry.contains("mapSize")) {
        if (!ReadNumber(entry, "mapSize", mapSize)) {
            engine::Log::Warning(where + ": mapSize is not a number; the default is used");
        } else if (mapSize < kMinMapSize || mapSize > kMaxMapSize) {
            engine::Log::Warning(where + ": mapSize " + std::to_string(mapSize) + " is outside 16..320; it is clamped");
            mapSize = std::clamp(mapSize, kMinMapSize, kMaxMapSize);
        }
        c.mapSize = mapSize;
    }
    int bots = c.botCount;
    if (auto f = json_fields::ReadInt(entry, "botCount", bots); f == json_fields::Field::Read) {
        if (bots < 0 || bots > 64)
            engine::Log::Warning(where + ": botCount " + std::to_string(bots) + " is outside 0..64; it is clamped");
        c.botCount = std::clamp(bots, 0, 64);
    } else if (f == json_fields::Field::Bad) {
        engine::Log::Warning(where + ": botCount is not a whole number; the default is used");
    }
    if (auto it = entry.find("obstacleSites"); it != entry.end()) {
        if (!it->is_array()) {
            engine::Log::Warning(where + ": obstacleSites is not a list; the default sites are used");
            return;
        }
        // From here on the asset's list replaces the defaults entirely, so an empty list means a
        // level without obstacle sites.
        c.obstacleSites.clear();
        // One unit inside the wall: a map of 68 accepts coordinates from -33 to 33.
        const float limit = c.mapSize * 0.5f - 1.0f;
        int dropped = 0;
        for (const nlohmann::json& site : *it) {
            if (!site.is_array() || site.size() != 2 || !site[0].is_number() || !site[1].is_number()) {
                ++dropped;
                continue;
            }
            const float x = site[0].get<float>(), y = site[1].get<float>();
            if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > limit || std::abs(y) > limit) {
                ++dropped;
                continue;
            }
            c.obstacleSites.push_back({x, y});
        }
        if (dropped)
            engine::Log::Warning(where + ": " + std::to_string(dropped) +
                                 " obstacle site(s) were malformed or outside the arena and were dropped");
    }
}

// One white texture serves all bands, and the renderer's colour tints it. The name lets later
// calls find it again; both returns pass the same 4, so the scale does not change between the
// first call and the rest.
engine::Sprite WhiteSprite() {
    static const char* kName = "scene:white";
    if (engine::TextureId known = engine::Textures::Find(kName)) return engine::Sprite::FromTexture(known, 4);
    engine::Image white(4, 4);
    std::fill(white.rgba.begin(), white.rgba.end(), std::uint8_t{255});
    return engine::Sprite::FromImage(std::move(white), kName, 4);
}

// Sliced mode lets `size` set the band's extent directly, without scaling the object, so children
// such as the rim keep their own measurements.
engine::SpriteRenderer* Band(engine::GameObject* object, engine::Vec2 size, engine::Color color, int order) {
    auto* r = object->AddComponent<engine::SpriteRenderer>();
    r->sprite = WhiteSprite();
    r->drawMode = engine::SpriteDrawMode::Sliced;
    r->size = size;
    r->color = color;
    r->sortingLayer = engine::SortingLayer::kBackground;
    r->sortingOrder = order;
    return r;
}

// The four walls just outside the arena's square, and a dark margin beyond them so the edge
// reads from afar.
void BuildBound(engine::World& world, engine::Transform* parent, float mapSize, float thickness) {
    engine::GameObject* root = world.CreateGameObject("Bound", parent);
    const int layer = engine::Physics2D::NameToLayer(Helper::LayerBound);
    // For size 68 and thickness 3 `half` is 34 and `along` 74: the walls' centres lie at 35.5,
    // their inner faces exactly on the arena's edge, and the extra length closes the corners.
    const float half = mapSize * 0.5f;
    const float along = mapSize + 2 * thickness;
    constexpr float kMargin = 40.0f;
    struct Side {
        const char* name;
        engine::Vec2 centre;
        engine::Vec2 normal;
        bool horizontal;
    };
    const Side sides[4] = {{"Top", {0, half + thickness * 0.5f}, {0, 1}, true},
                           {"Bottom", {0, -half - thickness * 0.5f}, {0, -1}, true},
                           {"Left", {-half - thickness * 0.5f, 0}, {-1, 0}, false},
                           {"Right", {half + thickness * 0.5f, 0}, {1, 0}, false}};
    for (const Side& s : sides) {
        engine::GameObject* wall = world.CreateGameObject(std::string("Wall") + s.name, &root->transform());
        wall->tag = std::string(Helper::TagBound);
        // A negative layer means that the name is not known, and the wall then keeps its default
        // layer.
        if (layer >= 0) wall->layer = layer;
        wall->transform().SetPosition(s.centre);
        const engine::Vec2 size = s.horizontal ? engine::Vec2{along, thickness} : engine::Vec2{thickness, along};
        auto* box = wall->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        // As a trigger the wall reports contact without pushing anything back, so the response to
        // a contact has to come from other code.
        box->SetTrigger(true);
        Band(wall, size, engine::Color::FromRGBA8(0xFF, 0x4D, 0x6D), 20);
        // A bright rim on the arena side.
        engine::GameObject* rim = world.CreateGameObject("Rim", &wall->transform());
        const float rimWidth = 0.35f;
        // Moves the rim against the outward normal to the wall's inner face: with thickness 3 by
        // (3 - 0.35) / 2 = 1.325 units, so for size 68 it covers 34 to 34.35.
        rim->transform().SetLocalPosition(
            engine::Vec3{-s.normal.x * (thickness - rimWidth) * 0.5f, -s.normal.y * (thickness - rimWidth) * 0.5f, 0});
        engine::SpriteRenderer* rimBand =
            Band(rim, s.horizontal ? engine::Vec2{along, rimWidth} : engine::Vec2{rimWidth, along},
                 engine::Color::FromRGBA8(0xFF, 0xE5, 0x8A), 21);
        // The rim pulses, a warning that reads even where the wall is the only thing on screen.
        auto* pulse = rim->AddComponent<MaterialValueModifier>();
        pulse->rend = rimBand;
        pulse->propertyName = "_Alpha";
        pulse->valueMin = 0.55f;
        pulse->valueMax = 1.0f;
        pulse->speed = 0.008f;
        engine::GameObject* outside = world.CreateGameObject("Outside", &wall->transform());
        const float offset = thickness * 0.5f + kMargin * 0.5f;
        outside->transform().SetLocalPosition(engine::Vec3{s.normal.x * offset, s.normal.y * offset, 0});
        // The top and bottom strips also take the corners while the side strips stop short of
        // them, because see-through strips lying over each other would show as a darker patch.
        // Orders 19, 20 and 21 stack margin, wall and rim.
        Band(outside, s.horizontal ? engine::Vec2{along + 2 * kMargin, kMargin} : engine::Vec2{kMargin, along},
             engine::Color{0.04f, 0.04f, 0.12f, 0.78f}, 19);
    }
}

}  // namespace

// The reference points into this table or to a static fallback, the first normal level's defaults,
// so it must not be kept longer than the table.
const LevelConfig& LevelTable::ForScene(int scene) const {
    for (const LevelConfig& c : levels)
        if (c.scene == scene) return c;
    static const LevelConfig fallback = DefaultLevel(kFirstNormalScene);
    return fallback;
}

LevelTable DefaultLevelTable() {
    LevelTable table;
    // Pushed in scene order from 1, which lets ParseLevelTable reach scene s at index s - 1.
    for (int scene = 1; scene <= kLevelSceneCount; ++scene) table.levels.push_back(DefaultLevel(scene));
    return table;
}

// Starts from the full default table and only overwrites, so whatever the document lacks or gets
// wrong, each scene still has a config.
LevelTable ParseLevelTable(const nlohmann::json& document) {
    LevelTable table = DefaultLevelTable();
    if (!document.is_object()) {
        engine::Log::Error(std::string(kLevelsAsset) + " is not an object; the built-in levels are used");
        return table;
    }
    float thickness = table.boundThickness;
    if (document.contains("boundThickness")) {
        if (ReadNumber(document, "boundThickness", thickness) && thickness >= 0.5f && thickness <= 20.0f)
            table.boundThickness = thickness;
        else
            engine::Log::Warning(std::string(kLevelsAsset) + ": boundThickness must be 0.5..20; 3 is used");
    }
    if (auto it = document.find("timeLimitSeconds"); it != document.end() && it->is_object()) {
        for (auto [key, target] :
             {std::pair{"Time", &table.timeLimitTime}, std::pair{"Treasure", &table.timeLimitTreasure}}) {
            int seconds = *target;
            auto f = json_fields::ReadInt(*it, key, seconds);
            // A missing key is passed over silently; a wrong type or a value outside 10..3600 is
            // logged and the default stays.
            if (f == json_fields::Field::Read && seconds >= 10 && seconds <= 3600)
                *target = seconds;
            else if (f != json_fields::Field::Missing)
                engine::Log::Warning(std::string(kLevelsAsset) + ": timeLimitSeconds." + key +
                                     " must be 10..3600 seconds; " + std::to_string(*target) + " is used");
        }
    }
    auto levels = document.find("levels");
    if (levels == document.end() || !levels->is_array()) {
        engine::Log::Error(std::string(kLevelsAsset) + " has no list of levels; the built-in levels are used");
        return table;
    }
    for (const nlohmann::json& entry : *levels) {
        int scene = 0;
        if (!entry.is_object() || json_fields::ReadInt(entry, "scene", scene) != json_fields::Field::Read ||
            scene < 1 || scene > kLevelSceneCount) {
            engine::Log::Warning(std::string(kLevelsAsset) + ": a level entry without a scene index 1..13 was skipped");
            continue;
        }
        // The range check above keeps this index valid. Two entries for one scene are applied one
        // after the other, so the later one wins field by field.
        ParseLevel(entry, table.levels[static_cast<std::size_t>(scene - 1)]);
    }
    return table;
}

const LevelTable& Levels() {
    // Built on the first call and kept for the rest of the run, so the asset is read once and its
    // warnings appear once. If it cannot be read, the defaults serve.
    static const LevelTable table = [] {
        if (std::optional<nlohmann::json> document = ReadAssetJson(kLevelsAsset)) return ParseLevelTable(*document);
        return DefaultLevelTable();
    }();
    return table;
}

// Copies the settings into the components it creates. The lobby decoration gets an object of its
// own, outside LevelManager's, so it can be hidden without touching the level.
LevelManager* BuildLevelScene(engine::World& world, const LevelConfig& config, const LevelTable& table) {
    engine::GameObject* root = world.CreateGameObject("LevelManager");
    auto* layout = root->AddComponent<LevelLayout>();
    layout->config = config;
    layout->boundThickness = table.boundThickness;
    layout->timeLimitTime = table.timeLimitTime;
    layout->timeLimitTreasure = table.timeLimitTreasure;
    auto* level = root->AddComponent<LevelManager>();
    level->mapSize = config.mapSize;
    level->PlayModes = ModeTemplatePaths();
    BuildBound(world, &root->transform(), config.mapSize, table.boundThickness);
    // The spawners stay off in the lobby; the match switches them on.
    BuildArenaSpawners(world, &root->transform());
    // The worms' body step, once a frame for all of them.
    world.CreateGameObject("WormFollowBatch", &root->transform())->AddComponent<FollowBatch>();
    // The lobby decoration: shown behind the lobby screens, hidden while a match runs.
    engine::GameObject* lobby = world.CreateGameObject("LobbyManager");
    auto* decoration = lobby->AddComponent<LobbyManager>();
    // A world without the bot template, or an instance without a WormManager, leaves `cascader`
    // unset, and LobbyManager then does nothing.
    if (world.templates().Has(WormTemplates::kBot)) {
        engine::GameObject* worm = world.templates().Instantiate(WormTemplates::kBot, &lobby->transform());
        if (WormManager* manager = worm ? worm->GetComponent<WormManager>() : nullptr) decoration->cascader = manager;
    }
    level->LobbyManager = lobby;
    return level;
}

void LobbyManager::Start() {
    WormManager* worm = cascader.Get();
    if (!worm) return;
    worm->Init();
    // The lobby's worm wears what the player has put on.
    if (const GameManager* gm = GameManager::Instance()) {
        const PlayerDataManager& data = gm->PlayerDataManager();
        worm->EquipWardrobe(data.GetIdEquipSkin(TypeEquipment::SKIN), data.GetIdEquipSkin(TypeEquipment::FLAG),
                            data.GetIdEquipSkin(TypeEquipment::MASK));
    }
    // Enters the loop at its right-most point heading up (counter-clockwise).
    worm->SpawnAt(engine::Vec3{loopCentre.x + loopRadius, loopCentre.y, 0}, engine::Quat::Identity());
    if (worm->massManager) worm->massManager->SetSize(length);
    // Swim returns at once until this is set, so it has to come before the pre-roll.
    spawned_ = true;
    // The pre-roll swims several steps within this one frame, so that the worm is already under
    // way on the loop when it is first seen. With a frame time of 0 Swim could not turn the head,
    // so the steps are left out.
    if (engine::Time::DeltaTime() > 0)
        for (int i = 0; i < prerollSteps; ++i) Swim();
}

void LobbyManager::Update() { Swim(); }

// Takes one step round the loop: works out the wanted heading, turns the head towards it by a
// limited amount, then has the chain move and the body follow.
void LobbyManager::Swim() {
    WormManager* worm = cascader.Get();
    if (!spawned_ || !worm || !worm->massManager) return;
    MassManager* chain = worm->massManager;
    engine::Transform* head = chain->head();
    if (!head) return;
    // Steer towards the tangent of the loop, pulled back onto it when it drifts.
    const engine::Vec3 p = head->position();
    const engine::Vec2 fromCentre{p.x - loopCentre.x, p.y - loopCentre.y};
    const float distance = std::sqrt(fromCentre.x * fromCentre.x + fromCentre.y * fromCentre.y);
    // At the very centre there is no radial direction, and the division below would fail.
    if (distance < 1e-3f) return;
    const engine::Vec2 radial{fromCentre.x / distance, fromCentre.y / distance};
    // The radial turned a quarter counter-clockwise: at the right-most point (1, 0) becomes (0,
    // 1), straight up.
    const engine::Vec2 tangent{-radial.y, radial.x};
    // Positive outside the loop and negative inside; for radius 10 and distance 12 it is 0.2,
    // which bends the heading inwards. The limit of 0.8 keeps the tangent the stronger part, so
    // the worm goes on round.
    const float pull = std::clamp((distance - loopRadius) / loopRadius, -0.8f, 0.8f);
    const engine::Vec3 want{tangent.x - radial.x * pull, tangent.y - radial.y * pull, 0};
    const float wantAngle = engine::Quat::FromToRotation(engine::Vec3::Up(), want).ZAngle();
    const float current = head->ZAngle();
    // Brings the difference into -180..180 so the head turns the shorter way: wanted 350 and
    // current 10 give 340, then 880, 160 and finally -20.
    float delta = std::fmod(wantAngle - current + 540.0f, 360.0f) - 180.0f;
    // Three times the loop's own turn rate, so the head can catch up after drifting without
    // snapping round.
    const float step = turnRate * 3.0f * engine::Time::DeltaTime();
    delta = std::clamp(delta, -step, step);
    head->SetZAngle(current + delta);
    const float speed = chain->velocity;
    // The speed that fits the circle: radius times the turn rate in radians, which makes one round
    // in 360 / `turnRate` seconds. The chain's own speed is put back after the step.
    chain->velocity = loopRadius * turnRate * 3.14159265f / 180.0f;
    chain->Move();
    chain->FollowHead();
    chain->velocity = speed;
}

}  // namespace game
