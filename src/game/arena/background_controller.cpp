/*
 * Dresses the arena for a level and blends its one global light between day and night. A level
 * load reaches Init through the game manager's OnLevelLoading event; Init picks a floor sprite,
 * drops a running blend and puts the light to day. SwitchDayNight decides its direction from the
 * light's present colour and hands the blend to a coroutine, whose handle is kept so that a newer
 * blend or a level load can stop it. The free functions build the floor sprites and wire up the
 * scene object; its list of styles must be filled before Init can show one.
 */
#include "game/arena/background_controller.h"

#include <algorithm>
#include <string>

#include "content/art/art_cache.h"
#include "content/art/backgrounds.h"
#include "content/art/color.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

namespace game {

// With 8 styles, a stored 3 gives style 3, while a stored 8 falls through to the changing floor:
// on load 10 that is (10 - 1) % 8 = 1.
int ChooseBackgroundIndex(int stored, int playTimes, int count) {
    if (count < 1) return -1;
    if (stored < 0) {
        engine::Log::Warning("Background: stored choice " + std::to_string(stored) +
                             " is not a style; using the changing floor");
    } else if (stored < count) {
        return stored;
    }
    // playTimes already counts the load under way; before any load it is 0, which wraps to the
    // last style rather than going negative.
    const int i = (playTimes - 1) % count;
    // C++ gives the remainder the sign of the dividend, so with playTimes 0 and 8 styles i is -1
    // and becomes 7.
    return i < 0 ? i + count : i;
}

// One draw of v scales the whole tint, so the channels all move the same way, brighter or darker,
// each by its share of the random colour. For example, a base of 0.64 with a tint of 1 and v =
// -0.1 gives 0.54. Alpha moves too, by the full v, before the clamp.
engine::Color RandomNightColor(const engine::Color& night, float range) {
    const float hue = engine::Random::Value();
    const float saturation = engine::Random::Value();
    const float value = engine::Random::Value();
    const content::art::Color c = content::art::FromHsv(hue * 360.0f, saturation, value, 1.0f);
    const float v = engine::Random::Range(-range, range);
    auto channel = [v](float base, float tint) { return engine::mathf::Clamp01(base + tint * v); };
    return {channel(night.r, c.r), channel(night.g, c.g), channel(night.b, c.b), channel(night.a, c.a)};
}

void BackgroundController::Init() {
    int stored = 8;
    // Stays 1 when there is no game manager, so the changing floor then starts at style 0.
    int playTimes = 1;
    if (GameManager* gm = GameManager::Instance()) {
        stored = gm->PlayerDataManager().GetBackground();
        playTimes = gm->playTimes;
    } else {
        engine::Log::Warning("Background: no game manager; treating this as the first level load");
        stored = PlayerDataManager().GetBackground();
    }
    if (backGround.empty()) {
        engine::Log::Error("Background: no floor styles configured");
    } else {
        SetImage(ChooseBackgroundIndex(stored, playTimes, static_cast<int>(backGround.size())));
    }
    // A blend left over from the last match would otherwise carry on and turn the new level to night.
    if (switchRoutine_) StopCoroutine(switchRoutine_);
    switchRoutine_ = {};
    // Must come after the blend is stopped, or its next step would overwrite the day colour.
    SetLightColor(dayColor);
}

void BackgroundController::SetImage(int i) {
    if (i < 0 || i >= static_cast<int>(backGround.size())) {
        engine::Log::Warning("Background: no style " + std::to_string(i) + " (there are " +
                             std::to_string(backGround.size()) + ")");
        return;
    }
    // The index is recorded even when the renderer is gone, so CurrentImage tells the style last
    // accepted, not proof that it is on screen.
    currentImage_ = i;
    if (engine::SpriteRenderer* renderer = rd.Get()) renderer->sprite = backGround[static_cast<std::size_t>(i)];
}

// No day/night flag is kept. A light caught in mid-blend is not equal to dayColor, so a call then
// heads back to day whichever way the blend was going. With no light the colour counts as day: the
// call returns false and StartSwitch only logs.
bool BackgroundController::SwitchDayNight() {
    engine::GlobalLight2D* light = globalLight.Get();
    const engine::Color current = light ? light->color : dayColor;
    if (current == dayColor) {
        StartSwitch(RandomNightColor(nightColor, kNightTintRange));
        return false;
    }
    StartSwitch(dayColor);
    return true;
}

bool BackgroundController::IsSwitching() const {
    // The handle is not cleared when a blend ends by itself, so a set handle alone doesn't mean a
    // blend is running; the scheduler has to be asked.
    return switchRoutine_ && world().scheduler().IsRunning(switchRoutine_);
}

void BackgroundController::StartSwitch(engine::Color to) {
    engine::GlobalLight2D* light = globalLight.Get();
    if (!light) {
        engine::Log::Warning("Background: no global light to switch");
        return;
    }
    // Two blends at once would fight over the light every frame.
    if (switchRoutine_) StopCoroutine(switchRoutine_);
    switchRoutine_ = {};
    if (!isActiveAndEnabled()) {
        // No frames to blend over: jump straight to the new light.
        SetLightColor(to);
        return;
    }
    // Starting from the light's present colour lets a blend that replaces another carry on without
    // a jump.
    switchRoutine_ = StartCoroutine(SwitchColor(light->color, to, kSwitchSeconds));
}

// Blends by elapsed game time, so the length doesn't depend on the frame rate: with duration 2, t
// = 0.5 shows a quarter of the way. A duration of zero or less reaches the target on the first
// step, before any division.
engine::Routine BackgroundController::SwitchColor(engine::Color from, engine::Color to, float duration) {
    float t = 0;
    co_await engine::NextFrame{};
    for (;;) {
        t += engine::Time::DeltaTime();
        // The last step lands exactly on the target, so day is recognised again by equality.
        if (t >= duration) {
            SetLightColor(to);
            co_return;
        }
        SetLightColor(engine::Color::Lerp(from, to, t / duration));
        co_await engine::NextFrame{};
    }
}

void BackgroundController::SetLightColor(const engine::Color& c) {
    if (engine::GlobalLight2D* light = globalLight.Get()) light->color = c;
}

std::vector<engine::Sprite> MakeBackgroundSprites(int tilePixels, float tileWorldSize) {
    tilePixels = std::clamp(tilePixels, 16, 2048);
    // Written as a negated test so that NaN is caught along with zero and negative sizes.
    if (!(tileWorldSize > 0)) {
        engine::Log::Warning("Background: tile size must be positive; using 8 units");
        tileWorldSize = 8.0f;
    }
    // The defaults give 256 / 8 = 32 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(tilePixels) / tileWorldSize;
    std::vector<engine::Sprite> sprites;
    sprites.reserve(content::art::kBackgroundCount);
    for (int s = 0; s < content::art::kBackgroundCount; ++s) {
        const auto style = static_cast<content::art::BackgroundStyle>(s);
        // The key serves both as the request to MakeArt and as the texture's cache name. It holds
        // the pixel size but not the world size, which only affects the sprite's pixels per unit,
        // so tiles of different world sizes can share one texture.
        const std::string key =
            "background:" + std::string(content::art::BackgroundName(style)) + ":" + std::to_string(tilePixels);
        // Textures live for the whole process: a second controller reuses the first one's tiles.
        engine::TextureId texture = engine::Textures::Find(key);
        if (!texture) texture = engine::Textures::Add(content::art::MakeArt(key), key);
        sprites.push_back(engine::Sprite::FromTexture(texture, pixelsPerUnit));
    }
    return sprites;
}

BackgroundController* CreateBackgroundController(engine::World& world, engine::Transform* parent, float floorSize) {
    world.BeginBuild();
    engine::GameObject* root = world.CreateGameObject("Background", parent);
    auto* controller = root->AddComponent<BackgroundController>();
    auto* floor = root->AddComponent<engine::SpriteRenderer>();
    floor->sortingLayer = engine::SortingLayer::kBackground;
    floor->sortingOrder = -100;
    floor->drawMode = engine::SpriteDrawMode::Tiled;
    floor->size = {floorSize, floorSize};
    engine::GameObject* lightObject = world.CreateGameObject("GlobalLight2D", &root->transform());
    auto* light = lightObject->AddComponent<engine::GlobalLight2D>();
    controller->backGround = MakeBackgroundSprites();
    controller->rd = floor;
    controller->globalLight = light;
    // Makes SwitchDayNight see day even if it is called before the first Init.
    light->color = controller->dayColor;
    world.EndBuild();
    return controller;
}

void ConnectBackground(GameManager& gameManager) {
    GameManager* gm = &gameManager;  // the event dies with the game manager
    // bgController is looked up on each event, so the background may be replaced or destroyed
    // between level loads.
    gm->OnLevelLoading.Subscribe([gm] {
        if (BackgroundController* bg = gm->bgController.Get()) bg->Init();
    });
}

}  // namespace game
