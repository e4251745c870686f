#pragma once
// Vibration: the device buzz the worm's feedback asks for (30 ms on eating food, 50 ms on a
// power-up, 120 ms on a hit), played only while the level's vibration setting is on — the caller
// checks that, this service just buzzes.
//
//   if (level->enableVibration) Vibration::Vibrate(Vibration::kHitMs);
//
// A desktop has no vibrator: until the app installs a handler (for instance a game controller's
// rumble) a request is only written to the debug log.

#include <functional>

namespace game {

class Vibration {
public:
    using Handler = std::function<void(int milliseconds)>;

    static constexpr int kEatFoodMs = 30;
    static constexpr int kPowerUpMs = 50;
    static constexpr int kHitMs = 120;
    // Longer requests are cut to this: a stuck buzz is worse than a short one.
    static constexpr int kMaxMs = 1000;

    // Buzzes for `milliseconds`; a value of 0 or less is ignored with a warning.
    static void Vibrate(int milliseconds);
    // Installs the device's vibrator (an empty handler removes it); returns the previous one.
    static Handler SetHandler(Handler handler);
    static bool HasVibrator();
};

}  // namespace game
