#pragma once
// The simulated remote configuration service and the cloud services' dependency check.
//
// RemoteConfigService: in-app defaults, fetch with a cache expiry (values fetched less than that
// ago are served from the cache), activate, values by key, the last fetch's status and
// throttling (more than fetch_throttle fetches within an hour fail as throttled for the rest of
// that hour). The values come from the `remote` setting: a JSON file of key/value pairs (the
// designers' file) or an https:// address fetched through platform::WebClient on a worker
// thread and answered on the main thread. Fetched and active values are cached in
// "remote_config_cache.json" in the data folder, so values activated by an earlier run stay.
// A damaged or hostile answer (not a JSON object, too large, a redirect loop, plain http) gives
// one log line and a failed fetch; the active values stay as they were.
//
// CloudServices::CheckAndFixDependenciesAsync answers on a worker thread, as the phone SDK does.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class TaskOutcome { Completed, Faulted, Canceled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class ValueSource { Static, Default, Remote };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point fetchTime{};
    std::chrono::system_clock::time_point throttledEndTime{};
};

struct ConfigValue {
    std::string stringValue;
    ValueSource source = ValueSource::Static;
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" (any case);
    // empty for anything else.
    std::optional<bool> BooleanValue() const;
};

class RemoteConfigService {
public:
    static RemoteConfigService& Get();
    using Done = std::function<void(TaskOutcome)>;

    void SetDefaultsAsync(std::map<std::string, std::string> defaults, Done done);
    void FetchAsync(std::chrono::seconds cacheExpiration, Done done);
    // Makes the fetched values the active ones; `done` tells whether anything changed.
    void ActivateAsync(std::function<void(TaskOutcome, bool changed)> done);

    // Keys of the active values and the defaults.
    std::vector<std::string> Keys() const;
    bool HasKey(const std::string& key) const;
    ConfigValue GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }

    // Reads the JSON object text of a source: strings, numbers and booleans become texts; other
    // entries are skipped. Empty (with the reason) when it is not an object.
    static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& text, std::string& problem);

    void Reset();

private:
    RemoteConfigService() = default;
    void LoadCache();
    void SaveCache() const;
    void FinishFetch(std::optional<std::map<std::string, std::string>> values, const std::string& problem, Done done);

    bool cacheLoaded_ = false;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
    std::vector<std::chrono::system_clock::time_point> fetchTimes_;
    bool fetching_ = false;
};

enum class DependencyStatus { Available, UnavailableOther };

class CloudServices {
public:
    // Answers on a worker thread after a short while: Available unless services_available is
    // off. Only one check runs at a time; a running check is waited for by the next one.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // Waits for a running check (tests, shutdown).
    static void Join();
};

}  // namespace sdk
