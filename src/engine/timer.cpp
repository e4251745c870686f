/*
 * Runs one-shot and repeating callbacks from a flat list that `Tick` walks, comparing each due
 * time with the clock its timer chose. Cancelling a timer or losing its owner only marks the entry
 * dead; the end of `Tick` erases dead entries, so indices hold during the walk. New timers count
 * from the times given to the latest `Tick`.
 */
#include "engine/timer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TimerHandle::Cancel() {
    if (timers_) timers_->Cancel(id_);
}
bool TimerHandle::IsActive() const { return timers_ && timers_->IsActive(id_); }

TimerHandle Timers::Add(float seconds, std::function<void()> callback, Object* owner, TimerClock clock, bool repeat) {
    Entry e;
    e.id = nextId_++;
    e.alive = true;
    e.repeat = repeat;
    e.clock = clock;
    e.period = std::max(0.0f, seconds);
    // The due time is absolute: with the game clock at 10 and 0.5 seconds asked for, it is 10.5.
    e.due = (clock == TimerClock::Game ? gameTime_ : realTime_) + e.period;
    e.owner = Handle<Object>(owner);
    // Tells a timer that never had an owner from one whose owner is gone, which must not fire.
    e.hasOwner = owner != nullptr;
    e.callback = std::move(callback);
    entries_.push_back(std::move(e));
    return TimerHandle(this, entries_.back().id);
}

TimerHandle Timers::After(float seconds, std::function<void()> callback, Object* owner, TimerClock clock) {
    return Add(seconds, std::move(callback), owner, clock, false);
}

TimerHandle Timers::Every(float period, std::function<void()> callback, Object* owner, TimerClock clock) {
    return Add(period, std::move(callback), owner, clock, true);
}

void Timers::Cancel(std::uint32_t id) {
    for (Entry& e : entries_)
        if (e.id == id && e.alive) {
            e.alive = false;
            // Releases the callback's captures now. A callback that cancels its own timer keeps
            // running, since `Tick` holds it in a local.
            e.callback = nullptr;
        }
}

bool Timers::IsActive(std::uint32_t id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return e.alive && (!e.hasOwner || e.owner);
    return false;
}

std::size_t Timers::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void Timers::Tick(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    const std::size_t count = entries_.size();  // timers added by a callback wait for the next tick
    bool anyDead = false;
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.alive) {
            anyDead = true;
            continue;
        }
        if (e.hasOwner && !e.owner) {
            e.alive = false;
            e.callback = nullptr;
            anyDead = true;
            continue;
        }
        double now = e.clock == TimerClock::Game ? gameTime : realTime;
        if (now < e.due) continue;
        // A repeating timer with period 0 takes the one-shot path, which also keeps a zero divisor
        // out of `fmod`.
        if (e.repeat && e.period > 0) {
            e.due += e.period;
            // Skips missed periods but stays on the beat: with period 1, due 1 and now 3.5, due
            // first becomes 2, then 3.5 + 1 - 0.5 = 4.
            if (e.due <= now) e.due = now + e.period - std::fmod(now - e.due, e.period);
        } else {
            e.alive = false;
            anyDead = true;
        }
        // The callback may add timers (moving `entries_`) or cancel this one, so it is held outside
        // the entry while it runs and put back only if the timer is still wanted.
        std::uint32_t id = e.id;
        std::function<void()> callback = std::move(e.callback);
        if (callback) callback();
        Entry& after = entries_[i];
        if (after.alive && after.id == id) after.callback = std::move(callback);
    }
    if (anyDead)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                       entries_.end());
}

}  // namespace engine
