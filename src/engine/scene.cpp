#include "engine/scene.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// --- AsyncOperation -----------------------------------------------------------------------

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    // A rejected request returns an operation without state: its callback is dropped and will not
    // run.
    if (!state_ || !callback) return;
    if (state_->done)
        callback();
    else
        state_->callbacks.push_back(std::move(callback));
}

// --- SceneManager -------------------------------------------------------------------------

SceneManager::SceneManager(World& world) : world_(world) {}

void SceneManager::SetBuildList(std::vector<Entry> entries) { buildList_ = std::move(entries); }

// The pointer goes into loaded_, so a later load or unload can leave it dangling.
const Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const Scene& s : loaded_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

const Scene* SceneManager::ActiveScene() const { return loaded_.empty() ? nullptr : &loaded_.front(); }

int SceneManager::CurrentSceneHandle() const {
    if (building_ != 0) return building_;
    return loaded_.empty() ? 0 : loaded_.front().handle;
}

void SceneManager::LoadScene(int buildIndex) { Load(buildIndex); }

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    AsyncOperation op;
    op.state_ = std::make_shared<AsyncOperation::State>();
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return AsyncOperation{};
    }
    pending_.push_back({true, buildIndex, mode, op});
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    // Looks at loaded_ as it is now: a scene whose load is still queued counts as not loaded, and
    // the request is refused.
    if (!GetSceneByBuildIndex(buildIndex)) {
        Log::Warning("Unloading a scene that is not loaded: build index " + std::to_string(buildIndex));
        return AsyncOperation{};
    }
    AsyncOperation op;
    op.state_ = std::make_shared<AsyncOperation::State>();
    pending_.push_back({false, buildIndex, LoadSceneMode::Additive, op});
    return op;
}

void SceneManager::Complete(AsyncOperation& op) {
    // done is set before the callbacks run, so one that calls OnCompleted on the same operation
    // has its new callback run at once instead of joining a list that is no longer read.
    op.state_->done = true;
    auto callbacks = std::move(op.state_->callbacks);
    for (auto& cb : callbacks) cb();
}

void SceneManager::Load(int buildIndex) {
    // LoadSceneAsync has checked this range too, but SetBuildList may replace the list while the
    // request waits.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    Scene scene;
    scene.handle = nextHandle_++;
    scene.buildIndex = buildIndex;
    scene.name = buildList_[static_cast<std::size_t>(buildIndex)].name;
    scene.isLoaded = true;
    loaded_.push_back(scene);
    // A builder may itself call LoadScene; saving the outer handle lets the rest of the outer
    // build go on under its own scene. Scene 1 loading scene 2 takes building_ from 1 to 2 and
    // back to 1.
    int outer = building_;
    building_ = scene.handle;
    world_.BeginBuild();
    buildList_[static_cast<std::size_t>(buildIndex)].build(world_);
    building_ = outer;
    world_.EndBuild();
}

void SceneManager::Unload(int buildIndex) {
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        if (loaded_[i].buildIndex != buildIndex) continue;
        int handle = loaded_[i].handle;
        loaded_.erase(loaded_.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<GameObject*> roots;
        world_.Roots(roots);
        for (GameObject* o : roots)
            if (o->sceneHandle() == handle && !world_.pool().Reclaim(o)) world_.Destroy(o);
        // Gone before a scene loaded next is built: what that scene makes never sees the old
        // one's objects (nor their colliders' places), as after a fresh start.
        world_.ApplyDestructions();
        return;
    }
}

void SceneManager::ApplyPending() {
    if (pending_.empty()) return;
    std::vector<Pending> work;
    // Requests made by a builder or a completion callback land in the emptied pending_ and wait
    // for the next call, and the list being walked cannot move.
    work.swap(pending_);
    for (Pending& p : work) {
        if (p.load) {
            if (p.mode == LoadSceneMode::Single) {
                // Unload erases from loaded_, so the indices are copied first. A scene loaded
                // twice appears twice and is unloaded twice.
                std::vector<int> indices;
                for (const Scene& s : loaded_) indices.push_back(s.buildIndex);
                for (int index : indices) Unload(index);
            }
            Load(p.buildIndex);
        } else {
            Unload(p.buildIndex);
        }
        Complete(p.op);
    }
}

// --- Templates ----------------------------------------------------------------------------

void Templates::Register(std::string path, Builder builder) { builders_[std::move(path)] = std::move(builder); }

bool Templates::Has(std::string_view path) const { return builders_.find(std::string(path)) != builders_.end(); }

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
    return Instantiate(path, Vec3{}, Quat::Identity(), parent);
}

