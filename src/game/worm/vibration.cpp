#include "game/worm/vibration.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log.h"

namespace game {
namespace {
Vibration::Handler& CurrentHandler() {
    static Vibration::Handler handler;
    return handler;
}
}  // namespace

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        engine::Log::Warning("Vibration: ignoring a buzz of " + std::to_string(milliseconds) + " ms");
        return;
    }
    const int length = std::min(milliseconds, kMaxMs);
    if (const Handler& handler = CurrentHandler()) {
        handler(length);
        return;
    }
    // Every bite and every hit asks for a buzz: the line is only put together when the debug log
    // is on, so a desktop match does not build a string per bite.
    if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug)
        engine::Log::Debug("Vibration: no vibrator on this device (" + std::to_string(length) + " ms)");
}

Vibration::Handler Vibration::SetHandler(Handler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

bool Vibration::HasVibrator() { return static_cast<bool>(CurrentHandler()); }

}  // namespace game
