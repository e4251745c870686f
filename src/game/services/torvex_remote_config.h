#pragma once
// TorvexRemoteConfig: the game's typed reads of remotely configured values, always with the
// caller's default, so the game plays the same before the first fetch, without network and for
// an absent key. Set up and fetched once at start-up by GameService; a second, local source of
// string values ("CONFIG_CACHED" in the settings store) has its own reads.
//
// Remote keys the game reads, with their defaults:
//   "config_show_inter_ads" (bool, true)        "config_time_show_ad_worm" (float, 30)
//   "next_reward_end_game_user_lose_it" (bool, true)   "config_show_rate_game" (int, 1000)
//   "config_max_day_send_revenue" (int, 1)      "min_value_revenue" (float, 1.0)
//
// Numbers are read in the fixed "C" form ("1.5"), whatever the device's language; a value that
// is not wholly a number (or is not finite) gives the default.

#include <map>
#include <string>
#include <string_view>

namespace game {

class TorvexRemoteConfig {
public:
    static inline bool isInit = false;
    static inline bool InitSuccess = false;
    static inline std::map<std::string, std::string> cachedConfig;

    static constexpr std::string_view kCachedConfigKey = "CONFIG_CACHED";

    // Starts the set-up; a second call does nothing.
    static void RemoteConfigInit();
    // Starts the fetch (cache expiry 3 hours); the outcome is logged and reported to GameService.
    static void FetchData();

    static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    static float GetFloatConfig(const std::string& key, float defaultValue);
    static int GetIntConfig(const std::string& key, int defaultValue);

    static std::string CachedStringConfig(const std::string& key, const std::string& defaultValue);
    static int CachedIntConfig(const std::string& key, int defaultVal);
    static float CachedFloatConfig(const std::string& key, float defaultVal);
    // True exactly when the value reads as the integer 1.
    static bool CachedBoolConfig(const std::string& key, bool defaultVal);

    // Makes `Data` the local source (null: nothing happens).
    static void OnLoadConfig(const std::map<std::string, std::string>* Data);
    static void DebugLog(std::string_view s);

    // Back to the state of a fresh run (tests).
    static void Reset();

    // Strict readers shared by both sources: the whole text (spaces around it allowed).
    static bool TryParseFloat(std::string_view text, float& out);
    static bool TryParseInt(std::string_view text, int& out);
};

}  // namespace game
