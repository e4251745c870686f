/*
 * Drives a worm's head as a state machine. Each frame the current state is processed; when it
 * returns a different state, that one takes over and the one left goes back to the pool for reuse.
 * Enabling the component restarts the machine in the far state, and two free functions switch a
 * head between this brain and its PlayerController.
 */
#include "game/bots/bot_ai.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/bots/far_state.h"
#include "game/worm/player_controller.h"

namespace game {

void BotAI::OnEnable() {
    engine::Transform* parent = transform().parent();
    WormManager* worm = parent ? parent->gameObject()->GetComponent<WormManager>() : nullptr;
    wormManager = worm;
    if (!worm) {
        currentState.reset();
        engine::Log::Error("BotAI on '" + std::string(name()) + "' has no worm on its parent; the bot stays idle");
        return;
    }
    StartFar(worm);
}

void BotAI::StartFar(WormManager* worm) {
    if (currentState) {
        // The pending next state is owned by the current one, so it is taken out first; after the
        // second move `currentState` is null.
        states_.Give(std::move(currentState->nextState));
        states_.Give(std::move(currentState));
    }
    states_.Stock(worm);
    currentState = states_.Take(FarState::kName);
    // A pooled state has run before and is reset for this worm; a new one is built only when the
    // pool has none to give.
    if (currentState)
        currentState->Reset(worm);
    else
        currentState = std::make_unique<FarState>(worm);
    currentState->pool = &states_;
}

void BotAI::Update() {
    // A paused game (no game time this frame) leaves the brain nothing to do: its choices, dashes
    // and random draws wait until the game runs again, so a pause changes nothing that follows.
    if (!currentState || engine::Time::DeltaTime() <= 0) return;
    BotState* next = currentState->Process();
    if (next == currentState.get()) return;
    if (!next) {
        engine::Log::Error("A bot state left without a next state; the bot starts over far away");
        StartFar(wormManager.Get());
        return;
    }
    // The raw `next` only tells whether to switch; ownership comes through `nextState`, which must
    // be moved out before its owner enters the pool.
    std::unique_ptr<BotState> left = std::move(currentState);
    currentState = std::move(left->nextState);
    states_.Give(std::move(left));
}

BotAI* PilotWithBot(WormManager& worm) {
    engine::Transform* head = worm.Head();
    if (!head) return nullptr;
    engine::GameObject* object = head->gameObject();
    if (auto* steering = object->GetComponent<PlayerController>()) steering->SetEnabled(false);
    BotAI* brain = object->GetComponent<BotAI>();
    if (!brain) return object->AddComponent<BotAI>();
    brain->SetEnabled(true);
    return brain;
}

void StopBotPilot(WormManager& worm) {
    engine::Transform* head = worm.Head();
    if (!head) return;
    engine::GameObject* object = head->gameObject();
    // The brain keeps its current state while disabled; the next enable recycles it through
    // StartFar.
    if (auto* brain = object->GetComponent<BotAI>()) brain->SetEnabled(false);
    if (auto* steering = object->GetComponent<PlayerController>()) steering->SetEnabled(true);
}

}  // namespace game
