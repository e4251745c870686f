// The display settings as stored: the interface scale and the frame-rate cap.

#include "engine/display_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

TEST(DisplaySettingsTest, StoredValuesReadBackAndDamagedOnesFallBackToTheDefaults) {
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    EXPECT_EQ(engine::DisplaySettings::Load(*store), engine::DisplaySettings{});
    for (engine::FrameRateCap cap : {engine::FrameRateCap::Fps30, engine::FrameRateCap::Fps60,
                                     engine::FrameRateCap::Fps120, engine::FrameRateCap::Vsync}) {
        // 120 differs from the default scale of 100, so a Load that ignored the store would fail
        // here. It is also the highest scale accepted, as 121 is refused below.
        engine::DisplaySettings d;
        d.uiScalePercent = 120;
        d.frameRateCap = cap;
        d.Save(*store);
        EXPECT_EQ(engine::DisplaySettings::Load(*store), d);
    }
    // Holds because Vsync comes last in the loop, so its Save is the one left in the store.
    EXPECT_EQ(store->GetInt(engine::kFrameRateCapKey), 0);  // uncapped with vsync is stored as 0

    struct Case {
        int scale, fps;
    } damaged[] = {{79, 45}, {121, -1}, {0, 61}, {-100, 1000}};
    // Both values of a pair are bad and each logs its own warning, hence the count of 2.
    for (const Case& c : damaged) {
        store->SetInt(engine::kUiScaleKey, c.scale);
        store->SetInt(engine::kFrameRateCapKey, c.fps);
        engine::LogCapture log;
        EXPECT_EQ(engine::DisplaySettings::Load(*store), engine::DisplaySettings{}) << c.scale << " " << c.fps;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "damaged"), 2);
    }
    store->SetString(engine::kUiScaleKey, "big");
    engine::LogCapture log;
    EXPECT_EQ(engine::DisplaySettings::Load(*store).uiScalePercent, 100);
    // The frame-rate key still holds 1000 from the last case and warns as well, so the count
    // matches on the scale's text alone.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "interface scale"), 1);
}

}  // namespace
