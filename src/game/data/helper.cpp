/*
 * Converts between wall-clock times, a fixed-width text and a six-integer JSON record, and builds
 * countdown texts and the new-day test on top. Both ways of reading, from text and from record
 * fields, end in FromFields and so share one set of range checks; both ways of writing start from
 * Split. CheckNewDay takes the present from Now, whose source SetClock swaps for the whole
 * process.
 */
#include "game/data/helper.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/calendar.h"
#include "engine/random.h"
#include "game/data/json_fields.h"

namespace game {

namespace {

using namespace std::chrono;

std::optional<LocalTime> FromFields(int y, int mo, int d, int h, int mi, int s) {
    // Ranges are tested on the plain ints, before the casts, because a negative month or day would
    // wrap to a large unsigned value. ok() then catches what the limits let through: 2023-02-29
    // passes the day limit of 31 but is no date.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

struct Fields {
    int year, month, day, hour, minute, second;
};

Fields Split(LocalTime t) {
    // floor goes to the earlier midnight even before 1970, so the remainder is never negative:
    // 1969-12-31 23:00 is -3600 s, which gives day -1 and 82800 s, or 23 h.
    const local_days date = floor<days>(t);
    const year_month_day ymd{date};
    const hh_mm_ss<seconds> hms{t - date};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

// The static is built on first use, so the clock can be read or set during the start-up of other
// static objects.
Helper::Clock& ClockSlot() {
    static Helper::Clock clock;
    return clock;
}

// Pads but never cuts: 7 gives "07", 125 gives "125".
std::string TwoDigits(int value) {
    if (value < 0) value = 0;
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string FormatPair(int first, int second, bool isSpaceSpecial, const char* firstUnit, const char* secondUnit) {
    if (isSpaceSpecial) return TwoDigits(first) + firstUnit + " " + TwoDigits(second) + secondUnit;
    return TwoDigits(first) + ":" + TwoDigits(second);
}

// Reads `count` decimal digits at `pos`.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    // There is no bounds check, so the caller must have checked the length first. On failure `out`
    // holds a partial number and must not be used.
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string Helper::FormatTime(int minute, int second, bool isSpaceSpecial) {
    return FormatPair(minute, second, isSpaceSpecial, "M", "S");
}

std::string Helper::FormatTimeIgnoreSecond(int hour, int minute, bool isSpaceSpecial) {
    return FormatPair(hour, minute, isSpaceSpecial, "H", "M");
}

int Helper::GetRandomGoldReward() { return engine::Random::Range(100, 250); }

bool Helper::CheckNewDay(std::string_view stringTimeCheck, bool /*isUnbiasedTime*/) {
    if (stringTimeCheck.empty()) return true;
    // Stored "2024-03-05 23:59:00" is floored to midnight of the 5th, so one minute later, at
    // 00:00:00 on the 6th, the difference is exactly one day and the test is true. A clock set
    // back before the stored date gives a negative difference, hence false.
    const std::optional<LocalTime> stored = ParseDateTime(stringTimeCheck);
    if (!stored) return true;
    // A full day from the midnight that began the stored date, on the wall clock: any moment of a
    // later calendar day.
    return Now() - floor<days>(*stored) >= days{1};
}

LocalTime Helper::Now() {
    const Clock& clock = ClockSlot();
    return clock ? clock() : engine::Calendar::Now();  // the engine's calendar, settable by runs
}

void Helper::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

std::string Helper::FormatDateTime(LocalTime time) {
    const Fields f = Split(time);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                  f.second);
    return buffer;
}

std::optional<LocalTime> Helper::ParseDateTime(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // These are read only after all six Digits calls succeed. "24:00:00" passes Digits and is
    // refused by FromFields.
    int y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return std::nullopt;
    return FromFields(y, mo, d, h, mi, s);
}

SerializeDateTime::SerializeDateTime(LocalTime dateTime) {
    const Fields f = Split(dateTime);
    day = f.day;
    month = f.month;
    year = f.year;
    second = f.second;
    minute = f.minute;
    hour = f.hour;
}

// A default-constructed record gives empty, since year, month and day 0 are out of range.
std::optional<LocalTime> SerializeDateTime::ToDatetime() const {
    return FromFields(year, month, day, hour, minute, second);
}

std::string SerializeDateTime::ToString() const {
    // ordered_json keeps insertion order; plain json would sort the keys by name.
    nlohmann::ordered_json j;
    j["day"] = day;
    j["month"] = month;
    j["year"] = year;
    j["second"] = second;
    j["minute"] = minute;
    j["hour"] = hour;
    return j.dump();
}

std::optional<SerializeDateTime> SerializeDateTime::FromJson(std::string_view text, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<SerializeDateTime> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (problem) problem->clear();
    std::string why;
    const std::optional<nlohmann::json> parsed = json_fields::ParseObject(text, why);
    if (!parsed) return fail(why);
    const nlohmann::json& j = *parsed;
    SerializeDateTime d;
    struct IntField {
        const char* key;
        int* target;
    };
    // Missing and Read both pass; the first Bad field ends the loop. A value such as 5.0 is Bad
    // because it parses as floating point. Ranges are not tested here: a day of 40 loads, and
    // ToDatetime then returns empty.
    for (const IntField& f : {IntField{"day", &d.day}, IntField{"month", &d.month}, IntField{"year", &d.year},
                              IntField{"second", &d.second}, IntField{"minute", &d.minute}, IntField{"hour", &d.hour}})
        if (json_fields::ReadInt(j, f.key, *f.target) == json_fields::Field::Bad)
            return fail(std::string("\"") + f.key + "\" is not a 32-bit integer");
    return d;
}

}  // namespace game
