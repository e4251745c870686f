#include "game/worm/follow_batch.h"

#include <algorithm>
#include <functional>

#include "engine/log.h"
#include "engine/world.h"
#include "game/worm/mass_manager.h"

namespace game {

namespace {
// Room for a crowded arena's worms, so a match never grows the lists.
constexpr std::size_t kReserved = 256;
}  // namespace

void FollowBatch::Follow(MassManager& chain) {
    FollowBatch* batch = chain.world().services().Get<FollowBatch>();
    if (!batch || batch->ranFrame_ == batch->world().clock().frameCount) {
        chain.FollowHead();
        return;
    }
    batch->queued_.emplace_back(&chain);
}

void FollowBatch::Run() {
    ranFrame_ = world().clock().frameCount;
    chains_.clear();
    for (const engine::Handle<MassManager>& handle : queued_)
        if (MassManager* chain = handle.Get(); chain && chain->gameObject()->activeInHierarchy())
            chains_.push_back(chain);
    queued_.clear();
    // Longest first, so the lanes that finish last are the short chains; each chain once.
    std::sort(chains_.begin(), chains_.end(), [](const MassManager* a, const MassManager* b) {
        return a->massCount != b->massCount ? a->massCount > b->massCount : std::less<const MassManager*>{}(a, b);
    });
    chains_.erase(std::unique(chains_.begin(), chains_.end()), chains_.end());
    MassManager::FollowHeads(chains_);
}

void FollowBatch::OnEnable() {
    engine::Services& services = world().services();
    if (FollowBatch* other = services.Get<FollowBatch>(); other && other != this) {
        engine::Log::Warning("A second worm follow batch was enabled; the newest one runs");
        services.Unregister(other);
    }
    services.Register(this);
    queued_.reserve(kReserved);
    chains_.reserve(kReserved);
    world().OnUpdatePassDone.Subscribe([this] { Run(); }, this);
}

void FollowBatch::OnDisable() {
    world().OnUpdatePassDone.Unsubscribe(this);
    // Chains handed over before the batch went away still follow this frame.
    if (!queued_.empty()) Run();
    world().services().Unregister(this);
}

}  // namespace game
