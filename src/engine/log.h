#pragma once
// The engine log: four levels and one replaceable sink.
//
// Everything the game reports goes through here, so a test can capture it
// (see LogCapture) and the app can send it to stderr or a file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink; returns the previous one. An empty sink restores the default (stderr).
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped before they reach the sink.
    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
};

// Collects every log line written while it is alive (restores the previous sink afterwards).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // Number of lines at `level` whose text contains `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

// Programmer errors: a failed check calls the assert handler (default: log and abort).
using AssertHandler = std::function<void(const char* expr, const char* file, int line, std::string_view message)>;
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, std::string_view message);

}  // namespace engine

#define WR_ASSERT(expr, message)                                                   \
    do {                                                                           \
        if (!(expr)) ::engine::AssertFailed(#expr, __FILE__, __LINE__, (message)); \
    } while (false)
