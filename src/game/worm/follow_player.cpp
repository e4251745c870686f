/*
 * Copies the followee's position in each late update; when the handle yields no object, this one
 * stays where it was.
 */
#include "game/worm/follow_player.h"

namespace game {

void FollowPlayer::SetFollowee(engine::Transform* target) {
    if (target)
        followee = target->gameObject();
    else
        followee.Reset();
}

engine::Transform* FollowPlayer::Followee() const {
    engine::GameObject* o = followee.Get();
    return o ? &o->transform() : nullptr;
}

void FollowPlayer::LateUpdate() {
    // With offset 30, a target at z 0 puts this at z −30.
    if (engine::Transform* target = Followee())
        transform().SetPosition(target->position() - engine::Vec3{0, 0, static_cast<float>(offset)});
}

}  // namespace game
