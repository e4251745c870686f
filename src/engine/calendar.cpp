/*
 * Supplies local date and time from a process-wide override or, when none is set, from the system
 * clock, and converts them to and from text. Set and Advance both end by storing an override,
 * which Now then returns unchanged until UseSystem clears it. Fields read from the system clock
 * and from text go through the same validation before they become a time.
 */
#include "engine/calendar.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using namespace std::chrono;

struct State {
    bool set = false;
    LocalSeconds time{};
};

State& Slot() {
    static State state;
    return state;
}

std::optional<LocalSeconds> FromFields(int y, int mo, int d, int h, int mi, int s) {
    // Ranges are checked on the plain integers first, because the chrono field types are narrower
    // and could not hold every int. The later ok() test catches days the month lacks: 2027-02-29
    // passes here and fails there.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

LocalSeconds SystemNow() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    const int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    if (auto t = FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, sec)) return *t;
    // Outside the years a stored text can hold: count from the epoch in UTC instead.
    return LocalSeconds{duration_cast<seconds>(system_clock::now().time_since_epoch())};
}

// The caller must ensure that pos + count lies within the text. Signs and spaces are refused, and
// out may hold a partial number on failure.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

LocalSeconds Calendar::Now() {
    const State& s = Slot();
    return s.set ? s.time : SystemNow();
}

void Calendar::Set(LocalSeconds time) {
    Slot().set = true;
    Slot().time = time;
}

void Calendar::Advance(std::chrono::seconds amount) { Set(Now() + amount); }

void Calendar::UseSystem() { Slot() = State{}; }

bool Calendar::IsSet() { return Slot().set; }

std::optional<LocalSeconds> Calendar::Parse(std::string_view text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The length test comes first because every fixed index below relies on it: 10 characters for
    // a date, 19 with a time.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d)) return std::nullopt;
    if (text.size() == 19) {
        if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') return std::nullopt;
        if (!Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s)) return std::nullopt;
    }
    return FromFields(y, mo, d, h, mi, s);
}

std::string Calendar::Format(LocalSeconds time) {
    // Rounding down, not toward zero, keeps the time of day non-negative before 1970: one second
    // before the epoch gives the previous day at 23:59:59.
    const local_days date = floor<days>(time);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> hms{time - date};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buffer;
}

}  // namespace engine
