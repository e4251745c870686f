/*
 * Records analytics and attribution events twice: packed in memory for Recorded, and as JSON lines
 * in a log file in the data folder. The public calls turn their arguments into ParameterView spans
 * and end in Write, which stores the record first and appends the line only if the file can be
 * opened. State holds the switches and records, Writer the reusable line, file and field buffers;
 * both are function-local statics used without a lock, so calls must not overlap. Error reports
 * bypass this path and go to a text log of their own, while PrintAnalyticsLog reads the event log
 * back.
 */
#include "sdk/analytics_sdk.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/log.h"
#include "platform/files/data_folder.h"
#include "platform/files/read_file.h"

namespace sdk {

namespace {

constexpr const char* kEventLogFile = "analytics_events.jsonl";
constexpr const char* kDeviceIdFile = "attribution_device_id";
constexpr const char* kCrashLogFile = "crash_reports.log";
// The log is cut to its newest half when it grows past this, so it never fills the disk.
constexpr std::uintmax_t kMaxLogBytes = 4u * 1024 * 1024;
// What the in-memory records start with; enough for a long session before it has to grow.
constexpr std::size_t kRecordBytesReserved = 64 * 1024;

using Field = ParameterView;

// The newest records, packed one after another into one buffer so that recording an event
// allocates nothing once the buffer is big enough: every text is its length then its bytes,
// every number its tag then its bytes. The AnalyticsRecord list tests read is built from them
// only when asked for.
class RecordLog {
public:
    // Packs one record at the end of the buffer: service, kind, name, parameter count, then each
    // parameter as name, tag and value. An integer parameter called "lvl" takes 4 + 3 bytes for
    // the name, 1 for the tag and 8 for the value, 16 in all. Records and EventNames read in this
    // same order, so a change here must be made there too.
    void Add(std::string_view service, std::string_view kind, std::string_view name, std::span<const Field> params) {
        if (entries_.capacity() == 0) {
            entries_.reserve(AnalyticsSdk::kMaxRecorded);
            bytes_.reserve(kRecordBytesReserved);
        }
        // Full: the older half goes, as the log file's does, so keeping the newest stays cheap.
        if (entries_.size() >= AnalyticsSdk::kMaxRecorded) {
            // With entries beginning at 0, 30, 50 and 90, two are dropped and the cut is 50; the
            // remaining ones then begin at 0 and 40. The cut must be read before the entries are
            // erased.
            const std::size_t dropped = entries_.size() / 2;
            const std::size_t cut = entries_[dropped].begin;
            bytes_.erase(0, cut);
            entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(dropped));
            for (Entry& e : entries_) e.begin -= cut;
        }
        // Taken before anything is packed, so the entry points at the first byte of its record.
        entries_.push_back({bytes_.size()});
        PutText(service);
        PutText(kind);
        PutText(name);
        PutRaw(static_cast<std::uint32_t>(params.size()));
        for (const Field& p : params) {
            PutText(p.name);
            if (const auto* text = std::get_if<std::string_view>(&p.value)) {
                bytes_.push_back('s');
                PutText(*text);
            } else if (const auto* integer = std::get_if<std::int64_t>(&p.value)) {
                bytes_.push_back('i');
                PutRaw(*integer);
            } else {
                bytes_.push_back('d');
                PutRaw(std::get<double>(p.value));
            }
        }
        stale_ = true;
    }

