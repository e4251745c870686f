#pragma once
// Timers: one-shot and interval callbacks on the main thread, bound to an object's lifetime
// (a timer whose owner is destroyed is dropped) and cancellable through their handle.
//
//   timers.Every(1.0f, [this] { RefreshCountdown(); }, gameObject(), TimerClock::Real);

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class TimerClock { Game, Real };

class Timers;

class TimerHandle {
public:
    TimerHandle() = default;
    void Cancel();
    bool IsActive() const;

private:
    friend class Timers;
    TimerHandle(Timers* t, std::uint32_t id) : timers_(t), id_(id) {}
    Timers* timers_ = nullptr;
    std::uint32_t id_ = 0;
};

class Timers {
public:
    Timers() { entries_.reserve(32); }
    TimerHandle After(float seconds, std::function<void()> callback, Object* owner = nullptr,
                      TimerClock clock = TimerClock::Game);
    // Fires every `period` seconds (first after one period); a long frame fires it once and
    // keeps the rhythm rather than bursting.
    TimerHandle Every(float period, std::function<void()> callback, Object* owner = nullptr,
                      TimerClock clock = TimerClock::Game);
    void Cancel(std::uint32_t id);
    bool IsActive(std::uint32_t id) const;
    void Tick(double gameTime, double realTime);
    std::size_t Count() const;

private:
    struct Entry {
        std::uint32_t id = 0;
        bool alive = false;
        bool repeat = false;
        TimerClock clock = TimerClock::Game;
        double due = 0;
        double period = 0;
        Handle<Object> owner;
        bool hasOwner = false;
        std::function<void()> callback;
    };
    TimerHandle Add(float seconds, std::function<void()> callback, Object* owner, TimerClock clock, bool repeat);

    std::vector<Entry> entries_;
    std::uint32_t nextId_ = 1;
    double gameTime_ = 0;
    double realTime_ = 0;
};

}  // namespace engine
