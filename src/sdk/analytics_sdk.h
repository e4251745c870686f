#pragma once
// The simulated analytics, attribution and crash-reporting SDKs.
//
// AnalyticsSdk keeps what the game reports in a local event log: one JSON object a line in
// "analytics_events.jsonl" inside the data folder (nothing when there is no data folder), and
// the recent records in memory for tests. `wriggle --analytics` prints the log through
// PrintAnalyticsLog. Event names follow the usual analytics rules (a letter, then letters,
// digits or '_', at most 40 characters); other names are dropped with a log line.
//
// Attribution (events with string values, a device identifier kept in the data folder) writes
// to the same log, marked "attribution". CrashReporter appends errors to "crash_reports.log".

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

// A parameter that refers to its caller's text instead of owning a copy: the events of every ad
// impression pass these, so nothing is allocated on the way to the log.
struct ParameterView {
    std::string_view name;
    std::variant<std::string_view, std::int64_t, double> value;
};

struct AnalyticsRecord {
    std::string service;  // "analytics" or "attribution"
    std::string kind;     // "event", "user_property", "setting"
    std::string name;
    std::vector<Parameter> parameters;
};

class AnalyticsSdk {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool CollectionEnabled();
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    static void LogEvent(std::string_view name, std::string_view parameter, std::int64_t value);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static void LogEvent(std::string_view name, std::span<const ParameterView> parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetSessionTimeoutDuration(std::int64_t seconds);
    static std::int64_t SessionTimeoutSeconds();

    static bool IsValidName(std::string_view name);
    // What was recorded since the last reset (events and properties, in order): the newest
    // kMaxRecorded at most, so a long session does not keep every event in memory. The records
    // are kept packed and this list is built from them when asked for: it stays as it is until
    // the next call.
    static constexpr std::size_t kMaxRecorded = 4096;
    static const std::vector<AnalyticsRecord>& Recorded();
    static std::vector<std::string> RecordedEventNames();
    static std::optional<std::filesystem::path> LogPath();
    static void Reset();
};

class Attribution {
public:
    static void SendEvent(std::string_view name, const std::map<std::string, std::string>& values);
    // An event with one value (what the ad callbacks send), without building a map.
    static void SendEvent(std::string_view name, std::string_view key, std::string_view value);
    // A random identifier made once per installation and kept in the data folder.
    static std::string GetDeviceId();
    static void Reset();
};

class CrashReporter {
public:
    static void RecordError(std::string_view message);
    static std::optional<std::filesystem::path> LogPath();
};

// Prints the local event log, one readable line a record; damaged lines are reported and skipped.
// Returns the number of records printed.
int PrintAnalyticsLog(std::ostream& out);

}  // namespace sdk
