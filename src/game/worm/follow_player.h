#pragma once
// FollowPlayer keeps the camera right above the player's head, `offset` units back along the
// view axis, every frame after everything has moved. No smoothing: the head stays centred.

#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

class FollowPlayer : public engine::Component {
public:
    engine::Handle<engine::GameObject> followee;
    int offset = 30;

    void SetFollowee(engine::Transform* target);
    engine::Transform* Followee() const;

    void LateUpdate() override;
};

}  // namespace game
