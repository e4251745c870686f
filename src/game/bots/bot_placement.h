#pragma once
// BotPlacement: puts one arena bot into its match. It sits on the bot's worm root (after the
// WormManager, so the worm is awake when it runs) and acts the first time the mode shows its
// bots: a fresh match for the worm (Init: statistics and a random look; in Coop the team's look
// from the match's TeamBotLook for its index), then a spawn point in the arena, clear of the
// player's start at the origin and of the bots already placed, and a random heading. The bot's
// BotAI (on the head, enabled right after) takes it from there, starting far away.

#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

class BotPlacement : public engine::Component {
public:
    // Bots are kept this far from the player's start, from each other and from the bound.
    static constexpr float kPlayerClearance = 14.0f;
    static constexpr float kBotClearance = 8.0f;
    static constexpr float kBoundMargin = 5.0f;
    static constexpr int kTries = 48;

    // Position of this bot among its mode's bots (Coop: even plays for team 0, odd for team 1).
    int index = 0;

    void OnEnable() override;
    bool IsPlaced() const { return placed_; }

    // A point of the arena `mapSize` wide, kBoundMargin inside the bound, away from the origin
    // and from `taken`; after kTries draws, the roomiest one found.
    static engine::Vec3 PickSpawnPoint(float mapSize, const std::vector<engine::Vec3>& taken);

private:
    void DressForCoop();
    std::vector<engine::Vec3> PlacedHeads() const;
    bool placed_ = false;
};

}  // namespace game
