#pragma once
// FollowBatch: the body step of every worm in the arena, done once a frame for all of them.
// Steering turns and moves each head in its own Update and hands the chain over
// (FollowBatch::Follow); right after the frame's Update pass the batch follows every chain handed
// over in one MassManager::FollowHeads call, where the pulls of many chains run side by side in
// vector lanes instead of one long chain of dependent maths after another. Each worm still gets
// its steering, then Move, then its follow within the frame, and its body comes out the same to
// the bit as a follow right after its Move; only what other code reads of a body during the
// Update pass is the body as the previous frame left it.
//
// One per level, on its own object; without an enabled batch (the lobby's preview, tests that
// build worms by hand) a chain handed over follows at once.

#include <cstdint>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/services.h"

namespace game {

class MassManager;

class FollowBatch : public engine::Component {
public:
    // The enabled batch of the level, or null.
    static FollowBatch* Active() { return engine::CurrentService<FollowBatch>(); }

    // Follows `chain` in this frame's batch, or at once when there is no batch in the chain's
    // world or the batch has already run this frame (a routine or a late update steering).
    static void Follow(MassManager& chain);

    // Follows every chain handed over since the last run, each once, and empties the list.
    void Run();

    // Chains handed over and not yet followed.
    int Pending() const { return static_cast<int>(queued_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Handle<MassManager>> queued_;
    std::vector<MassManager*> chains_;  // the live ones of a run, kept between frames
    std::uint64_t ranFrame_ = 0;
};

}  // namespace game
