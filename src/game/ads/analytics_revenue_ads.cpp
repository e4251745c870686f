#include "game/ads/analytics_revenue_ads.h"

#include <chrono>
#include <vector>

#include "engine/settings_store.h"
#include "game/data/helper.h"
#include "game/services/build_settings.h"
#include "game/services/torvex_remote_config.h"
#include "sdk/analytics_sdk.h"

namespace game {

namespace {

std::vector<sdk::Parameter> Parameters(const ImpressionData& data, double value) {
    return {
        {"ad_platform", std::string(build::kAdPlatformName)},
        {"ad_source", data.NetworkName},
        {"ad_unit_name", data.AdUnitIdentifier},
        {"currency", std::string("USD")},
        {"value", value},
        {"placement", data.Placement},
        {"country_code", data.CountryCode},
        {"ad_format", data.AdFormat},
    };
}

}  // namespace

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
    const std::string key = TimeKey(type);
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