    // Unpacks the buffer only if a record was added since the last call. The returned reference is
    // to a kept vector, whose contents change with the next rebuild or Clear.
    const std::vector<AnalyticsRecord>& Records() {
        if (!stale_) return records_;
        records_.clear();
        records_.reserve(entries_.size());
        for (const Entry& e : entries_) {
            Reader in{bytes_.data() + e.begin};
            AnalyticsRecord& r = records_.emplace_back();
            r.service = in.Text();
            r.kind = in.Text();
            r.name = in.Text();
            const auto count = in.Raw<std::uint32_t>();
            r.parameters.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                Parameter& p = r.parameters.emplace_back();
                p.name = in.Text();
                const char tag = *in.at++;
                if (tag == 's')
                    p.value = std::string(in.Text());
                else if (tag == 'i')
                    p.value = in.Raw<std::int64_t>();
                else
                    p.value = in.Raw<double>();
            }
        }
        stale_ = false;
        return records_;
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const Entry& e : entries_) {
            Reader in{bytes_.data() + e.begin};
            // Each declarator is evaluated in turn from left to right, so the three reads follow
            // the packed order. The views point into the buffer; only matching names are copied
            // out.
            const std::string_view service = in.Text(), kind = in.Text(), name = in.Text();
            if (service == "analytics" && kind == "event") names.emplace_back(name);
        }
        return names;
    }

    // Forgets every record but keeps the buffers for the next ones.
    void Clear() {
        entries_.clear();
        bytes_.clear();
        records_.clear();
        // The emptied list already matches the empty buffer, so no rebuild is due.
        stale_ = false;
    }

private:
    struct Entry {
        std::size_t begin;
    };
    // A cursor over packed bytes. It has no end marker and relies on Add having written exactly
    // what is read, in the same order and with the same types.
    struct Reader {
        const char* at;
        template <typename T>
        T Raw() {
            T value;
            // Values follow texts of any length and so may start at any address; memcpy reads them
            // without needing alignment.
            std::memcpy(&value, at, sizeof value);
            at += sizeof value;
            return value;
        }
        std::string_view Text() {
            const auto size = Raw<std::uint32_t>();
            const std::string_view text(at, size);
            at += size;
            return text;
        }
    };

    template <typename T>
    void PutRaw(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void PutText(std::string_view text) {
        PutRaw(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
    }

    std::string bytes_;
    std::vector<Entry> entries_;
    std::vector<AnalyticsRecord> records_;
    bool stale_ = false;
};

// AnalyticsSdk::Reset restores everything here except deviceId, which belongs to
// Attribution::Reset.
struct State {
    bool collection = true;
    std::int64_t sessionTimeout = 1800;
    RecordLog recorded;
    std::string deviceId;
};

State& S() {
    static State state;
    return state;
}

// Local time as the log writes it, e.g. "2026-03-14T09:26:53".
std::string_view TimeStamp(char (&text)[32]) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The view points into the caller's array and lasts as long as that does. The 19 characters
    // and the terminator fit in 32, and strftime's result leaves the terminator out.
    return {text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local)};
}

// Cuts a file over the limit at the first line break at or after its middle, so the rest starts
// with a whole line. In "aa\nbb\ncc\n" the search starts at 4, finds the break at 5 and keeps
// "cc\n". Without a break in the second half the file is emptied. Callers close their own handle
// first, because the file is rewritten in place.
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

// Builds the log's JSON lines in a kept string. The line is what nlohmann::json::dump wrote for
// the record as an object (keys in sorted order, a repeated parameter keeping its last value,
// invalid UTF-8 replaced): every text and number goes through nlohmann's own serializer, kept
// for the purpose, so escaping and number formats are exactly the library's without building a
// json object per event.
class LineWriter {
public:
    LineWriter() {
        line_.reserve(1024);
        text_.get_ref<std::string&>().reserve(256);
    }

    const std::string& Line(std::string_view service, std::string_view kind, std::string_view name,
                            std::span<const Field> params, std::string_view time) {
        line_.clear();
        line_ += "{\"kind\":";
        Text(kind);
        line_ += ",\"name\":";
        Text(name);
        if (!params.empty()) {
            // By name, and among equal names in the order given, so the last one of a name wins.
            order_.clear();
            for (std::size_t i = 0; i < params.size(); ++i) order_.push_back(i);
            // Sorts indexes rather than fields. std::sort does not keep equal elements in order,
            // so the index breaks ties between equal names.
            std::sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
                return params[a].name != params[b].name ? params[a].name < params[b].name : a < b;
            });
            line_ += ",\"params\":{";
            bool first = true;
            for (std::size_t k = 0; k < order_.size(); ++k) {
                // Skips a field when the next one has the same name. For b=1, a=2, b=3 the order
                // is 1, 0, 2; the first b is passed over and the line gets "a":2,"b":3.
                if (k + 1 < order_.size() && params[order_[k + 1]].name == params[order_[k]].name) continue;
                const Field& p = params[order_[k]];
                if (!first) line_ += ',';
                first = false;
                Text(p.name);
                line_ += ':';
                if (const auto* text = std::get_if<std::string_view>(&p.value))
                    Text(*text);
                else if (const auto* integer = std::get_if<std::int64_t>(&p.value))
                    Dump(nlohmann::json(*integer));
                else
                    Dump(nlohmann::json(std::get<double>(p.value)));
            }
            line_ += '}';
        }
        line_ += ",\"service\":";
        Text(service);
        line_ += ",\"time\":";
        Text(time);
        line_ += "}\n";
        return line_;
    }

