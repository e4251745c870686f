#pragma once
// What every simulated service shares: the network switch and delayed notifications.
//
// Notifications of the services (ad loaded, fetch finished, ...) are delivered on the main thread
// as real-time timers of the current world, so they arrive between frames exactly as a phone
// SDK's callbacks reach the game's main thread. ResetServices() drops the ones still on their way.

#include <cstdint>
#include <functional>

namespace sdk {

class Network {
public:
    // Whether the device reports network reachability (the no_network setting, or a test).
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

namespace detail {
// Bumped by a reset of the services: notifications made before it are dropped.
std::uint64_t Generation();
// Hands `fn` to the current world's real-time timers (runs it at once when no world exists).
void Schedule(float seconds, std::function<void()> fn);

// Runs `fn` on the main thread after `seconds` of real time (at the next frame for 0); at once
// when no world exists. Dropped when the services are reset before then. A callable of at most
// 8 bytes that copies trivially (a pointer to what it works on) is kept without a heap
// allocation, which is how the notifications a running match sees are made.
template <typename Fn>
void After(float seconds, Fn fn) {
    const std::uint64_t startedIn = Generation();
    Schedule(seconds, [startedIn, fn = std::move(fn)]() mutable {
        if (startedIn == Generation()) fn();
    });
}
// Real seconds of the current world's clock (0 without a world).
double Now();
void BumpGeneration();
}  // namespace detail

}  // namespace sdk
