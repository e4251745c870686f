#include "engine/routine.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace engine {
namespace {
Scheduler* g_running = nullptr;
}

Scheduler::Scheduler() { tasks_.reserve(256); }

Scheduler::~Scheduler() {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].top) Kill(i);
}

Scheduler& Scheduler::Running() {
    WR_ASSERT(g_running != nullptr, "a routine wait was awaited outside a running routine");
    return *g_running;
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    std::coroutine_handle<> h = routine.Release();
    if (!h) return {};
    Task task;
    task.top = h;
    task.owner = owner;
    task.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    tasks_.push_back(task);
    if (owner) ++owner->routineCount_;
    RoutineHandle handle{task.id};
    Run(tasks_.size() - 1, h);
    return handle;
}

void Scheduler::Run(std::size_t index, std::coroutine_handle<> at) {
    Scheduler* outerRunning = g_running;
    std::size_t outerCurrent = current_;
    g_running = this;
    current_ = index;
    tasks_[index].running = true;
    tasks_[index].kind = WaitKind::Finished;  // a wait sets it again while suspending
    at.resume();
    // `tasks_` may have grown while the routine ran; index is still valid (compaction never runs here).
    Task& t = tasks_[index];
    t.running = false;
    if (t.top && (t.top.done() || t.stopRequested || t.kind == WaitKind::Finished)) Kill(index);
    current_ = outerCurrent;
    g_running = outerRunning;
}

void Scheduler::SuspendCurrent(std::coroutine_handle<> at, WaitKind kind, double wakeAt, bool (*pred)(void*),
                               void* ctx) {
    WR_ASSERT(current_ < tasks_.size(), "no routine is running");
    Task& t = tasks_[current_];
    t.resumeAt = at;
    t.kind = kind;
    t.wakeAt = wakeAt;
    t.pred = pred;
    t.predCtx = ctx;
    t.registeredFrame = frame_;
}

void Scheduler::Kill(std::size_t index) {
    Task& t = tasks_[index];
    std::coroutine_handle<> top = t.top;
    if (!top) return;
    t.top = {};
    t.kind = WaitKind::Finished;
    if (t.owner) --t.owner->routineCount_;
    needsCompact_ = true;
    top.destroy();  // may run destructors that start or stop other routines: `t` is not used after this
}

std::size_t Scheduler::IndexOf(std::uint32_t id) const {
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].id == id && tasks_[i].top) return i;
    return SIZE_MAX;
}

void Scheduler::Stop(RoutineHandle handle) {
    std::size_t i = IndexOf(handle.id);
    if (i == SIZE_MAX) return;
    if (tasks_[i].running)
        tasks_[i].stopRequested = true;  // a routine stopping itself ends when it next suspends
    else
        Kill(i);
}

void Scheduler::StopAll(const Component* owner) {
    if (owner && owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i].top || tasks_[i].owner != owner) continue;
        if (tasks_[i].running)
            tasks_[i].stopRequested = true;
        else
            Kill(i);
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const { return IndexOf(handle.id) != SIZE_MAX; }

std::size_t Scheduler::Count() const {
    std::size_t n = 0;
    for (const Task& t : tasks_)
        if (t.top) ++n;
    return n;
}

void Scheduler::Tick(std::uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
    // Routines started during this pass are appended and wait for a later frame.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = tasks_[i];
        if (!t.top || t.running || t.registeredFrame >= frame) continue;
        bool ready = false;
        switch (t.kind) {
            case WaitKind::Finished: break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::GameTime: ready = gameTime >= t.wakeAt; break;
            case WaitKind::RealTime: ready = realTime >= t.wakeAt; break;
            case WaitKind::Until: ready = t.pred(t.predCtx); break;
        }
        // The predicate may have stopped this very routine.
        if (ready && tasks_[i].top) Run(i, tasks_[i].resumeAt);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!needsCompact_ || current_ != SIZE_MAX) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < tasks_.size(); ++r)
        if (tasks_[r].top) tasks_[w++] = tasks_[r];
    tasks_.resize(w);
    needsCompact_ = false;
}

}  // namespace engine
