#include "game/ads/analytics_revenue_ads.h"

#include <array>
#include <chrono>

#include "engine/settings_store.h"
#include "game/data/helper.h"
#include "game/services/build_settings.h"
#include "game/services/torvex_remote_config.h"
#include "sdk/analytics_sdk.h"

namespace game {

namespace {

// The parameters of both revenue events; they point into `data`, which outlives the call.
std::array<sdk::ParameterView, 8> Parameters(const ImpressionData& data, double value) {
    return {{
        {"ad_platform", build::kAdPlatformName},
        {"ad_source", data.NetworkName},
        {"ad_unit_name", data.AdUnitIdentifier},
        {"currency", "USD"},
        {"value", value},
        {"placement", data.Placement},
        {"country_code", data.CountryCode},
        {"ad_format", data.AdFormat},
    }};
}

// One key a format: `prefix` then the format's name.
const std::string& KeyOf(AdFormat type, std::string_view prefix, std::string (&keys)[3]) {
    std::string& key = keys[static_cast<int>(type)];
    if (key.empty()) key = std::string(prefix) + std::string(ToString(type));
    return key;
}

}  // namespace

const std::string& AnalyticsRevenueAds::RevenueKey(AdFormat type) {
    static std::string keys[3];
    return KeyOf(type, "revenueAd", keys);
}

const std::string& AnalyticsRevenueAds::TimeKey(AdFormat type) {
    static std::string keys[3];
    return KeyOf(type, "time_login_check_rev", keys);
}

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    SendEventRealtime(data, type);
    SendEventThreshold(data, type);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data, AdFormat) {
    sdk::AnalyticsSdk::LogEvent("ad_impression_torvex", Parameters(data, data.Revenue));
}

void AnalyticsRevenueAds::SendEventThreshold(const ImpressionData& data, AdFormat type) {
    const double total = GetRevenueCache(type) + data.Revenue;
    const bool dayDue =
        CheckConditionDay(GetTimeLogin(type), TorvexRemoteConfig::GetIntConfig("config_max_day_send_revenue", 1));
    const float threshold = TorvexRemoteConfig::GetFloatConfig("min_value_revenue", 1.0f);
    if (!dayDue && total < threshold) {
        SetRevenueCache(type, total);
        return;
    }
    sdk::AnalyticsSdk::LogEvent("ad_impression_threshold", Parameters(data, total));
    SetRevenueCache(type, 0);
    SetTimeLogin(type, Helper::FormatDateTime(Helper::Now()));
}

double AnalyticsRevenueAds::GetRevenueCache(AdFormat type) { return engine::Prefs::GetFloat(RevenueKey(type), 0.0f); }

void AnalyticsRevenueAds::SetRevenueCache(AdFormat type, double rev) {
    engine::Prefs::SetFloat(RevenueKey(type), static_cast<float>(rev));
}

std::string AnalyticsRevenueAds::GetTimeLogin(AdFormat type) {
    const std::string& key = TimeKey(type);
    if (!engine::Prefs::HasKey(key)) return Helper::FormatDateTime(Helper::Now());
    return engine::Prefs::GetString(key, "");
}

void AnalyticsRevenueAds::SetTimeLogin(AdFormat type, std::string_view time) {
    engine::Prefs::SetString(TimeKey(type), time);
}

bool AnalyticsRevenueAds::CheckConditionDay(std::string_view stringTimeCheck, int maxDays) {
    if (stringTimeCheck.empty()) return false;
    std::optional<LocalTime> stored = Helper::ParseDateTime(stringTimeCheck);
    if (!stored) return true;
    const auto midnight = std::chrono::floor<std::chrono::days>(*stored);
    const std::chrono::duration<double, std::ratio<86400>> elapsed = Helper::Now() - midnight;
    return elapsed.count() >= maxDays;
}

}  // namespace game
