#pragma once
// ChestManager: a chest that any head opens. Trigger shows the opened picture, picks landing
// points 16–39 units around the chest (clear of items and bounds) and flies one coin picture to
// each over 1.5 s, flipping as it goes; then real coins land there and the chest goes back to
// its spawner. Contacts after the first are ignored until the chest is reused.

#include <array>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"
#include "game/arena/arena_paths.h"

namespace game {

class ChestManager : public engine::Component {
public:
    static constexpr int kMaxCoins = 20;
    static constexpr float kFlightSeconds = 1.5f;
    static constexpr int kNearest = 16;
    static constexpr int kFarthest = 40;  // exclusive
    static constexpr float kLandingClearRadius = 1.25f;
    static constexpr int kLandingTries = 12;

    // Index 0 the closed chest, index 1 the opened one.
    std::vector<engine::Sprite> chest_state;
    // The renderer showing chest_state.
    engine::Handle<engine::SpriteRenderer> chestRenderer;
    // Coins released, at most kMaxCoins (and at most the number of flying pictures).
    int coinCount = 10;
    std::string coinPfbs{arena_paths::kCoin};
    // One flying coin picture per released coin, hidden until the chest opens.
    std::vector<engine::Handle<engine::GameObject>> particle;
    // A burst of sparkles played when the chest opens (optional).
    engine::Handle<engine::ParticleSystem> burst;
    // Landing points, filled on opening.
    std::array<engine::Vec3, kMaxCoins> pos{};

    void OnEnable() override;

    // A head touched the chest.
    void Trigger();
    bool IsOpened() const { return opened_; }
    // Coins this chest releases (coinCount, clamped as above).
    int ReleasedCoins() const;

    // The flight of the coin pictures over `duration` seconds, then the real coins.
    engine::Routine Spawn(float duration);

private:
    void ResetLook();
    bool opened_ = false;
};

}  // namespace game
