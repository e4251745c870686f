/*
 * Implements the object tree: pooled memory for small objects, transforms that work out world
 * placement on demand, and the activation rules behind component callbacks. A change marks a
 * transform and its descendants dirty, and the next world-space read refreshes the parents first
 * and then itself. Local values can instead live in a shared PlacementBlock, whose version number
 * tells a bound transform to recompute. Activation runs down the tree from SetActive or SetParent
 * through PropagateActive, and each component's Refresh compares its wanted state with its current
 * one to choose the callbacks.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// --- Slabs of objects and components ----------------------------------------------------------

namespace {

constexpr std::size_t kSlotStep = 64;          // slot sizes and the alignment of every slot
constexpr std::size_t kLargestSlot = 2048;     // larger objects come from the general heap
constexpr std::size_t kSlabBytes = 64 * 1024;  // one slab: a run of slots of one size
constexpr std::size_t kSizeClasses = kLargestSlot / kSlotStep;

// Freed slots stay out of bounds for the address sanitizer until they are handed out again, so
// a use after destruction is still reported.
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif

class Slabs {
public:
    void* Allocate(std::size_t size) {
        // Sizes round up to the next multiple of 64: 64 bytes gives index 0 and a 64-byte slot, 65
        // gives index 1 and a 128-byte slot. Zero counts as one byte. Callers must keep size
        // within kLargestSlot, or the index runs past runs_.
        const std::size_t index = (std::max<std::size_t>(size, 1) - 1) / kSlotStep;
        const std::size_t slot = (index + 1) * kSlotStep;
        std::lock_guard<std::mutex> lock(mutex_);
        Run& run = runs_[index];
        void* p;
        if (run.free) {
            p = run.free;
            // The link to the next free slot is stored in the slot itself, so those bytes must be
            // readable before the list head can move on.
            Unpoison(p, sizeof(FreeSlot));
            run.free = run.free->next;
        } else {
            if (run.next == run.end) NewSlab(run, slot);
            p = run.next;
            run.next += slot;
        }
        // Only the requested bytes are opened. The rest of the slot stays poisoned, so the address
        // sanitizer can report a write past the object.
        Unpoison(p, size);
        return p;
    }

    // The size must fall in the same class as the one given to Allocate, because it alone decides
    // which free list receives the slot.
    void Free(void* p, std::size_t size) {
        const std::size_t index = (std::max<std::size_t>(size, 1) - 1) / kSlotStep;
        const std::size_t slot = (index + 1) * kSlotStep;
        std::lock_guard<std::mutex> lock(mutex_);
        Run& run = runs_[index];
        Unpoison(p, sizeof(FreeSlot));
        auto* f = static_cast<FreeSlot*>(p);
        f->next = run.free;
        run.free = f;
        Poison(static_cast<char*>(p) + sizeof(FreeSlot), slot - sizeof(FreeSlot));
        // The link is poisoned last, after it has been written; Allocate opens it again before
        // reading it.
        Poison(p, sizeof(FreeSlot));
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    // The slots of one size: the free list, then the untouched rest of the newest slab.
    struct Run {
        FreeSlot* free = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };

    void NewSlab(Run& run, std::size_t slot) {
        // A 192-byte slot fits 341 times, so that slab is 65472 bytes rather than the full 65536.
        // Using an exact multiple lets run.next land on run.end, which the equality test in
        // Allocate depends on.
        const std::size_t count = std::max<std::size_t>(1, kSlabBytes / slot);
        const std::size_t bytes = count * slot;
        // An aligned base and slot sizes in multiples of kSlotStep together give every slot that
        // alignment.
        char* slab = static_cast<char*>(::operator new (bytes, std::align_val_t{kSlotStep}));
        slabs_.push_back(slab);
        Poison(slab, bytes);
        run.next = slab;
        run.end = slab + bytes;
    }

    std::mutex mutex_;
    Run runs_[kSizeClasses];
    std::vector<char*> slabs_;  // kept for the life of the process; freed slots are reused
};

Slabs& TheSlabs() {
    // Never destroyed: objects of a world that outlives static destruction still free safely.
    static Slabs* slabs = new Slabs;
    return *slabs;
}

}  // namespace

void* SlabAllocated::operator new(std::size_t size) {
    if (size > kLargestSlot) return ::operator new(size);
    return TheSlabs().Allocate(size);
}

void* SlabAllocated::operator new(std::size_t size, std::align_val_t align) {
    // Slots promise no more than kSlotStep alignment, so stricter requests go to the general heap.
    // The matching delete repeats this exact test; if the two differed, memory would be returned
    // to the wrong allocator.
    if (size > kLargestSlot || static_cast<std::size_t>(align) > kSlotStep) return ::operator new(size, align);
    return TheSlabs().Allocate(size);
}

void SlabAllocated::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kLargestSlot) {
        ::operator delete(p);
        return;
    }
    TheSlabs().Free(p, size);
}

void SlabAllocated::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (!p) return;
    if (size > kLargestSlot || static_cast<std::size_t>(align) > kSlotStep) {
        ::operator delete(p, align);
        return;
    }
    TheSlabs().Free(p, size);
}

// --- Placement blocks ------------------------------------------------------------------------

void PlacementBlockRelease::operator()(PlacementBlock* block) const {
    if (!block) return;
    // This gives up the owner's reference only. Bound transforms hold their own, so the block
    // lasts until the last of them lets go.
    block->owned_ = false;
    block->Release();
}

PlacementBlockPtr PlacementBlock::Create(std::size_t capacity) {
    return PlacementBlockPtr(new PlacementBlock(capacity));
}

// The stride is capacity + 3 rounded up to a multiple of 4: capacity 5 gives 8, and capacity 8
// gives 12. Each column therefore starts on a 16-byte boundary and has at least three spare
// floats, so a four-float read from the last slot stays within its column.
PlacementBlock::PlacementBlock(std::size_t capacity) : size_(capacity), stride_((capacity + 3 + 3) / 4 * 4) {
    const std::size_t count = stride_ * kColumnCount;
    columns_.reset(static_cast<float*>(::operator new (count * sizeof(float), std::align_val_t{16})));
    std::fill(columns_.get(), columns_.get() + count, 0.0f);
    // With the zero fill above, this and the scales make every slot an identity placement, the
    // spare ones included.
    std::fill(column(kRotationW), column(kRotationW) + stride_, 1.0f);
    for (Column c : {kScaleX, kScaleY, kScaleZ}) std::fill(column(c), column(c) + stride_, 1.0f);
}

void PlacementBlock::FreeColumns::operator()(float* p) const { ::operator delete (p, std::align_val_t{16}); }

void PlacementBlock::Release() {
    // The block may be gone after this call, so callers must not touch it again.
    if (--references_ == 0) delete this;
}

// --- Transform ----------------------------------------------------------------------------

Transform::~Transform() {
    if (block_) block_->Release();
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are always dirty too, so the walk can stop early.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

// Brings the cached world values up to date. A transform under a bound ancestor recomputes on
// every call, because it compares versions only with a block of its own and would not notice a
// write to the ancestor's.
void Transform::Refresh() const {
    // Up to date unless marked, under a bound ancestor, or bound to a block written since.
    if (!dirty_ && !followsBlock_ && (!block_ || block_->version_ == seenVersion_)) return;
    const Vec3 localPosition = this->localPosition();
    const Quat localRotation = this->localRotation();
    const Vec3 localScale = this->localScale();
    if (parent_) {
        // The parent's cached values are read directly below, so they must be refreshed first.
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 becomes 10 + 2 * 1 = 12.
        parent_->Refresh();
        worldRotation_ = parent_->worldRotation_ * localRotation;
        worldScale_ = Vec3::Scale(parent_->worldScale_, localScale);
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vec3::Scale(parent_->worldScale_, localPosition);
    } else {
        worldRotation_ = localRotation;
        worldScale_ = localScale;
        worldPosition_ = localPosition;
    }
    dirty_ = false;
    if (block_) seenVersion_ = block_->version_;
}

void Transform::BindPlacement(PlacementBlock& block, std::size_t index) {
    WR_ASSERT(index < block.size(), "a placement slot past the end of its block");
    if (block_ == &block && slot_ == index) return;
    // The current values are read before block_ and slot_ change, since the local getters must
    // still see the old storage. They are then written to the new slot, so binding does not move
    // the transform.
    const Placement current{localPosition(), localRotation(), localScale()};
    const bool wasBound = block_ != nullptr;
    // Retaining before releasing matters when only the slot changes within one block: the count
    // cannot touch zero in between.
    block.Retain();
    if (block_) block_->Release();
    block_ = &block;
    slot_ = static_cast<std::uint32_t>(index);
    block.Set(index, current);
    MarkDirty();
    // If the transform was already bound, its children already follow a block and their flags stay
    // correct.
    if (!wasBound)
        for (Transform* c : children_) c->UpdateFollowsBlock();
}

void Transform::UnbindPlacement() {
    if (!block_) return;
    // The values must be copied out before Release, which may delete the block.
    const Placement current = block_->Get(slot_);
    localPosition_ = current.position;
    localRotation_ = current.rotation;
    localScale_ = current.scale;
    block_->Release();
    block_ = nullptr;
    slot_ = 0;
    MarkDirty();
    for (Transform* c : children_) c->UpdateFollowsBlock();
}

// Recomputes the flag from the parent alone, so parents must be updated before their children. An
// unchanged flag ends the walk, as nothing below can differ.
void Transform::UpdateFollowsBlock() {
    const bool follows = parent_ && (parent_->block_ || parent_->followsBlock_);
    if (follows == followsBlock_) return;
    followsBlock_ = follows;
    // A bound transform's children follow it whatever its ancestors do.
    if (!block_)
        for (Transform* c : children_) c->UpdateFollowsBlock();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

namespace {
// An axis scaled to almost nothing has no usable inverse. Returning 0 maps it to local 0 instead
// of producing infinities.
float SafeInverse(float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; }
Vec3 InverseScale(Vec3 s) { return {SafeInverse(s.x), SafeInverse(s.y), SafeInverse(s.z)}; }
}  // namespace

void Transform::SetPosition(Vec3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    // Undoes the parent's placement in reverse order: offset, then rotation, then scale. For an
    // unrotated parent at x = 10 with scale 2, world x 12 becomes (12 - 10) / 2 = 1.
    parent_->Refresh();
    SetLocalPosition(Vec3::Scale(InverseScale(parent_->worldScale_),
                                 parent_->worldRotation_.Inverse() * (p - parent_->worldPosition_)));
}

void Transform::SetRotation(Quat q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(parent_->rotation().Inverse() * q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Vec3::Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Refresh();
    return Vec3::Scale(InverseScale(worldScale_), worldRotation_.Inverse() * (world - worldPosition_));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (gameObject_->IsDestroyed()) return;
    for (Transform* p = newParent; p; p = p->parent_)
        WR_ASSERT(p != this, "a transform cannot become its own descendant");
    // World values are taken while the old parent is still linked; after the relinking below they
    // could no longer be derived.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false;  // MarkDirty below must reach the children
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        // Scale is divided axis by axis: a world scale of 6 under a parent of scale 2 becomes a
        // local 3. Without worldPositionStays the local values are kept and the object moves with
        // its new parent.
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::One();
        SetLocalScale(Vec3::Scale(scale, InverseScale(parentScale)));
    }
    MarkDirty();
    UpdateFollowsBlock();
    // A transform that becomes a root keeps its own scene. The scene is settled before activity,
    // because PropagateActive can run callbacks, and those should find the tree, placement and
    // scene already updated.
    gameObject_->world().SetSceneOfSubtree(gameObject_, parent_ ? parent_->gameObject_->scene_ : gameObject_->scene_);
    gameObject_->PropagateActive(parent_ ? parent_->gameObject_->activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The range is clamped after the removal, so it counts only the other siblings. Among four
    // children, SetAsLastSibling passes 4, three remain, and the index becomes 3, which is the
    // end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Follows names separated by slashes through direct children, taking the first match that is not
// destroyed at each level. "Panel/Title" looks for Panel here and then Title under it. An empty
// path returns this transform, and a missing part returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject_->name == part && !c->gameObject_->IsDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// --- Component ----------------------------------------------------------------------------

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
std::string_view Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Refresh();
}

// Brings the component in line with its enabled flag and its object's activity. Calling it again
// without a change runs no callback, so callers may invoke it after anything that might matter.
void Component::Refresh() {
    if (IsDestroyed()) return;
    World& w = world();
    if (w.buildDepth_ > 0) return;  // the outermost EndBuild brings every component up
    GameObject* go = gameObject_;
    if (go->activeInHierarchy_ && !awoken_) {
        // Awake runs once, when the object is first active, even if the component is disabled. The
        // flag is set first so that a nested Refresh from inside Awake does not run it again.
        awoken_ = true;
        Awake();
        if (IsDestroyed()) return;
    }
    // This is worked out after Awake, which may itself have changed the enabled flag or the
    // object's activity.
    bool want = awoken_ && enabled_ && go->activeInHierarchy_;
    if (want && !live_) {
        // live_ changes before the callback, so a Refresh triggered from within OnEnable compares
        // against the new state.
        live_ = true;
        UpdateDispatch();
        // startQueued_ prevents a second entry when the component is switched off and on while
        // still queued.
        if ((!started_ || relist_) && !startQueued_) {
            startQueued_ = true;
            w.QueueStart(this);
        }
        OnEnable();
    } else if (!want && live_) {
        live_ = false;
        UpdateDispatch();
        OnDisable();
    }
    // Coroutines end when the object becomes inactive; disabling just the component leaves them
    // running.
    if (!go->activeInHierarchy_) w.scheduler().StopAll(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The enabled flag is not consulted, so a disabled component on an active object can still
    // start a coroutine.
    if (IsDestroyed() || !gameObject_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + gameObject_->name + "' is inactive");
        return {};
    }
    return world().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { world().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { world().scheduler().StopAll(this); }

// --- GameObject ---------------------------------------------------------------------------

GameObject::GameObject(World* world, std::string objectName)
    : name(std::move(objectName)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c, unsigned callbacks) {
    WR_ASSERT(!IsDestroyed(), "AddComponent on a destroyed object");
    Component* raw = c.get();
    // The back pointer must be set before Refresh, which reads the object and its world and may
    // call Awake at once. During a build the component waits in pendingAwake_ instead.
    raw->gameObject_ = this;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(c));
    if (world_->buildDepth_ > 0)
        world_->pendingAwake_.push_back(raw);
    else
        raw->Refresh();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || IsDestroyed()) return;
    activeSelf_ = value;
    Transform* parent = transform_.parent();
    // Under an inactive parent, SetActive(true) only records the wish; it takes effect when the
    // parent becomes active.
    PropagateActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && !IsDestroyed();
    // An unchanged result ends the walk, so a child switched off by its own flag shields its whole
    // subtree from changes above.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Callbacks may add components or children: walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
    // Own components go before children. The activity is read afresh for each child, because a
    // callback may have switched this object again during the walk.
    for (std::size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->gameObject_->PropagateActive(activeInHierarchy_);
}

}  // namespace engine
