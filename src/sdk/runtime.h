#pragma once
// What every simulated service shares: the network switch and delayed notifications.
//
// Notifications of the services (ad loaded, fetch finished, ...) are delivered on the main thread
// as real-time timers of the current world, so they arrive between frames exactly as a phone
// SDK's callbacks reach the game's main thread. ResetServices() drops the ones still on their way.

#include <functional>

namespace sdk {

class Network {
public:
    // Whether the device reports network reachability (the no_network setting, or a test).
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

namespace detail {
// Runs `fn` on the main thread after `seconds` of real time (at the next frame for 0); at once
// when no world exists. Dropped when the services are reset before then.
void After(float seconds, std::function<void()> fn);
// Real seconds of the current world's clock (0 without a world).
double Now();
void BumpGeneration();
}  // namespace detail

}  // namespace sdk
