#pragma once
// PatrolState: a bot near the player. Coming into view with its body hidden it gets a random
// length and unrolls; then it steers toward the nearest food within its search radius (or
// wanders), dashes now and then, and probes the way with three feelers. A blocked feeler hands
// it to EscapeState; once a second (frames ≡ 1 mod 60), with the way clear and the player's
// head 40 units or more from every segment, it hands itself to FarState.

#include "engine/math.h"
#include "engine/object.h"
#include "game/bots/bot_state.h"

namespace game {

class PatrolState : public CommandState {
public:
    // Player's head farther than this from every segment: the bot goes far.
    static constexpr float kFarRange = 40.0f;
    static constexpr int kFarCheckFrames = 60;
    static constexpr float kMadChance = 0.07f;

    static constexpr STATE kName = STATE::PATROL;

    explicit PatrolState(WormManager* worm);

    void Reset(WormManager* worm) override;
    void Enter() override;
    void Update() override;

    // Whether `target` lies closer than `range` to any of the bot's segments (head included).
    bool IsInRange(engine::Vec3 target, float range) const;
    // The nearest food within the search radius, else a wander point 6–14 units away.
    engine::Vec3 GetNewDestination() const;

    // Food search radius for the player's score: ⌊score ÷ 1000⌋ + 14, within 14..32.
    static float SearchRadius(int playerScore);
    // The length a bot gets when it comes into view, for a uniform draw `r` in [0, 1].
    static int NewLength(float r);

    engine::Transform* headWorm = nullptr;
    engine::Handle<engine::GameObject> playerHeadTransform;

private:
    engine::Transform* PlayerHead() const;
    // Finds the bot's head and the player's, as a new patrol does.
    void FindHeads();
};

}  // namespace game
