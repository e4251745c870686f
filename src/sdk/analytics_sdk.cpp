#include "sdk/analytics_sdk.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "platform/files/data_folder.h"

namespace sdk {

namespace {

constexpr const char* kEventLogFile = "analytics_events.jsonl";
constexpr const char* kDeviceIdFile = "attribution_device_id";
constexpr const char* kCrashLogFile = "crash_reports.log";
// The log is cut to its newest half when it grows past this, so it never fills the disk.
constexpr std::uintmax_t kMaxLogBytes = 4u * 1024 * 1024;

struct State {
    bool collection = true;
    std::int64_t sessionTimeout = 1800;
    std::vector<AnalyticsRecord> recorded;
    std::string deviceId;
};

State& S() {
    static State state;
    return state;
}

std::string TimeStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

nlohmann::json ToJson(const Parameter& p) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, p.value);
}

void Trim(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= kMaxLogBytes) return;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::size_t cut = text.find('\n', text.size() / 2);
    text.erase(0, cut == std::string::npos ? text.size() : cut + 1);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void Write(AnalyticsRecord record) {
    nlohmann::json line;
    line["time"] = TimeStamp();
    line["service"] = record.service;
    line["kind"] = record.kind;
    line["name"] = record.name;
    if (!record.parameters.empty()) {
        nlohmann::json params = nlohmann::json::object();
        for (const Parameter& p : record.parameters) params[p.name] = ToJson(p);
        line["params"] = params;
    }
    std::vector<AnalyticsRecord>& recorded = S().recorded;
    // Full: the older half goes, as the log file's does, so keeping the newest stays cheap.
    if (recorded.size() >= AnalyticsSdk::kMaxRecorded)
        recorded.erase(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(recorded.size() / 2));
    recorded.push_back(std::move(record));
    if (std::optional<std::filesystem::path> path = AnalyticsSdk::LogPath()) {
        std::ofstream out(*path, std::ios::binary | std::ios::app);
        if (!out) {
            static bool warned = false;
            if (!warned) engine::Log::Warning("analytics: cannot write the event log " + path->string());
            warned = true;
            return;
        }
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.close();
        Trim(*path);
    }
}

void Event(std::string_view name, std::vector<Parameter> parameters) {
    if (!S().collection) return;
    if (!AnalyticsSdk::IsValidName(name)) {
        engine::Log::Warning("analytics: the event name '" + std::string(name) + "' is not valid; dropped");
        return;
    }
    for (const Parameter& p : parameters) {
        if (!AnalyticsSdk::IsValidName(p.name)) {
            engine::Log::Warning("analytics: the parameter name '" + p.name + "' is not valid; event dropped");
            return;
        }
    }
    Write({"analytics", "event", std::string(name), std::move(parameters)});
}

}  // namespace

bool AnalyticsSdk::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) { S().collection = enabled; }
bool AnalyticsSdk::CollectionEnabled() { return S().collection; }

void AnalyticsSdk::LogEvent(std::string_view name) { Event(name, {}); }

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Event(name, {Parameter{std::string(parameter), std::string(value)}});
}

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    Event(name, {Parameter{std::string(parameter), value}});
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Event(name, parameters);
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    if (!S().collection) return;
    if (!IsValidName(name) || name.size() > 24) {
        engine::Log::Warning("analytics: the user property '" + std::string(name) + "' is not valid; dropped");
        return;
    }
    Write({"analytics", "user_property", std::string(name), {Parameter{"value", std::string(value)}}});
}

void AnalyticsSdk::SetSessionTimeoutDuration(std::int64_t seconds) {
    S().sessionTimeout = seconds;
    Write({"analytics", "setting", "session_timeout", {Parameter{"seconds", seconds}}});
}

std::int64_t AnalyticsSdk::SessionTimeoutSeconds() { return S().sessionTimeout; }

const std::vector<AnalyticsRecord>& AnalyticsSdk::Recorded() { return S().recorded; }

std::vector<std::string> AnalyticsSdk::RecordedEventNames() {
    std::vector<std::string> names;
    for (const AnalyticsRecord& r : S().recorded)
        if (r.service == "analytics" && r.kind == "event") names.push_back(r.name);
    return names;
}

std::optional<std::filesystem::path> AnalyticsSdk::LogPath() { return platform::DataPath(kEventLogFile); }

void AnalyticsSdk::Reset() {
    const std::string deviceId = S().deviceId;
    S() = State{};
    S().deviceId = deviceId;
}

void Attribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    if (name.empty()) return;
    std::vector<Parameter> parameters;
    for (const auto& [key, value] : values) parameters.push_back({key, value});
    Write({"attribution", "event", std::string(name), std::move(parameters)});
}

std::string Attribution::GetDeviceId() {
    if (!S().deviceId.empty()) return S().deviceId;
    std::optional<std::filesystem::path> path = platform::DataPath(kDeviceIdFile);
    if (path) {
        std::ifstream in(*path);
        std::string stored;
        std::getline(in, stored);
        const bool wellFormed = stored.size() == 36 && stored.find_first_not_of("0123456789abcdef-") == std::string::npos;
        if (wellFormed) return S().deviceId = stored;
    }
    // The identifier is not part of any replayed sequence: the system's entropy makes it.
    std::random_device device;
    char id[40];
    std::snprintf(id, sizeof id, "%08x-%04x-4%03x-%04x-%04x%08x", device(), device() & 0xFFFF, device() & 0xFFF,
                  (device() & 0x3FFF) | 0x8000, device() & 0xFFFF, device());
    S().deviceId = id;
    if (path) std::ofstream(*path, std::ios::trunc) << S().deviceId << '\n';
    return S().deviceId;
}

void Attribution::Reset() { S().deviceId.clear(); }

void CrashReporter::RecordError(std::string_view message) {
    std::optional<std::filesystem::path> path = LogPath();
    if (!path) return;
    std::ofstream out(*path, std::ios::binary | std::ios::app);
    if (!out) return;
    // One report a line: line breaks and other control characters inside a message become spaces.
    std::string line(message);
    for (char& ch : line)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    out << TimeStamp() << ' ' << line << '\n';
    out.close();
    Trim(*path);
}

std::optional<std::filesystem::path> CrashReporter::LogPath() { return platform::DataPath(kCrashLogFile); }

int PrintAnalyticsLog(std::ostream& out) {
    std::optional<std::filesystem::path> path = AnalyticsSdk::LogPath();
    if (!path) {
        out << "no data folder: nothing was logged\n";
        return 0;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        out << "no events logged yet (" << path->string() << ")\n";
        return 0;
    }
    int printed = 0, lineNumber = 0, damaged = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("name") || !json["name"].is_string()) {
            ++damaged;
            continue;
        }
        const auto text = [&](const char* key) {
            return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
        };
        out << text("time") << "  " << text("service") << ' ' << text("kind") << ' ' << text("name");
        if (json.contains("params") && json["params"].is_object())
            for (auto it = json["params"].begin(); it != json["params"].end(); ++it)
                out << ' ' << it.key() << '=' << (it->is_string() ? it->get<std::string>() : it->dump());
        out << '\n';
        ++printed;
    }
    if (damaged > 0) {
        out << damaged << " damaged line(s) skipped\n";
        engine::Log::Warning("analytics: " + std::to_string(damaged) + " damaged line(s) in " + path->string());
    }
    return printed;
}

}  // namespace sdk
