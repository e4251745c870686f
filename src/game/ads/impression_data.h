#pragma once
// One paid ad impression as the mediation adapter reports it to the revenue reporting, and the
// format tag that selects the revenue cache.

#include <string>
#include <string_view>

namespace game {

enum class AdFormat : int { interstitial = 0, video_rewarded = 1, banner = 2 };

constexpr std::string_view ToString(AdFormat f) {
    switch (f) {
        case AdFormat::interstitial: return "interstitial";
        case AdFormat::video_rewarded: return "video_rewarded";
        case AdFormat::banner: return "banner";
    }
    return {};
}

struct ImpressionData {
    std::string CountryCode;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string Placement;
    double Revenue = 0;
    std::string AdFormat;  // "interstitial", "video_reward" or "banner"
};

}  // namespace game
