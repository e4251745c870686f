#include "engine/routine.h"

#include "engine/game_object.h"
#include "engine/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WRIGGLE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define WRIGGLE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define WRIGGLE_POISON(p, n) ((void)(p), (void)(n))
#define WRIGGLE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {
Scheduler* g_running = nullptr;

// A kept frame: the link to the next kept frame of its class sits in its first bytes; under
// the address sanitizer the rest stays poisoned until the frame is handed out again, so a
// routine touched after it ended is still caught.
struct SpareFrame {
    SpareFrame* next;
};
struct FrameLists {
    SpareFrame* spare[RoutineFrames::kClasses] = {};
    std::size_t count = 0;
};
FrameLists g_frames;

// The class of a frame of `size` bytes (its blocks are (class + 1) * kClassBytes long), or
// kClasses when it is too big to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / RoutineFrames::kClassBytes; }
}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    const std::size_t bytes = (c + 1) * kClassBytes;
    if (SpareFrame* frame = g_frames.spare[c]) {
        g_frames.spare[c] = frame->next;
        --g_frames.count;
        WRIGGLE_UNPOISON(frame, bytes);
        return frame;
    }
    return ::operator new(bytes);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    const std::size_t bytes = (c + 1) * kClassBytes;
    SpareFrame* spare = static_cast<SpareFrame*>(frame);
    spare->next = g_frames.spare[c];
    g_frames.spare[c] = spare;
    ++g_frames.count;
    WRIGGLE_POISON(reinterpret_cast<unsigned char*>(frame) + sizeof(SpareFrame), bytes - sizeof(SpareFrame));
}

std::size_t RoutineFrames::SpareCount() { return g_frames.count; }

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

void Scheduler::SuspendCurrent(std::coroutine_handle<> at, WaitKind kind, double wakeAt, bool (*pred)(void*), void* ctx) {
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
