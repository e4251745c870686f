#pragma once
// AnalyticsRevenueAds: every paid impression becomes an "ad_impression_torvex" event with its own
// revenue at once, and is added to a per-format total kept in the settings store
// ("revenueAd<format>"); when the total reaches the remote threshold "min_value_revenue"
// (default 1.0), or "config_max_day_send_revenue" days (default 1) have begun since the last
// batch ("time_login_check_rev<format>"), an "ad_impression_threshold" event carries the total and
// the total starts again from 0. Both go straight to the analytics SDK.

#include <string>
#include <string_view>

#include "game/ads/impression_data.h"

namespace game {

class AnalyticsRevenueAds {
public:
    static void SendEvent(const ImpressionData& data, AdFormat type);
    static void SendEventRealtime(const ImpressionData& data, AdFormat type);
    static void SendEventThreshold(const ImpressionData& data, AdFormat type);

    static double GetRevenueCache(AdFormat type);
    static void SetRevenueCache(AdFormat type, double rev);
    // The stored time, or now (as text) when nothing is stored.
    static std::string GetTimeLogin(AdFormat type);
    static void SetTimeLogin(AdFormat type, std::string_view time);
    // Empty: false. Unreadable: true. Else whether maxDays days have passed since the start of
    // the stored date.
    static bool CheckConditionDay(std::string_view stringTimeCheck, int maxDays);
    // CheckConditionDay of the format's stored time (now when nothing is stored); allocates nothing.
    static bool IsBatchDayDue(AdFormat type, int maxDays);

    // The settings keys of a format: "revenueAd" and "time_login_check_rev" followed by the
    // format's name.
    static std::string_view RevenueKey(AdFormat type);
    static std::string_view TimeKey(AdFormat type);
};

}  // namespace game