private:
    void Text(std::string_view text) {
        text_.get_ref<std::string&>().assign(text);
        Dump(text_);
    }
    // Neither indented nor reduced to ASCII: a record stays on one line and valid UTF-8 is written
    // as it is. A double that is not finite comes out as null.
    void Dump(const nlohmann::json& value) { serializer_.dump(value, false, false, 0); }

    // Must be declared before serializer_, which is built with an adapter that keeps a reference
    // to this string and appends to it.
    std::string line_;
    nlohmann::detail::serializer<nlohmann::json> serializer_{nlohmann::detail::output_adapter<char>(line_), ' ',
                                                             nlohmann::json::error_handler_t::replace};
    nlohmann::json text_ = std::string();  // a string value whose capacity is kept between texts
    std::vector<std::size_t> order_;
};

// The event log, kept open between events (in append mode, flushed after every line). It is
// reopened when the data folder moves, or when the file was removed or replaced meanwhile.
class EventLogFile {
public:
    // Returns the open log, or null when there is no data folder or the file cannot be opened.
    // After a failure the next event tries again, but the warning is given only once.
    std::FILE* Get() {
        const std::uint64_t generation = platform::DataFolderGeneration();
        if (!known_ || generation != generation_) {
            Close();
            known_ = true;
            generation_ = generation;
            const std::optional<std::filesystem::path> path = AnalyticsSdk::LogPath();
            path_ = path ? path->string() : std::string();
        }
        if (path_.empty()) return nullptr;
        struct stat onDisk {};
        // An open handle would go on writing to a file that was deleted or renamed. Comparing
        // device and inode of the path with those noted at opening reveals this, and the path is
        // then opened afresh.
        if (file_ && (::stat(path_.c_str(), &onDisk) != 0 || onDisk.st_dev != device_ || onDisk.st_ino != inode_))
            Close();
        if (!file_) {
            file_ = std::fopen(path_.c_str(), "ab");
            struct stat opened {};
            if (!file_ || ::fstat(fileno(file_), &opened) != 0) {
                Close();
                if (!warned_) engine::Log::Warning("analytics: cannot write the event log " + path_);
                warned_ = true;
                return nullptr;
            }
            device_ = opened.st_dev;
            inode_ = opened.st_ino;
        }
        return file_;
    }

    void Append(const std::string& line) {
        std::FILE* file = Get();
        if (!file) return;
        std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);
        // After an append the position is the end of the file, so this is its full size.
        const long size = std::ftell(file);
        if (size >= 0 && static_cast<std::uintmax_t>(size) > kMaxLogBytes) {
            // Closed before trimming, which rewrites the file; the next Get opens it again.
            Close();
            Trim(path_);
        }
    }

    void Close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }

    // The next event looks up the data folder again.
    void Forget() {
        Close();
        known_ = false;
    }

    ~EventLogFile() { Close(); }

private:
    std::FILE* file_ = nullptr;
    bool known_ = false;
    std::uint64_t generation_ = 0;
    std::string path_;  // empty without a data folder
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool warned_ = false;
};

struct Writer {
    LineWriter lines;
    EventLogFile file;
    std::vector<Field> fields;  // the parameters of callers that pass owned ones
};

Writer& W() {
    static Writer writer;
    return writer;
}

