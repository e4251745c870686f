#include "game/ads/analytics_revenue_ads.h"

#include <array>
#include <chrono>
#include <string>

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

// The remote settings every paid impression reads, as the texts the remote config takes (made
// once, before the first impression).
const std::string kMaxDaysSetting = "config_max_day_send_revenue";
const std::string kThresholdSetting = "min_value_revenue";

// One family of settings keys: `prefix` then each format's name, by format.
std::array<std::string, 3> KeysOf(std::string_view prefix) {
    std::array<std::string, 3> keys;
    for (AdFormat f : {AdFormat::interstitial, AdFormat::video_rewarded, AdFormat::banner})
        keys[static_cast<int>(f)] = std::string(prefix) + std::string(ToString(f));
    return keys;
}

// Made before the game starts, so a paid impression in the middle of a match makes no text.
const std::array<std::string, 3> kRevenueKeys = KeysOf("revenueAd");
const std::array<std::string, 3> kTimeKeys = KeysOf("time_login_check_rev");

// Whether `maxDays` days have begun since the start of the stored day.
bool DaysHaveBegun(LocalTime stored, int maxDays) {
    const auto midnight = std::chrono::floor<std::chrono::days>(stored);
    const std::chrono::duration<double, std::ratio<86400>> elapsed = Helper::Now() - midnight;
    return elapsed.count() >= maxDays;
}

}  // namespace

std::string_view AnalyticsRevenueAds::RevenueKey(AdFormat type) { return kRevenueKeys[static_cast<int>(type)]; }

std::string_view AnalyticsRevenueAds::TimeKey(AdFormat type) { return kTimeKeys[static_cast<int>(type)]; }

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type) {
    SendEventRealtime(data, type);
    SendEventThreshold(data, type);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data, AdFormat) {
    sdk::AnalyticsSdk::LogEvent("ad_impression_torvex", Parameters(data, data.Revenue));
}

void AnalyticsRevenueAds::SendEventThreshold(const ImpressionData& data, AdFormat type) {
    const double total = GetRevenueCache(type) + data.Revenue;
    const bool dayDue = IsBatchDayDue(type, TorvexRemoteConfig::GetIntConfig(kMaxDaysSetting, 1));
    const float threshold = TorvexRemoteConfig::GetFloatConfig(kThresholdSetting, 1.0f);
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
    const std::string_view key = TimeKey(type);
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
    return DaysHaveBegun(*stored, maxDays);
}

bool AnalyticsRevenueAds::IsBatchDayDue(AdFormat type, int maxDays) {
    // The same answer as CheckConditionDay(GetTimeLogin(type), maxDays), without making texts: a
    // format without a stored time counts its days from now, and a stored time is read into a
    // kept buffer (every paid impression asks).
    const std::string_view key = TimeKey(type);
    if (!engine::Prefs::HasKey(key)) return DaysHaveBegun(Helper::Now(), maxDays);
    static std::string stored;
    engine::Prefs::CopyString(key, stored);
    return CheckConditionDay(stored, maxDays);
}

}  // namespace game
