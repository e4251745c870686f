#pragma once
// The calendar: local date and time for the daily and hourly rewards. It reads the system's
// local time unless a test or a scripted run has set it; a set calendar stands still until it is
// set again or advanced, so a run with a set calendar is the same on every machine.
//
//   engine::Calendar::Set(*engine::Calendar::Parse("2027-01-03 09:00:00"));
//   engine::Calendar::Advance(std::chrono::hours(7));
//   engine::Calendar::UseSystem();
//
// Game code never reads the system clock for a calendar rule; it asks Calendar::Now().

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using LocalSeconds = std::chrono::local_seconds;

class Calendar {
public:
    // The local time now: the set time, else the system's local time.
    static LocalSeconds Now();
    static void Set(LocalSeconds time);
    // Moves a set calendar on (back with a negative amount); a system calendar is first set to
    // the system's time now.
    static void Advance(std::chrono::seconds amount);
    // Back to the system's local time.
    static void UseSystem();
    static bool IsSet();

    // "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DDTHH:MM:SS", or a date alone for its midnight); empty for
    // anything else, impossible dates included.
    static std::optional<LocalSeconds> Parse(std::string_view text);
    static std::string Format(LocalSeconds time);
};

}  // namespace engine
