// The vibration service: requests reach the installed vibrator (cut to a sane length), bad
// lengths are refused, and without a vibrator a request is only logged.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "game/worm/vibration.h"

using game::Vibration;

namespace {

TEST(Vibration, ForwardsToTheVibratorOrLogs) {
    engine::LogCapture log;
    std::vector<int> buzzes;
    Vibration::Handler previous = Vibration::SetHandler([&](int ms) { buzzes.push_back(ms); });
    EXPECT_TRUE(Vibration::HasVibrator());
    for (int ms : {Vibration::kEatFoodMs, Vibration::kPowerUpMs, Vibration::kHitMs, 60000, 0, -5})
        Vibration::Vibrate(ms);
    EXPECT_EQ(buzzes, (std::vector<int>{30, 50, 120, Vibration::kMaxMs}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ignoring a buzz"), 2);

    Vibration::SetHandler({});
    EXPECT_FALSE(Vibration::HasVibrator());
    log.Clear();
    Vibration::Vibrate(Vibration::kHitMs);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "no vibrator on this device (120 ms)"), 1);
    EXPECT_EQ(buzzes.size(), 4u);
    Vibration::SetHandler(std::move(previous));
}

}  // namespace
