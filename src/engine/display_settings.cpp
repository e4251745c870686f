/*
 * Turns the frame-rate choice into a number and a label, and moves the display settings to and
 * from a SettingsStore. Save writes the number FramesPerSecond gives, and Load looks for the
 * choice that gives the stored number, so one mapping serves both directions.
 */
#include "engine/display_settings.h"

#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace engine {

int FramesPerSecond(FrameRateCap cap) {
    switch (cap) {
        case FrameRateCap::Fps30: return 30;
        case FrameRateCap::Fps60: return 60;
        case FrameRateCap::Fps120: return 120;
        case FrameRateCap::Vsync: return 0;
    }
    return 60;
}

const char* FrameRateCapLabel(FrameRateCap cap) {
    switch (cap) {
        case FrameRateCap::Fps30: return "30 fps";
        case FrameRateCap::Fps60: return "60 fps";
        case FrameRateCap::Fps120: return "120 fps";
        case FrameRateCap::Vsync: return "Vsync";
    }
    return "60 fps";
}

DisplaySettings DisplaySettings::Load(const SettingsStore& store) {
    DisplaySettings s;
    if (store.HasKey(kUiScaleKey)) {
        // The fallback of -1 lies outside the accepted range, so it can never pass for a real
        // percentage.
        const int percent = store.GetInt(kUiScaleKey, -1);
        if (percent >= kMinUiScalePercent && percent <= kMaxUiScalePercent)
            s.uiScalePercent = percent;
        else
            Log::Warning("display: the stored interface scale (" + std::to_string(percent) +
                         ") is damaged; using 100 %");
    }
    if (store.HasKey(kFrameRateCapKey)) {
        const int fps = store.GetInt(kFrameRateCapKey, -1);
        bool known = false;
        // A stored 120 selects Fps120 and 0 selects Vsync; 144 matches nothing and leaves the
        // default. A new cap must join this list, or its saved value will be rejected on loading.
        for (FrameRateCap cap : {FrameRateCap::Fps30, FrameRateCap::Fps60, FrameRateCap::Fps120, FrameRateCap::Vsync})
            if (FramesPerSecond(cap) == fps) {
                s.frameRateCap = cap;
                known = true;
            }
        if (!known)
            Log::Warning("display: the stored frame-rate cap (" + std::to_string(fps) + ") is damaged; using 60 fps");
    }
    return s;
}

void DisplaySettings::Save(SettingsStore& store) const {
    store.SetInt(kUiScaleKey, uiScalePercent);
    store.SetInt(kFrameRateCapKey, FramesPerSecond(frameRateCap));
}

}  // namespace engine