GameObject* Templates::Instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent) {
    auto it = builders_.find(std::string(path));
    if (it == builders_.end()) {
        Log::Error("No object template at path '" + std::string(path) + "'");
        return nullptr;
    }
    world_.BeginBuild();
    GameObject* o = it->second(world_, parent);
    if (o) {
        o->templatePath_ = it->first;
        // Replaces whatever pose the builder gave the root, before the build closes; the shorter
        // overload passes Vec3{} and the identity rotation.
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
    } else {
        Log::Error("Object template '" + std::string(path) + "' built nothing");
    }
    world_.EndBuild();
    return o;
}

// --- ObjectPool ---------------------------------------------------------------------------

ObjectPool::Bucket& ObjectPool::BucketFor(std::string_view path) {
    // An unknown path gets an empty bucket. unordered_map keeps references to its elements valid
    // when it rehashes, so a caller's Bucket& survives a builder that spawns from other buckets.
    auto it = buckets_.find(std::string(path));
    if (it != buckets_.end()) return it->second;
    return buckets_[std::string(path)];
}

bool ObjectPool::Grow(Bucket& b, std::string_view path, int count) {
    for (int i = 0; i < count; ++i) {
        world_.BeginBuild();
        GameObject* o = world_.templates().Instantiate(path);
        if (o) o->SetActive(false);
        world_.EndBuild();
        if (!o) return false;
        ++instancesMade_;
        if (!b.built) NoteBuilt(b, o);
        o->pooled_ = true;
        o->poolMade_ = true;
        b.all.push_back(o);
        b.free.push_back(o);
    }
    // Room for every instance to be free at once: returning them later never grows the list
    // (nor the list of those handed back in one frame).
    b.free.reserve(b.all.size());
    if (returning_.capacity() < static_cast<std::size_t>(instancesMade_))
        returning_.reserve(static_cast<std::size_t>(instancesMade_));
    return true;
}

GameObject* ObjectPool::Spawn(std::string_view path, Vec3 position, Quat rotation, Transform* parent, bool show) {
    Bucket& b = BucketFor(path);
    GameObject* o = nullptr;
    while (!o) {
        while (!b.free.empty() && !o) {
            o = b.free.back().Get();
            b.free.pop_back();
        }
        if (o) break;
        // Dry: forget the instances destroyed with their owners, then grow by a quarter of what
        // the template has (at least kMinGrowth), so a level outgrowing its budget builds in a
        // few steps rather than on every spawn.
        std::erase_if(b.all, [](const Handle<GameObject>& h) { return !h; });
        const int chunk = std::max(kMinGrowth, static_cast<int>(b.all.size()) / 4);
        if (!Grow(b, path, chunk) && b.free.empty()) return nullptr;
    }
    ResetToBuilt(b, o);
    o->pooled_ = false;
    o->transform().SetParent(parent, false);
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    SetShown(o, show);
    return o;
}

void ObjectPool::NoteBuilt(Bucket& b, GameObject* object) {
    b.built = true;
    b.builtScale = object->transform().localScale();
    b.builtEnabled.clear();
    subtree_.clear();
    subtree_.push_back(&object->transform());
    for (std::size_t i = 0; i < subtree_.size(); ++i) {
        const Transform* t = subtree_[i];
        for (const auto& c : t->gameObject()->components()) b.builtEnabled.push_back(c->enabled() ? 1 : 0);
        for (Transform* child : t->children()) subtree_.push_back(child);
    }
}

void ObjectPool::ResetToBuilt(const Bucket& b, GameObject* object) {
    if (!b.built) return;
    Transform& root = object->transform();
    root.UnbindPlacement();
    root.SetLocalScale(b.builtScale);
    // Hidden still: switching a component back on brings nothing up until the object shows, as
    // with a new instance, whose collider then joins the physics and is switched off after.
    subtree_.clear();
    subtree_.push_back(&root);
    std::size_t k = 0;
    for (std::size_t i = 0; i < subtree_.size(); ++i) {
        const Transform* t = subtree_[i];
        for (const auto& c : t->gameObject()->components()) {
            // Components added to this instance after it was built keep their own switch.
            if (k < b.builtEnabled.size()) c->SetEnabled(b.builtEnabled[k] != 0);
            ++k;
        }
        for (Transform* child : t->children()) subtree_.push_back(child);
    }
}

void ObjectPool::SetShown(GameObject* object, bool show) {
    object->SetActive(show);
    // Inside an open build (a worm template taking its body segments from the pool) components
    // do not react to being shown or hidden until the outermost build closes, and only the ones
    // the build made are brought up then. A pooled instance was built and woken earlier, so its
    // components join that wait too; otherwise a reused segment would stay shown with its
    // collider never handed to the physics (or hidden with it still there).
    if (world_.buildDepth_ == 0) return;
    subtree_.clear();
    subtree_.push_back(&object->transform());
    // The list grows while it is walked, parents before children, so the loop goes by index:
    // push_back may move the storage and would break iterators.
    for (std::size_t i = 0; i < subtree_.size(); ++i) {
        const Transform* t = subtree_[i];
        for (const auto& c : t->gameObject()->components()) world_.pendingAwake_.push_back(c.get());
        for (Transform* child : t->children()) subtree_.push_back(child);
    }
}

