/*
 * Gives the game its tunable values from two separate sources. The Get...Config methods ask the
 * remote service and return the caller's default until InitSuccess is set; the Cached...Config
 * methods read the cachedConfig map and do not depend on the service. RemoteConfigInit runs first,
 * once: it starts the service's set-up and fills the map from the settings store. FetchData then
 * requests new values, and FetchComplete activates them when the fetch status is a success. All of
 * this state is static and shared until Reset.
 */
#include "game/services/torvex_remote_config.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "game/services/game_service.h"
#include "sdk/remote_config.h"

namespace game {

namespace {

constexpr auto kCacheExpiry = std::chrono::hours(3);

// The result is a view into the caller's text and lives no longer than that text. The casts matter
// because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// localtime_r fills a local struct, so calls on different threads do not share a buffer. The
// format gives 19 characters for a four-digit year, which fits in 32 with the terminator.
std::string LocalText(std::chrono::system_clock::time_point t) {
    const std::time_t c = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&c, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The service's value for a key it holds, only once the set-up completed.
const sdk::ConfigValue* RemoteValue(const std::string& key, sdk::ConfigValue& storage) {
    if (!TorvexRemoteConfig::InitSuccess) return nullptr;
    const sdk::RemoteConfigService& service = sdk::RemoteConfigService::Get();
    if (!service.HasKey(key)) return nullptr;
    // The value goes into the caller's `storage`, and the returned pointer is valid only as long
    // as that variable.
    storage = service.GetValue(key);
    return &storage;
}

void FetchComplete(sdk::TaskOutcome outcome) {
    // Raised for every outcome, canceled and faulted included, so the flag tells that the fetch
    // has ended, not that new values arrived. There may be no GameService, hence the test.
    if (GameService* service = GameService::Instance()) service->IsLoadRemoteConfigSucces = true;
    switch (outcome) {
        case sdk::TaskOutcome::Canceled: TorvexRemoteConfig::DebugLog("Fetch canceled."); break;
        case sdk::TaskOutcome::Faulted: TorvexRemoteConfig::DebugLog("Fetch encountered an error."); break;
        case sdk::TaskOutcome::Completed: TorvexRemoteConfig::DebugLog("Fetch completed successfully!"); break;
    }
    sdk::RemoteConfigService& remote = sdk::RemoteConfigService::Get();
    const sdk::ConfigInfo& info = remote.Info();
    // The outcome above is only logged; the service's own fetch status decides whether the values
    // are activated.
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Success:
            remote.ActivateAsync([](sdk::TaskOutcome, bool) {
                TorvexRemoteConfig::DebugLog("Remote data loaded and ready (last fetch time " +
                                             LocalText(sdk::RemoteConfigService::Get().Info().fetchTime) + ").");
            });
            break;
        case sdk::LastFetchStatus::Pending: TorvexRemoteConfig::DebugLog("Latest Fetch call still pending."); break;
        case sdk::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                TorvexRemoteConfig::DebugLog("Fetch throttled until " + LocalText(info.throttledEndTime));
            else
                TorvexRemoteConfig::DebugLog("Fetch failed for unknown reason");
            break;
    }
}

}  // namespace

// from_chars ignores the locale, so the decimal sign is always '.', but it accepts neither leading
// spaces nor '+', which are removed first. The whole text must be used up: " +1.5 " gives 1.5,
// while "1.5x", "inf" and "1e99" fail. On failure `out` keeps its value.
bool TorvexRemoteConfig::TryParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Same rules for whole numbers: "12.0" fails because parsing stops at the '.', and "2147483648"
// fails as out of range for a 32-bit int. A lone "+" is empty once the sign is removed and fails
// too.
bool TorvexRemoteConfig::TryParseInt(std::string_view text, int& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

void TorvexRemoteConfig::RemoteConfigInit() {
    if (isInit) return;
    // Set before the set-up has answered, so a second call does nothing even while the first is
    // still under way or after it failed. InitSuccess is the flag that says the service can be
    // read.
    isInit = true;
    sdk::RemoteConfigService::Get().SetDefaultsAsync({}, [](sdk::TaskOutcome outcome) {
        if (outcome != sdk::TaskOutcome::Completed) {
            engine::Log::Error("RemoteConfig could not be configured");
            return;
        }
        DebugLog("RemoteConfig configured and ready!");
        InitSuccess = true;
    });
    const std::string cached = engine::Prefs::GetString(kCachedConfigKey, "");
    if (cached.empty()) return;
    // Exceptions are off here; broken text gives a discarded value, handled by the next test.
    nlohmann::json json = nlohmann::json::parse(cached, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("CONFIG_CACHED is not a JSON object; the cached values stay as they were");
        return;
    }
    // Filled aside and moved over only when every value is a text. With {"a":"1","b":2} the method
    // returns at "b" and cachedConfig is untouched, so it never holds half of a stored set.
    std::map<std::string, std::string> values;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it->is_string()) {
            engine::Log::Error("CONFIG_CACHED holds a value that is not a text (" + it.key() +
                               "); the cached values stay as they were");
            return;
        }
        values[it.key()] = it->get<std::string>();
    }
    cachedConfig = std::move(values);
}

