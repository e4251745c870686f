#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine IEShowLater() {
//       co_await WaitForSeconds(0.5f);   // game time: stops while the time scale is 0
//       EndCurrentLevel(result);
//   }
//   StartCoroutine(IEShowLater());
//
// A routine runs at once up to its first wait; every wait lasts at least until the next frame's
// routine pass (after Update, before LateUpdate). Awaiting another Routine runs it as a
// sub-routine and continues when it finishes. A routine ends when it returns, when it is
// stopped, or when its owner's object is deactivated or destroyed.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace engine {

class Component;

// Where routine frames live. A finished routine's frame is kept for the next routine of the
// same size class, so the routines a match starts over and over (a bot's dash, a coin's float,
// a light's blend) allocate nothing once each size has run. Main thread only, like the
// scheduler; frames larger than the biggest class come from the heap as usual.
class RoutineFrames {
public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KB are kept

    static void* Allocate(std::size_t size);
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames kept for reuse right now, over every size class.
    static std::size_t SpareCount();
};

class Routine {
public:
    struct promise_type {
        static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFrames::Free(frame, size); }

        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                std::coroutine_handle<> next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine runs it as a sub-routine of the current one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs the routines of one world. Owned by World; game code uses Component::StartCoroutine.
class Scheduler {
public:
    enum class WaitKind : std::uint8_t { Finished, NextFrame, GameTime, RealTime, Until };

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Clocks of the frame that begins, so waits started before the pass measure from now.
    void BeginFrame(std::uint64_t frame, double gameTime, double realTime) {
        frame_ = frame;
        gameTime_ = gameTime;
        realTime_ = realTime;
    }
    // One routine pass: resumes every routine whose wait is over.
    void Tick(std::uint64_t frame, double gameTime, double realTime);

    // Called by the awaitables while a routine suspends.
    static Scheduler& Running();
    void SuspendCurrent(std::coroutine_handle<> at, WaitKind kind, double wakeAt, bool (*pred)(void*), void* ctx);
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }

private:
    struct Task {
        std::coroutine_handle<> top;
        std::coroutine_handle<> resumeAt;
        Component* owner = nullptr;
        std::uint32_t id = 0;
        WaitKind kind = WaitKind::Finished;
        bool running = false;
        bool stopRequested = false;
        double wakeAt = 0;
        bool (*pred)(void*) = nullptr;
        void* predCtx = nullptr;
        std::uint64_t registeredFrame = 0;
    };

    void Run(std::size_t index, std::coroutine_handle<> at);
    void Kill(std::size_t index);
    void Compact();
    std::size_t IndexOf(std::uint32_t id) const;

    std::vector<Task> tasks_;
    std::uint32_t nextId_ = 1;
    std::size_t current_ = SIZE_MAX;
    std::uint64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    bool needsCompact_ = false;
    Scheduler* previousRunning_ = nullptr;
};

// --- awaitables ---------------------------------------------------------------------------

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        Scheduler::Running().SuspendCurrent(h, Scheduler::WaitKind::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Waits in game time: scaled by the time scale, frozen while it is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        Scheduler& s = Scheduler::Running();
        s.SuspendCurrent(h, Scheduler::WaitKind::GameTime, s.GameTime() + seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Waits in real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        Scheduler& s = Scheduler::Running();
        s.SuspendCurrent(h, Scheduler::WaitKind::RealTime, s.RealTime() + seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per routine pass from the next frame on.
template <class Pred>
struct WaitUntil {
    Pred pred;
    explicit WaitUntil(Pred p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        Scheduler::Running().SuspendCurrent(
            h, Scheduler::WaitKind::Until, 0, [](void* p) { return static_cast<bool>((*static_cast<Pred*>(p))()); },
            &pred);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
