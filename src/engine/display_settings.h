#pragma once
// The display settings a player picks: the interface scale (80 % to 120 %, see
// ui/canvas_scaler.h) and the window's frame-rate cap (30, 60, 120, or uncapped with vsync: as
// fast as the display shows frames). Kept in the settings store as "UiScale" (percent) and
// "FrameRateCap" (frames per second, 0 for uncapped with vsync); a damaged value is logged and the
// default used. Headless runs step a fixed 1/60 s whatever the cap says.

#include <cstdint>

namespace engine {

class SettingsStore;

enum class FrameRateCap : std::uint8_t { Fps30, Fps60, Fps120, Vsync };
// 30, 60, 120, or 0 for Vsync.
int FramesPerSecond(FrameRateCap cap);
// What the settings show ("60 fps", "Vsync").
const char* FrameRateCapLabel(FrameRateCap cap);

struct DisplaySettings {
    static constexpr int kMinUiScalePercent = 80;
    static constexpr int kMaxUiScalePercent = 120;
    int uiScalePercent = 100;
    FrameRateCap frameRateCap = FrameRateCap::Fps60;

    float UiScale() const { return static_cast<float>(uiScalePercent) / 100.0f; }
    static DisplaySettings Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
    bool operator==(const DisplaySettings&) const = default;
};

inline constexpr const char* kUiScaleKey = "UiScale";
inline constexpr const char* kFrameRateCapKey = "FrameRateCap";

}  // namespace engine