void TorvexRemoteConfig::FetchData() {
    DebugLog("Fetching data...");
    // The expiry reaches the service as 10800 seconds.
    sdk::RemoteConfigService::Get().FetchAsync(std::chrono::duration_cast<std::chrono::seconds>(kCacheExpiry),
                                               FetchComplete);
}

std::string TorvexRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultValue) {
    sdk::ConfigValue storage;
    const sdk::ConfigValue* value = RemoteValue(key, storage);
    // The default stands in only for a key the service does not hold; a held empty text is
    // returned as it is.
    return value ? value->stringValue : defaultValue;
}

bool TorvexRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    sdk::ConfigValue storage;
    const sdk::ConfigValue* value = RemoteValue(key, storage);
    if (!value) return defaultValue;
    // Tests whether there is a value, not whether it is true, so a remote false is returned and
    // does not fall back to the default.
    if (std::optional<bool> b = value->BooleanValue()) return *b;
    engine::Log::Warning("remote value " + key + " = '" + value->stringValue + "' is not a switch; using the default");
    return defaultValue;
}

float TorvexRemoteConfig::GetFloatConfig(const std::string& key, float defaultValue) {
    sdk::ConfigValue storage;
    const sdk::ConfigValue* value = RemoteValue(key, storage);
    float parsed = 0;
    // The condition groups as (value && parsed successfully), so the text is never read through a
    // null pointer, and a text that is not a number gives the default.
    return value && TryParseFloat(value->stringValue, parsed) ? parsed : defaultValue;
}

int TorvexRemoteConfig::GetIntConfig(const std::string& key, int defaultValue) {
    sdk::ConfigValue storage;
    const sdk::ConfigValue* value = RemoteValue(key, storage);
    int parsed = 0;
    return value && TryParseInt(value->stringValue, parsed) ? parsed : defaultValue;
}

std::string TorvexRemoteConfig::CachedStringConfig(const std::string& key, const std::string& defaultValue) {
    auto it = cachedConfig.find(key);
    return it != cachedConfig.end() ? it->second : defaultValue;
}

int TorvexRemoteConfig::CachedIntConfig(const std::string& key, int defaultVal) {
    auto it = cachedConfig.find(key);
    int parsed = 0;
    // A key that is missing and a text that is not a whole number both give the default, without a
    // log line.
    return it != cachedConfig.end() && TryParseInt(it->second, parsed) ? parsed : defaultVal;
}

float TorvexRemoteConfig::CachedFloatConfig(const std::string& key, float defaultVal) {
    auto it = cachedConfig.find(key);
    float parsed = 0;
    return it != cachedConfig.end() && TryParseFloat(it->second, parsed) ? parsed : defaultVal;
}

// Reads the text as a whole number, unlike GetBoolConfig: "1" is true, "0" and "2" are false, and
// "true" does not parse, so it gives the default.
bool TorvexRemoteConfig::CachedBoolConfig(const std::string& key, bool defaultVal) {
    auto it = cachedConfig.find(key);
    int parsed = 0;
    if (it == cachedConfig.end() || !TryParseInt(it->second, parsed)) return defaultVal;
    return parsed == 1;
}

// Replaces the whole map, so keys absent from `Data` are gone afterwards; null changes nothing.
// The JSON object is built only for the log line.
void TorvexRemoteConfig::OnLoadConfig(const std::map<std::string, std::string>* Data) {
    if (!Data) return;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : *Data) json[k] = v;
    // With the replace handler, bytes that are not valid UTF-8 are substituted in the log; the
    // default handler would throw, and the assignment below would not be reached.
    DebugLog("JsonUtilityOnLoadConfig" + json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    cachedConfig = *Data;
}

void TorvexRemoteConfig::DebugLog(std::string_view s) { engine::Log::Info(s); }

void TorvexRemoteConfig::Reset() {
    isInit = false;
    InitSuccess = false;
    cachedConfig.clear();
}

}  // namespace game
