/*
 * Holds the network switch and the generation counter shared by the services, and passes delayed
 * calls to the current world's timers. Without a world, calls run at once and the time is 0.
 */
#include "sdk/runtime.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/timer.h"
#include "engine/world.h"
#include "sdk/services_config.h"

namespace sdk {

namespace {
bool reachable = true;
std::uint64_t generation = 1;
}  // namespace

bool Network::IsReachable() { return reachable; }
void Network::SetReachable(bool value) { reachable = value; }

namespace detail {

std::uint64_t Generation() { return generation; }

void Schedule(float seconds, std::function<void()> fn) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        fn();
        return;
    }
    world->timers().After(seconds, std::move(fn), nullptr, engine::TimerClock::Real);
}

double Now() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->clock().realTime : 0.0;
}

// A notification made in generation 1 finds 2 after this, so After skips it.
void BumpGeneration() { ++generation; }

}  // namespace detail

}  // namespace sdk