void Write(std::string_view service, std::string_view kind, std::string_view name, std::span<const Field> params) {
    // Recorded before the file is looked at, so Recorded() also lists events that could not be
    // logged.
    S().recorded.Add(service, kind, name, params);
    Writer& w = W();
    // Saves building a line that has nowhere to go. Append calls Get again for the handle.
    if (!w.file.Get()) return;
    char time[32];
    w.file.Append(w.lines.Line(service, kind, name, params, TimeStamp(time)));
}

// Views of owned parameters, in a kept vector.
std::span<const Field> Fields(const std::vector<Parameter>& parameters) {
    // The result views both this shared vector and the caller's strings: it is good until the
    // vector is next filled, and only while the parameters live. The visitor takes its argument by
    // reference so that a text view points at the original string, not at a copy.
    std::vector<Field>& fields = W().fields;
    fields.clear();
    for (const Parameter& p : parameters)
        fields.push_back({p.name, std::visit([](const auto& v) -> decltype(Field::value) { return v; }, p.value)});
    return fields;
}

// Checks the event name and every parameter name before writing, so one bad name drops the whole
// event and never leaves part of it. While collection is off it returns silently.
void Event(std::string_view name, std::span<const Field> parameters) {
    if (!S().collection) return;
    if (!AnalyticsSdk::IsValidName(name)) {
        engine::Log::Warning("analytics: the event name '" + std::string(name) + "' is not valid; dropped");
        return;
    }
    for (const Field& p : parameters) {
        if (!AnalyticsSdk::IsValidName(p.name)) {
            engine::Log::Warning("analytics: the parameter name '" + std::string(p.name) +
                                 "' is not valid; event dropped");
            return;
        }
    }
    Write("analytics", "event", name, parameters);
}

}  // namespace

// Accepts 1 to 40 ASCII letters, digits and underscores, starting with a letter: "level_up"
// passes, "2nd_try" does not. The ranges are spelled out, so the locale has no say.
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
    // A span over a local is enough, because Write copies the field into the record and the line
    // before it returns.
    const Field field{parameter, value};
    Event(name, {&field, 1});
}

void AnalyticsSdk::LogEvent(std::string_view name, std::string_view parameter, std::int64_t value) {
    const Field field{parameter, value};
    Event(name, {&field, 1});
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    Event(name, Fields(parameters));
}

void AnalyticsSdk::LogEvent(std::string_view name, std::span<const ParameterView> parameters) {
    Event(name, parameters);
}

void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    if (!S().collection) return;
    // Property names follow the rules for event names but may have at most 24 characters.
    if (!IsValidName(name) || name.size() > 24) {
        engine::Log::Warning("analytics: the user property '" + std::string(name) + "' is not valid; dropped");
        return;
    }
    const Field field{"value", value};
    Write("analytics", "user_property", name, {&field, 1});
}

void AnalyticsSdk::SetSessionTimeoutDuration(std::int64_t seconds) {
    S().sessionTimeout = seconds;
    const Field field{"seconds", seconds};
    Write("analytics", "setting", "session_timeout", {&field, 1});
}

std::int64_t AnalyticsSdk::SessionTimeoutSeconds() { return S().sessionTimeout; }

const std::vector<AnalyticsRecord>& AnalyticsSdk::Recorded() { return S().recorded.Records(); }

std::vector<std::string> AnalyticsSdk::RecordedEventNames() { return S().recorded.EventNames(); }

std::optional<std::filesystem::path> AnalyticsSdk::LogPath() { return platform::DataPath(kEventLogFile); }

// Restores the defaults and forgets the records in memory. The log file keeps its lines; Forget
// only makes the next event look up its path again.
void AnalyticsSdk::Reset() {
    State& state = S();
    state.collection = true;
    state.sessionTimeout = 1800;
    state.recorded.Clear();
    W().file.Forget();
}

// Names need only be non-empty here; IsValidName is not applied. The fields view the map's own
// strings, which outlive the call to Write.
void Attribution::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    if (name.empty()) return;
    std::vector<Field>& fields = W().fields;
    fields.clear();
    for (const auto& [key, value] : values) fields.push_back({key, std::string_view(value)});
    Write("attribution", "event", name, fields);
}

void Attribution::SendEvent(std::string_view name, std::string_view key, std::string_view value) {
    if (name.empty()) return;
    const Field field{key, value};
    Write("attribution", "event", name, {&field, 1});
}

