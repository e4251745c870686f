#pragma once
// BotAI: the brain of one computer-controlled worm, on the worm's head. Every time it is enabled
// it starts over in the far state (body hidden, head wandering); every frame it runs its state
// once and takes the state that hands over.
//
//   head->AddComponent<game::BotAI>();        // a bot (the arena's bots get it from their mode)
//   game::PilotWithBot(*playerWorm);          // the same brain steering the player's worm
//
// A piloted player's worm never hides its body (it is always in view, so it goes to patrol on
// its first even frame); its PlayerController is switched off while the brain drives and back on
// by StopBotPilot. The brain keeps one object of each state and reuses them (BotStatePool), so
// neither a change of state nor a new enable allocates once each state has run.

#include <memory>

#include "engine/game_object.h"
#include "engine/object.h"
#include "game/bots/bot_state.h"

namespace game {

class WormManager;

class BotAI : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;

    // The worm this head belongs to (the component on the head's parent).
    engine::Handle<WormManager> wormManager;
    // The state being run.
    std::unique_ptr<BotState> currentState;

    // Which state runs now (FAR before the first enable).
    STATE CurrentState() const { return currentState ? currentState->name : STATE::FAR; }

private:
    // Puts the brain in a fresh far state for `worm`, the states it ran back in the pool.
    void StartFar(WormManager* worm);

    BotStatePool states_;
};

// Lets a bot brain steer `worm` (meant for the player's worm: headless autoplay, demos): adds
// BotAI on its head, or enables the one there, and switches the head's PlayerController off.
// Null when the worm has no head.
BotAI* PilotWithBot(WormManager& worm);
// Hands `worm` back to its PlayerController (the BotAI is switched off, not removed).
void StopBotPilot(WormManager& worm);

}  // namespace game
