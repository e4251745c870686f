/*
 * Serves configuration values by key, looking among the activated remote values first and the
 * in-app defaults second. A fetch fills fetched_ from a file, an https address or nothing at all,
 * and ActivateAsync then copies that set over active_, which is what the lookups read. Setting
 * defaults, fetching and activating each load the disk cache first; the lookups do not, so one of
 * those calls must come before cached values can be seen. Attempts that get past the freshness and
 * throttle checks end in FinishFetch, which updates info_ and saves the cache on success. The
 * dependency check at the end is separate and runs on its own thread.
 */
#include "sdk/remote_config.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "engine/timer.h"
#include "engine/world.h"
#include "platform/curl/web_request.h"
#include "platform/files/data_folder.h"
#include "platform/files/read_file.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

namespace sdk {

namespace {

constexpr const char* kCacheFile = "remote_config_cache.json";
// A designers' file or a server answer larger than this is refused.
constexpr std::size_t kMaxValuesBytes = 256 * 1024;
// The cache holds two sets of values and a time.
constexpr std::size_t kMaxCacheBytes = 2 * kMaxValuesBytes + 4096;
constexpr auto kThrottleWindow = std::chrono::hours(1);

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

long long ToSeconds(std::chrono::system_clock::time_point t) {
    // The cast cuts off fractions, so a stored time is at most a second early and LoadCache does
    // not mistake it for a future one.
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromSeconds(long long s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

nlohmann::json ToJson(const std::map<std::string, std::string>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = v;
    return j;
}

// The web answers of the remote service's fetches.
platform::WebClient& Web() {
    static platform::WebClient client;
    return client;
}

}  // namespace

// Surrounding spaces are not trimmed: "TRUE" is lowered and gives true, while " true" and "2" give
// no value. An unknown key reads as false, because GetValue then returns an empty text.
std::optional<bool> ConfigValue::BooleanValue() const {
    const std::string v = Lower(stringValue);
    if (v == "1" || v == "true" || v == "t" || v == "yes" || v == "y" || v == "on") return true;
    if (v == "0" || v == "false" || v == "f" || v == "no" || v == "n" || v == "off" || v.empty()) return false;
    return std::nullopt;
}

RemoteConfigService& RemoteConfigService::Get() {
    static RemoteConfigService service;
    return service;
}

std::optional<std::map<std::string, std::string>> RemoteConfigService::ParseValues(const std::string& text,
                                                                                   std::string& problem) {
    if (text.size() > kMaxValuesBytes) {
        problem = "the values are larger than " + std::to_string(kMaxValuesBytes) + " bytes";
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // check turns into a problem text.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "the values are not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it->is_string())
            values[it.key()] = it->get<std::string>();
        else if (it->is_boolean())
            values[it.key()] = it->get<bool>() ? "true" : "false";
        else if (it->is_number_integer())
            values[it.key()] = it->dump();
        else if (it->is_number()) {
            // The classic locale keeps the decimal point a '.' whatever the program's locale is.
            // The stream's default precision is six significant digits, so 0.1234567 becomes
            // "0.123457" and 1234567.5 becomes "1.23457e+06".
            std::ostringstream s;
            s.imbue(std::locale::classic());
            s << it->get<double>();
            values[it.key()] = s.str();
        }
    }
    return values;
}

void RemoteConfigService::LoadCache() {
    if (cacheLoaded_) return;
    // Set before the file is read, so a missing or damaged cache is tried and logged once, not at
    // every call, and a later call cannot overwrite newer values with those on disk.
    cacheLoaded_ = true;
    std::optional<std::filesystem::path> path = platform::DataPath(kCacheFile);
    if (!path) return;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) return;  // nothing cached yet
    std::string why;
    const std::optional<std::string> text = platform::ReadBoundedFile(*path, kMaxCacheBytes, why);
    if (!text) {
        engine::Log::Warning("remote config: the cache cannot be used (" + why + "); starting without it");
        return;
    }
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("remote config: the cache " + path->string() + " is damaged; starting without it");
        return;
    }
    std::string problem;
    // Each set goes through ParseValues again, so it gets the same size limit and text conversion
    // as a fresh answer. A set that is absent or refused leaves its member as it was, and the
    // other one is still read.
    if (json.contains("active") && json["active"].is_object())
        if (auto v = ParseValues(json["active"].dump(), problem)) active_ = *v;
    if (json.contains("fetched") && json["fetched"].is_object())
        if (auto v = ParseValues(json["fetched"].dump(), problem)) fetched_ = *v;
    if (json.contains("fetch_time")) {
        // Only a moment between the epoch and now is a fetch that happened; anything else (a
        // hand-edited file, a clock wound back) counts as never fetched, so the values are asked
        // for again rather than held as fresh forever.
        const nlohmann::json& stored = json["fetch_time"];
        const long long now = ToSeconds(std::chrono::system_clock::now());
        // Unsigned numbers are compared as unsigned before the conversion. Converted first,
        // 18446744073709551615 would wrap to -1. Fractions and texts match neither branch and end
        // in the warning.
        std::optional<long long> seconds;
        if (stored.is_number_unsigned() && stored.get<std::uint64_t>() <= static_cast<std::uint64_t>(now))
            seconds = static_cast<long long>(stored.get<std::uint64_t>());
        else if (stored.is_number_integer() && !stored.is_number_unsigned() && stored.get<std::int64_t>() >= 0 &&
                 stored.get<std::int64_t>() <= now)
            seconds = static_cast<long long>(stored.get<std::int64_t>());
        if (seconds)
            info_.fetchTime = FromSeconds(*seconds);
        else
            engine::Log::Warning("remote config: the cache's fetch time " +
                                 stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                                 " is not a past moment; the values count as never fetched");
    }
}

void RemoteConfigService::SaveCache() const {
    std::optional<std::filesystem::path> path = platform::DataPath(kCacheFile);
    if (!path) return;
    nlohmann::json json;
    json["active"] = ToJson(active_);
    if (fetched_) json["fetched"] = ToJson(*fetched_);
    // A fetch time that was never set is written as 0, which reads back as the epoch, and
    // FetchAsync takes that as never fetched.
    json["fetch_time"] = ToSeconds(info_.fetchTime);
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    // The replace handler writes a substitute character for invalid UTF-8; the default handler
    // would throw here.
    out << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RemoteConfigService::SetDefaultsAsync(std::map<std::string, std::string> defaults, Done done) {
    LoadCache();
    // The new defaults replace the whole earlier set and can be looked up at once; only the
    // notification waits for the latency.
    defaults_ = std::move(defaults);
    detail::After(Config().initLatency, [done = std::move(done)] {
        if (done) done(TaskOutcome::Completed);
    });
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, Done done) {
    LoadCache();
    const auto now = std::chrono::system_clock::now();
    const ServicesConfig& c = Config();
    info_.lastFetchStatus = LastFetchStatus::Pending;

    // Values fetched recently enough are served from the cache without asking anyone.
    if (fetched_ && info_.fetchTime.time_since_epoch().count() != 0 && now - info_.fetchTime < cacheExpiration) {
        detail::After(0, [this, done = std::move(done)] {
            info_.lastFetchStatus = LastFetchStatus::Success;
            if (done) done(TaskOutcome::Completed);
        });
        return;
    }
    // Attempts that have left the one-hour window no longer count. The rest stay in the order they
    // were added, so the front is the oldest.
    std::erase_if(fetchTimes_, [&](auto t) { return now - t >= kThrottleWindow; });
    if (static_cast<int>(fetchTimes_.size()) >= c.fetchThrottlePerHour) {
        // A slot frees up when the oldest attempt leaves the window. With a limit of 2 and
        // attempts at 10:00 and 10:20, a call at 10:30 is throttled until 11:00.
        const auto end = fetchTimes_.front() + kThrottleWindow;
        detail::After(0, [this, end, done = std::move(done)] {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            info_.throttledEndTime = end;
            if (done) done(TaskOutcome::Faulted);
        });
        return;
    }
    // Counted before the source is tried, so failed attempts use up the limit too. Answers from
    // the cache and throttled calls returned earlier and do not count.
    fetchTimes_.push_back(now);

    if (!Network::IsReachable()) {
        detail::After(c.fetchLatency,
                      [this, done = std::move(done)] { FinishFetch(std::nullopt, "the device has no network", done); });
        return;
    }
    const std::string source = c.remoteSource;
    // An empty map is still a successful fetch, unlike nullopt: activating it afterwards empties
    // active_, and lookups fall back to the defaults.
    if (source.empty()) {
        // Nothing is set on the service's console: the fetch succeeds with no values.
        detail::After(c.fetchLatency,
                      [this, done = std::move(done)] { FinishFetch(std::map<std::string, std::string>{}, {}, done); });
        return;
    }
    if (source.find("://") == std::string::npos) {
        // The designers' file.
        std::string problem;
        std::optional<std::map<std::string, std::string>> values;
        // The file is read now and the result copied into the callback; only the answer is
        // delayed, so later edits to the file do not show in this fetch.
        if (const std::optional<std::string> text = platform::ReadBoundedFile(source, kMaxValuesBytes, problem)) {
            values = ParseValues(*text, problem);
            if (!values) problem = source + ": " + problem;
        }
        detail::After(c.fetchLatency,
                      [this, values, problem, done = std::move(done)] { FinishFetch(values, problem, done); });
        return;
    }
    if (!platform::IsAllowedRequestUrl(source)) {
        detail::After(0, [this, source, done = std::move(done)] {
            FinishFetch(std::nullopt, "refused to fetch from " + source + ": only https:// addresses are used", done);
        });
        return;
    }
    platform::WebRequestLimits limits;
    limits.maxBodyBytes = kMaxValuesBytes;
    limits.caFile = c.remoteCaFile;
    // Set before the polling timer exists, because the timer cancels itself on the first tick that
    // finds this false. The answer's callback clears it.
    fetching_ = true;
    Web().Get(source, limits, [this, source, done = std::move(done)](const platform::WebResponse& r) {
        fetching_ = false;
        if (!r.ok()) {
            FinishFetch(std::nullopt, source + ": " + std::string(platform::ToString(r.status)) + " (" + r.error + ")",
                        done);
            return;
        }
        std::string problem;
        auto values = ParseValues(r.body, problem);
        // The prefix is added on success too, which does no harm: FinishFetch reads the problem
        // text only when there are no values.
        FinishFetch(values, source + ": " + problem, done);
    });
    // The answer is handed over on the main thread: poll the worker's results between frames.
    if (engine::World* world = engine::World::CurrentOrNull()) {
        // The timer's callback needs its own handle to cancel itself, but the handle is only known
        // once Every returns. The shared pointer lets the callback see the handle assigned
        // afterwards.
        auto timer = std::make_shared<engine::TimerHandle>();
        *timer = world->timers().Every(
            0.02f,
            [this, timer] {
                Web().Poll();
                if (!fetching_) timer->Cancel();
            },
            nullptr, engine::TimerClock::Real);
    }
}

// No values means failure: the earlier fetched_ set, its time and the cache file stay untouched,
// so older values can still be activated. The failure reason is not cleared by a later success, so
// it has meaning only while the status is Failure.
void RemoteConfigService::FinishFetch(std::optional<std::map<std::string, std::string>> values,
                                      const std::string& problem, Done done) {
    if (!values) {
        engine::Log::Warning("remote config: fetch failed: " + problem);
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = FetchFailureReason::Error;
        if (done) done(TaskOutcome::Faulted);
        return;
    }
    // State and cache are updated before done runs, so a callback that calls ActivateAsync
    // straight away gets the new values.
    fetched_ = std::move(values);
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = std::chrono::system_clock::now();
    SaveCache();
    if (done) done(TaskOutcome::Completed);
}

void RemoteConfigService::ActivateAsync(std::function<void(TaskOutcome, bool)> done) {
    LoadCache();
    bool changed = false;
    // fetched_ is kept after the copy, so activating twice without a new fetch reports true and
    // then false, and the cache is written only on a real change.
    if (fetched_ && *fetched_ != active_) {
        active_ = *fetched_;
        changed = true;
        SaveCache();
    }
    detail::After(0, [changed, done = std::move(done)] {
        if (done) done(TaskOutcome::Completed, changed);
    });
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [k, v] : active_) keys.push_back(k);
    for (const auto& [k, v] : defaults_)
        if (!active_.count(k)) keys.push_back(k);
    // Joining two sorted key lists does not give a sorted one: active {b} with defaults {a, b}
    // yields b, a before this step.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool RemoteConfigService::HasKey(const std::string& key) const { return active_.count(key) || defaults_.count(key); }

ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

// Clears the throttle history and cacheLoaded_ as well, so the next fetch, activation or setting
// of defaults reads the cache file again. The file itself is not deleted.
void RemoteConfigService::Reset() { *this = RemoteConfigService(); }

namespace {
// Joined at exit too: a check still running then must not end the program with an error.
struct CheckThread {
    std::thread thread;
    ~CheckThread() {
        if (thread.joinable()) thread.join();
    }
};
std::mutex checkMutex;
CheckThread check;
}  // namespace

void CloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // An earlier thread has to be joined first, because assigning to a std::thread that is still
    // joinable terminates the program.
    Join();
    // Read on the calling thread, so the worker uses its own copy and does not touch the shared
    // settings.
    const bool available = Config().servicesAvailable;
    std::lock_guard lock(checkMutex);
    check.thread = std::thread([available, done = std::move(done)] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done) done(available ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

void CloudServices::Join() {
    std::lock_guard lock(checkMutex);
    // The lock is held while waiting, so other callers queue behind the join. Without a thread, or
    // after an earlier join, this does nothing.
    if (check.thread.joinable()) check.thread.join();
}

}  // namespace sdk