void ObjectPool::Despawn(GameObject* object) {
    // pooled_ turns true below at once, so a second Despawn in the same frame stops here and the
    // object does not enter the free list twice.
    if (!object || object->IsDestroyed() || object->pooled_) return;
    auto it = buckets_.find(object->templatePath());
    if (it == buckets_.end()) {
        // Not made by the pool: nothing to return it to.
        world_.Destroy(object);
        return;
    }
    object->pooled_ = true;
    SetShown(object, false);
    returning_.push_back(object);
}

void ObjectPool::DespawnAll(std::string_view path) {
    auto it = buckets_.find(std::string(path));
    if (it == buckets_.end()) return;
    auto& all = it->second.all;
    all.erase(std::remove_if(all.begin(), all.end(), [](const Handle<GameObject>& h) { return !h; }), all.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (GameObject* o = all[i].Get()) Despawn(o);
}

bool ObjectPool::Reclaim(GameObject* root) {
    if (!root || root->IsDestroyed()) return false;
    // The pool's objects of the subtree, outermost only (what they hold goes with them).
    reclaim_.clear();
    std::vector<Transform*>& walk = subtree_;
    walk.clear();
    walk.push_back(&root->transform());
    for (std::size_t i = 0; i < walk.size(); ++i) {
        GameObject* o = walk[i]->gameObject();
        if (o->poolMade_ && !o->IsDestroyed()) {
            reclaim_.push_back(o);
            continue;
        }
        for (Transform* c : walk[i]->children()) walk.push_back(c);
    }
    for (GameObject* o : reclaim_) {
        // Hidden first, then moved: a segment of a hidden body would otherwise show for the move
        // (its collider joining the physics and leaving it again) on its way to the top level.
        Despawn(o);
        if (o != root) o->transform().SetParent(nullptr, false);
        world_.SetSceneOfSubtree(o, SceneManager::kDontDestroyOnLoad);
    }
    return !reclaim_.empty() && reclaim_.front() == root;
}

void ObjectPool::Prewarm(std::string_view path, int count) { Grow(BucketFor(path), path, count); }

// Counts live, free and still returning instances alike: with 22 in all, a total of 30 adds 8 and
// a total of 20 adds none.
void ObjectPool::Reserve(std::string_view path, int total) {
    Bucket& b = BucketFor(path);
    std::erase_if(b.all, [](const Handle<GameObject>& h) { return !h; });
    const int have = static_cast<int>(b.all.size());
    if (total > have) Grow(b, path, total - have);
}

int ObjectPool::CountHeld(std::string_view path) const {
    auto it = buckets_.find(std::string(path));
    if (it == buckets_.end()) return 0;
    int n = 0;
    for (const auto& h : it->second.all)
        if (h) ++n;
    return n;
}

int ObjectPool::CountLive(std::string_view path) const {
    auto it = buckets_.find(std::string(path));
    if (it == buckets_.end()) return 0;
    int n = 0;
    for (const auto& h : it->second.all)
        if (GameObject* o = h.Get(); o && !o->pooled_) ++n;
    return n;
}

// An instance despawned this frame is in neither count, live or free, until ApplyReturns.
int ObjectPool::CountFree(std::string_view path) const {
    auto it = buckets_.find(std::string(path));
    if (it == buckets_.end()) return 0;
    int n = 0;
    for (const auto& h : it->second.free)
        if (h) ++n;
    return n;
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
    return object && !object->IsDestroyed() && !object->pooled_;
}

void ObjectPool::PutFreeInCreationOrder() {
    returning_.clear();
    for (auto& [path, b] : buckets_) {
        std::erase_if(b.all, [](const Handle<GameObject>& h) { return !h; });
        b.free.clear();
        // Spawn takes from the back: the newest made first, as after a Grow.
        for (const Handle<GameObject>& h : b.all) {
            GameObject* o = h.Get();
            if (!o->pooled_) continue;
            b.free.push_back(h);
            world_.ForgetListOrder(o);
        }
    }
}

void ObjectPool::ApplyReturns() {
    for (const auto& h : returning_) {
        GameObject* o = h.Get();
        if (!o || !o->pooled_) continue;
        auto it = buckets_.find(o->templatePath());
        if (it != buckets_.end()) it->second.free.push_back(o);
    }
    returning_.clear();
}

}  // namespace engine
