/*
 * Runs a world of game objects from creation to freeing, and drives component callbacks once per
 * frame. Components enter per-callback lists after Start; Dispatch walks those lists by index, so
 * removal during a frame only leaves null holes that CompactLists closes later. Destruction has
 * two halves: Destroy marks and queues at once, while ApplyDestructions runs OnDisable and
 * OnDestroy and frees memory at the end of Frame. Pointers to destroyed objects therefore stay
 * valid until then. The Time functions read the clock of whichever world g_current names.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {
// Worlds can nest: each constructor saves the old value in previous_, and Frame swaps its own
// world in while it runs.
World* g_current = nullptr;
}

World::World()
    : scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<Templates>(*this)),
      pool_(std::make_unique<ObjectPool>(*this)),
      previous_(g_current) {
    g_current = this;
    for (auto& list : lists_) list.reserve(1024);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
}

World::~World() {
    // Tear down without callbacks: routines and tweens first, since they point into components.
    tweens_.KillAll();
    scheduler_.StopAll(nullptr);
    for (auto& o : objects_) {
        if (!o) continue;
        for (auto& c : o->components_) scheduler_.StopAll(c.get());
    }
    // Component destructors run here, before g_current is restored, so if this world was current
    // they still find it through World::Current().
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    WR_ASSERT(g_current != nullptr, "no world exists");
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

// The vector owns objects through unique_ptr, so the returned pointer survives its growth.
// Appending keeps objects_ in creation order, which the Find functions and Roots rely on.
GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* o = owned.get();
    objects_.push_back(std::move(owned));
    o->scene_ = scenes_->CurrentSceneHandle();
    if (parent) o->transform_.SetParent(parent, false);
    return o;
}

void World::SetSceneOfSubtree(GameObject* object, int sceneHandle) {
    object->scene_ = sceneHandle;
    for (Transform* c : object->transform_.children()) SetSceneOfSubtree(c->gameObject(), sceneHandle);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform_.parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: '" + object->name + "'");
        return;
    }
    SetSceneOfSubtree(object, SceneManager::kDontDestroyOnLoad);
}

// Marks a whole subtree without running OnDisable or OnDestroy; DestroyNow does that later.
// Components already destroyed singly are skipped, as they sit in their own queue.
void World::MarkDestroyed(GameObject* object) {
    for (auto& c : object->components_) {
        if (c->IsDestroyed()) continue;
        c->ReleaseIdentity();
        c->UpdateDispatch();
        scheduler_.StopAll(c.get());
    }
    object->ReleaseIdentity();
    for (Transform* child : object->transform_.children()) MarkDestroyed(child->gameObject());
}

// Descendants are marked too, so destroying a parent and then its child queues only the parent. In
// the opposite order both are queued, and the child is detached and freed first.
void World::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    MarkDestroyed(object);
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->ReleaseIdentity();
    component->UpdateDispatch();
    scheduler_.StopAll(component);
    componentDestroyQueue_.push_back(component);
}

void World::DestroyNow(GameObject* object) {
    // Callbacks first, for the whole subtree, then the memory.
    std::vector<GameObject*>& subtree = subtreeScratch_;
    subtree.clear();
    subtree.push_back(object);
    // The vector grows while it is walked, hence the index. A root with children A and B, where A
    // has child C, gives root, A, B, C: parents come before their children.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(c->gameObject());
    for (GameObject* o : subtree) {
        if (!o->IsDestroyed()) MarkDestroyed(o);  // joined the subtree after Destroy was called
        // The size is read again each turn, so a callback that adds a component to this object
        // does not break the walk.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // live_ is cleared before the callback, so OnDisable runs once per enabled period. A
            // component that was never awoken gets no OnDestroy.
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            scheduler_.StopAll(c);
            Unregister(c);
        }
    }
    // Only the top object needs unlinking, since its parent survives; links inside the subtree
    // vanish with it.
    if (Transform* parent = object->transform_.parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object->transform_));
        object->transform_.parent_ = nullptr;
    }
    for (GameObject* o : subtree) RemoveObject(o);
}

// Empties the slot instead of erasing it, so positions in objects_ hold until ApplyDestructions
// closes all the gaps in one pass. Scans of objects_ must expect null in between.
void World::RemoveObject(GameObject* object) {
    for (auto& slot : objects_)
        if (slot.get() == object) {
            slot.reset();
            return;
        }
}

void World::ApplyDestructions() {
    bool any = false;
    // Callbacks may destroy more things, so this repeats until both queues are empty. Swapping
    // each queue into a work vector lets those calls push to the queue while the work vector is
    // being walked.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        any = true;
        // Single components go first: their objects may be freed below.
        std::vector<Component*>& components = componentDestroyWork_;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            GameObject* go = c->gameObject_;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            Unregister(c);
            auto& list = go->components_;
            // Erasing the owning pointer frees the component, so this must follow its callbacks
            // and Unregister.
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
        components.clear();
        std::vector<GameObject*>& objects = destroyWork_;
        objects.swap(destroyQueue_);
        for (GameObject* o : objects) DestroyNow(o);
        objects.clear();
    }
    if (any) objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void World::Register(Component* c) {
    // The order must match the List enum, because the same index picks the bit, the list and the
    // listIndex_ entry.
    static constexpr unsigned bits[kListCount] = {Component::kUpdate, Component::kFixedUpdate, Component::kLateUpdate,
                                                  Component::kApplicationPause};
    for (int l = 0; l < kListCount; ++l) {
        // An index of zero or more means already listed, so calling Register twice adds no
        // duplicate.
        if (!(c->callbacks_ & bits[l]) || c->listIndex_[l] >= 0) continue;
        c->listIndex_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(c);
    }
}

// Leaves a null hole instead of shifting entries, because a Dispatch may be walking the list.
void World::Unregister(Component* c) {
    for (int l = 0; l < kListCount; ++l) {
        int& index = c->listIndex_[l];
        if (index < 0) continue;
        lists_[l][static_cast<std::size_t>(index)] = nullptr;
        listDirty_[l] = true;
        index = -1;
    }
}

// Keeps the order and rewrites the stored indices: [A, null, B] becomes [A, B], and B's index goes
// from 2 to 1. It must not run inside a Dispatch, which would then skip entries.
void World::CompactLists() {
    for (int l = 0; l < kListCount; ++l) {
        if (!listDirty_[l]) continue;
        auto& list = lists_[l];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->listIndex_[l] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
        listDirty_[l] = false;
    }
}

// Stored as a handle, so RunStarts gets null for a component destroyed while it waited.
void World::QueueStart(Component* c) { pendingStart_.push_back(c); }

void World::ForgetListOrder(GameObject* root) {
    std::vector<GameObject*>& subtree = subtreeScratch_;
    subtree.clear();
    subtree.push_back(root);
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_.children()) subtree.push_back(c->gameObject());
    for (GameObject* o : subtree)
        for (const auto& c : o->components_) {
            // Live components keep their places, and unstarted ones have none to forget.
            if (!c->started_ || c->live_ || c->IsDestroyed()) continue;
            Unregister(c.get());
            c->relist_ = true;
        }
}

void World::RunStarts() {
    // Start may queue further components; they are reached in this same pass because the size is
    // read again each turn.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (!c->live_) continue;  // disabled again before its first frame: it queues again when enabled
        if (c->started_) {
            // Listed again where a new component would be, without a second Start.
            c->relist_ = false;
            Register(c);
            c->UpdateDispatch();
            continue;
        }
        c->started_ = true;
        c->Start();
        // Start may destroy its own component. The memory is still there, but it must not enter
        // the lists.
        if (c->IsDestroyed()) continue;
        Register(c);
        c->UpdateDispatch();
    }
    pendingStart_.clear();
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    WR_ASSERT(buildDepth_ > 0, "EndBuild without BeginBuild");
    // Only the outermost close goes on: with two builds open, the first EndBuild takes the depth
    // from 2 to 1 and returns.
    if (--buildDepth_ > 0) return;
    // Awake and OnEnable in the order the components were added.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i)
        if (Component* c = pendingAwake_[i].Get()) c->Refresh();
    pendingAwake_.clear();
}

// Checks dispatch_ just before each call, so a change made by an earlier callback counts within
// the same pass.
template <class Fn>
void World::Dispatch(List list, Fn fn) {
    auto& v = lists_[list];
    for (std::size_t i = 0; i < v.size(); ++i) {
        Component* c = v[i];
        if (c && c->dispatch_) fn(c);
    }
}

void World::Frame(double realDeltaSeconds) {
    World* outer = g_current;
    g_current = this;
    FrameClock& k = clock_;
    ++k.frameCount;
    double real = std::max(0.0, realDeltaSeconds);
    k.realTime += real;
    k.unscaledDeltaTime = static_cast<float>(real);
    // The cap comes before the scale. A 0.5 s hitch at scale 1 gives about 0.333 s, at scale 2
    // about 0.667 s; unscaledDeltaTime keeps the full 0.5.
    k.deltaTime = std::min(static_cast<float>(real), k.maximumDeltaTime) * k.timeScale;
    k.gameTime += k.deltaTime;
    scheduler_.BeginFrame(k.frameCount, k.gameTime, k.realTime);

    k.accumulator += k.deltaTime;
    k.inFixedStep = true;
    // The small tolerance keeps rounding from delaying a step that is due. A delta of 0.333 s with
    // an empty accumulator runs 16 steps of 0.02 s and carries about 0.013 s over.
    while (k.accumulator + 1e-9 >= k.fixedDeltaTime) {
        k.accumulator -= k.fixedDeltaTime;
        k.fixedTime += k.fixedDeltaTime;
        Dispatch(kFixedList, [](Component* c) { c->FixedUpdate(); });
        if (physics_) physics_->Step(k.fixedDeltaTime);
    }
    k.inFixedStep = false;

    // Running before the Update pass gives a new component its first Update in the same frame as
    // its Start; the fixed steps of this frame are already over.
    RunStarts();
    Dispatch(kUpdateList, [](Component* c) { c->Update(); });
    OnUpdatePassDone.Invoke();
    scheduler_.Tick(k.frameCount, k.gameTime, k.realTime);
    tweens_.Update(k.deltaTime, k.unscaledDeltaTime);
    timers_.Tick(k.gameTime, k.realTime);
    Dispatch(kLateList, [](Component* c) { c->LateUpdate(); });

    ApplyDestructions();
    pool_->ApplyReturns();
    scenes_->ApplyPending();
    // Frees in this same frame whatever the pool returns and scene changes have just destroyed.
    ApplyDestructions();
    CompactLists();
    OnFrameEnd.Invoke();
    // Hands control back to the world that was current before; without one, this world stays
    // current.
    g_current = outer ? outer : this;
}

void World::SetApplicationPaused(bool paused) {
    if (paused_ == paused) return;
    // Set before the callbacks, so applicationPaused() already gives the new state inside them.
    paused_ = paused;
    Dispatch(kPauseList, [paused](Component* c) { c->OnApplicationPause(paused); });
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

// Appends to `out` without clearing it, so the caller empties a reused vector. Roots does the
// same, but also includes inactive objects.
void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
}

void World::Roots(std::vector<GameObject*>& out) const {
    for (const auto& o : objects_)
        if (o && !o->IsDestroyed() && !o->transform_.parent()) out.push_back(o.get());
}

// --- Time ---------------------------------------------------------------------------------

float Time::DeltaTime() {
    const FrameClock& k = World::Current().clock();
    return k.inFixedStep ? k.fixedDeltaTime : k.deltaTime;
}
float Time::UnscaledDeltaTime() { return World::Current().clock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return World::Current().clock().fixedDeltaTime; }
float Time::TimeSinceStart() { return static_cast<float>(World::Current().clock().gameTime); }
double Time::GameTime() { return World::Current().clock().gameTime; }
float Time::RealtimeSinceStartup() { return static_cast<float>(World::Current().clock().realTime); }
std::uint64_t Time::FrameCount() { return World::Current().clock().frameCount; }
float Time::TimeScale() { return World::Current().clock().timeScale; }
// Negative scales become 0, which stops game time and fixed steps while real time runs on. The new
// scale enters deltaTime at the next Frame.
void Time::SetTimeScale(float scale) { World::Current().clock().timeScale = std::max(0.0f, scale); }

}  // namespace engine