// Looks in memory, then in the file, and only then makes a new identifier. If that cannot be
// saved, it still holds for as long as it stays in memory.
std::string Attribution::GetDeviceId() {
    if (!S().deviceId.empty()) return S().deviceId;
    std::optional<std::filesystem::path> path = platform::DataPath(kDeviceIdFile);
    if (path) {
        std::string why;
        std::string stored = platform::ReadBoundedFile(*path, 4096, why).value_or(std::string());
        stored = stored.substr(0, stored.find('\n'));
        // 36 is the length of 8-4-4-4-12 digits with four dashes. An unreadable file gives an
        // empty text, fails here and leads to a new identifier.
        const bool wellFormed = stored.size() == 36 &&
                                stored.find_first_not_of("0123456789abcdef-") == std::string::npos;
        if (wellFormed) return S().deviceId = stored;
    }
    // The identifier is not part of any replayed sequence: the system's entropy makes it.
    std::random_device device;
    char id[40];
    // Laid out as a random (version 4) UUID: the third group starts with a fixed 4, and masking
    // with 0x3FFF and setting 0x8000 keeps the fourth between 8000 and bfff. The 36 characters and
    // the terminator fit in 40.
    std::snprintf(id, sizeof id, "%08x-%04x-4%03x-%04x-%04x%08x", device(), device() & 0xFFFF, device() & 0xFFF,
                  (device() & 0x3FFF) | 0x8000, device() & 0xFFFF, device());
    S().deviceId = id;
    if (path) std::ofstream(*path, std::ios::trunc) << S().deviceId << '\n';
    return S().deviceId;
}

// Clears only the copy in memory; a well-formed identifier in the file is read back by the next
// GetDeviceId.
void Attribution::Reset() { S().deviceId.clear(); }

void CrashReporter::RecordError(std::string_view message) {
    std::optional<std::filesystem::path> path = LogPath();
    if (!path) return;
    std::ofstream out(*path, std::ios::binary | std::ios::app);
    if (!out) return;
    // One report a line: line breaks and other control characters inside a message become spaces.
    std::string line(message);
    // The cast matters: where char is signed, the bytes of non-ASCII UTF-8 are negative and would
    // count as control characters.
    for (char& ch : line)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    char time[32];
    out << TimeStamp(time) << ' ' << line << '\n';
    // Closed first, so the report is on disk before Trim measures and perhaps rewrites the file.
    out.close();
    Trim(*path);
}

std::optional<std::filesystem::path> CrashReporter::LogPath() { return platform::DataPath(kCrashLogFile); }

// Prints one line per event and returns how many were printed. No data folder, no log and an
// unreadable log each give a message on out and 0.
int PrintAnalyticsLog(std::ostream& out) {
    std::optional<std::filesystem::path> path = AnalyticsSdk::LogPath();
    if (!path) {
        out << "no data folder: nothing was logged\n";
        return 0;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere is not taken for a missing log;
    // it goes on to the read, which reports the reason.
    if (!std::filesystem::exists(std::filesystem::symlink_status(*path, ec))) {
        out << "no events logged yet (" << path->string() << ")\n";
        return 0;
    }
    // The log is trimmed to kMaxLogBytes as it grows; anything far larger is not the game's log.
    std::string why;
    const std::optional<std::string> log = platform::ReadBoundedFile(*path, 2 * kMaxLogBytes, why);
    if (!log) {
        out << "the event log cannot be read: " << why << "\n";
        return 0;
    }
    std::istringstream in(*log);
    int printed = 0, lineNumber = 0, damaged = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        // With exceptions turned off, a line that is not JSON comes back as discarded. It is
        // counted and skipped, so one torn line does not hide the rest.
        nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("name") || !json["name"].is_string()) {
            ++damaged;
            continue;
        }
        // A field that is absent or not a string prints as empty; only the name, checked above, is
        // required.
        const auto text = [&](const char* key) {
            return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
        };
        // An event level_up with level 3 prints as "2026-03-14T09:26:53  analytics event level_up
        // level=3". String parameters lose their quotes, other values appear as JSON.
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
