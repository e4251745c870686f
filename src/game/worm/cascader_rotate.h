#pragma once
// CascaderRotate: drives the lobby's decorative worm round and round. Sits on the worm's head;
// every frame it turns the head about the screen's normal at angularVel × (1 + 0.6 sin(t ×
// timeSpeed)) degrees a second — so the circling speeds up and slows down between 0.4 and 1.6
// times angularVel — and moves the chain.
//
//   engine::GameObject* lobbyWorm = game::BuildLobbyWorm(world, lobbyObject, {0, -2, 0});  // centre

#include "engine/math.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

class MassManager;

class CascaderRotate : public engine::Component {
public:
    float angularVel = 60;
    float timeSpeed = 5;
    // The chain; the worm root's MassManager when not configured.
    engine::Handle<MassManager> massManager;
    float timeSine = 1;

    void Start() override;
    void Update() override;
};

// The lobby worm: a bot worm from the worm template under `parent`, laid out on the circle it
// runs round `centre` (radius velocity ÷ angularVel in radians, about 9.5 units), with
// CascaderRotate on its head and the player's equipped look. Returns its root.
engine::GameObject* BuildLobbyWorm(engine::World& world, engine::Transform* parent, engine::Vec3 centre);

}  // namespace game
