/*
 * Messages pass a minimum-level check and go to one shared sink, stderr until it is replaced. The
 * sink, the level and the assert handler are function-local statics, built on first use, so
 * logging also works during static initialisation. LogCapture borrows the sink and level for its
 * lifetime and puts both back, so nested captures must end in reverse order.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    // The view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

LogLevel& CurrentMinimum() {
    static LogLevel level = LogLevel::Info;
    return level;
}

AssertHandler& CurrentAssertHandler() {
    static AssertHandler handler;
    return handler;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level < CurrentMinimum()) return;
    CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // Storing the default for an empty sink lets Write call the sink without a check.
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) { CurrentMinimum() = level; }
LogLevel Log::MinimumLevel() { return CurrentMinimum(); }

LogCapture::LogCapture() : previousLevel_(Log::MinimumLevel()) {
    Log::SetMinimumLevel(LogLevel::Debug);
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(previousLevel_);
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    // An empty fragment is found in every text, so it counts all lines at the level.
    for (const Line& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(CurrentAssertHandler());
    CurrentAssertHandler() = std::move(handler);
    return previous;
}

void AssertFailed(const char* expr, const char* file, int line, std::string_view message) {
    // The handler runs first and may throw itself, in which case nothing is logged here.
    if (CurrentAssertHandler()) CurrentAssertHandler()(expr, file, line, message);
    std::string text = std::string("assertion failed: ") + expr + " at " + file + ":" + std::to_string(line) + ": " +
                       std::string(message);
    Log::Error(text);
    // A handler that returns (tests) turns the failure into an exception so the caller does not run on.
    if (CurrentAssertHandler()) throw std::logic_error(text);
    std::abort();
}

}  // namespace engine
