#pragma once
// Scene objects: GameObject, its Transform, and the Component base with its lifecycle.
//
// Lifecycle of a component, in order:
//   Awake       once, when its object is first active in the hierarchy (right after AddComponent,
//               or after a template has been fully built)
//   OnEnable    each time it becomes enabled and its object active in the hierarchy
//   Start       once, before its first FixedUpdate/Update, in the frame's start phase
//   FixedUpdate every fixed step (0.02 s of game time), before the physics step
//   OnTriggerEnter2D / OnTriggerExit2D  from the physics step
//   Update      every frame
//   LateUpdate  every frame, after the routines and tweens
//   OnDisable   each time it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy   once, when the destruction is applied at the end of the frame
//   OnApplicationPause(bool)  when the window loses or regains focus
// Only components that override Update, FixedUpdate, LateUpdate or OnApplicationPause are
// visited for them: declare those overrides public so AddComponent can see them.
//
// SetActive takes effect at once (OnEnable/OnDisable run inside the call; deactivation ends the
// object's timed routines). Destroy empties every handle at once and stops all callbacks; the
// OnDisable/OnDestroy calls and the freeing happen at the end of the frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class World;
class Collider2D;

// Game objects and components are allocated from shared slabs of fixed-size slots (one run of
// slots per size, in steps of 64 bytes, 64-byte aligned) instead of one by one from the general
// heap: objects made one after another, such as a template's children or the segments a worm
// grows, sit next to each other in memory, so walking them every frame (placing a worm's body,
// drawing, collisions) streams through memory instead of jumping about it. A freed slot is
// reused by the next object of its size. Sizes above 2 KiB and alignments above 64 bytes go to
// the general heap.
class SlabAllocated {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;
    static void operator delete(void*, void*) noexcept {}
};

// A transform's position, rotation and scale in its parent's space.
struct Placement {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

class PlacementBlock;
struct PlacementBlockRelease {
    void operator()(PlacementBlock* block) const;
};
// The owner's hold on a PlacementBlock; letting go of it releases the owner's share.
using PlacementBlockPtr = std::unique_ptr<PlacementBlock, PlacementBlockRelease>;

// The local placements of many objects kept side by side, one column of floats per coordinate,
// instead of one placement inside each object: an owner that re-places hundreds of objects
// every frame (a worm's body segments) writes a few dense arrays with vector stores instead of
// visiting every object's memory. A transform bound to a slot (Transform::BindPlacement) keeps
// its local placement there: its getters and setters read and write the slot, so the transform
// and the owner always agree. The owner writes the columns directly and then calls Touch() once;
// every bound transform works its world placement out again on its next read, so a collider, a
// sprite or a test reading it sees the new place. Main thread only, like the rest of the scene.
//
// The block stays alive while its owner holds it or any transform is bound to it, whichever
// goes last, so neither has to outlive the other.
class PlacementBlock {
public:
    enum Column {
        kPositionX,
        kPositionY,
        kPositionZ,
        kRotationX,
        kRotationY,
        kRotationZ,
        kRotationW,
        kScaleX,
        kScaleY,
        kScaleZ,
        kColumnCount
    };

    // A block of `capacity` slots at the origin, unturned and unscaled, held by the returned owner.
    static PlacementBlockPtr Create(std::size_t capacity);
    PlacementBlock(const PlacementBlock&) = delete;
    PlacementBlock& operator=(const PlacementBlock&) = delete;

    std::size_t size() const { return size_; }
    // One float per slot. Every column is 16-byte aligned with room for three floats past the
    // last slot, so a run of four can be loaded and stored whole.
    float* column(Column c) { return columns_.get() + static_cast<std::size_t>(c) * stride_; }
    const float* column(Column c) const { return columns_.get() + static_cast<std::size_t>(c) * stride_; }

    Placement Get(std::size_t i) const { return {Position(i), Rotation(i), Scale(i)}; }
    void Set(std::size_t i, const Placement& p) {
        SetPosition(i, p.position);
        SetRotation(i, p.rotation);
        SetScale(i, p.scale);
    }
    Vec3 Position(std::size_t i) const { return {At(kPositionX, i), At(kPositionY, i), At(kPositionZ, i)}; }
    Quat Rotation(std::size_t i) const {
        return {At(kRotationX, i), At(kRotationY, i), At(kRotationZ, i), At(kRotationW, i)};
    }
    Vec3 Scale(std::size_t i) const { return {At(kScaleX, i), At(kScaleY, i), At(kScaleZ, i)}; }
    void SetPosition(std::size_t i, Vec3 v) {
        Put(kPositionX, i, v.x);
        Put(kPositionY, i, v.y);
        Put(kPositionZ, i, v.z);
    }
    void SetRotation(std::size_t i, Quat q) {
        Put(kRotationX, i, q.x);
        Put(kRotationY, i, q.y);
        Put(kRotationZ, i, q.z);
        Put(kRotationW, i, q.w);
    }
    void SetScale(std::size_t i, Vec3 v) {
        Put(kScaleX, i, v.x);
        Put(kScaleY, i, v.y);
        Put(kScaleZ, i, v.z);
    }

    // Call after writing columns directly: the bound transforms' world placements are refreshed
    // on their next read. Writes through a Transform need no Touch.
    void Touch() { ++version_; }
    // Transforms bound to this block.
    int boundCount() const { return references_ - (owned_ ? 1 : 0); }

private:
    friend class Transform;
    friend struct PlacementBlockRelease;
    struct FreeColumns {
        void operator()(float* p) const;
    };
    explicit PlacementBlock(std::size_t capacity);
    ~PlacementBlock() = default;
    float At(Column c, std::size_t i) const { return column(c)[i]; }
    void Put(Column c, std::size_t i, float v) { column(c)[i] = v; }
    void Retain() { ++references_; }
    void Release();

    std::size_t size_;
    std::size_t stride_;
    std::unique_ptr<float[], FreeColumns> columns_;
    std::uint32_t version_ = 1;
    int references_ = 1;  // the owner's, then one per bound transform
    bool owned_ = true;
};

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    // World space.
    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 lossyScale() const;
    float ZAngle() const { return rotation().ZAngle(); }
    void SetZAngle(float degrees) { SetRotation(Quat::FromZAngle(degrees)); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    // Turns the object so that its up axis points along `direction` (about z for arena directions).
    void SetUp(Vec3 direction) { SetRotation(Quat::FromToRotation(Vec3::Up(), direction)); }

    // Parent space.
    Vec3 localPosition() const { return block_ ? block_->Position(slot_) : localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (block_)
            block_->SetPosition(slot_, p);
        else
            localPosition_ = p;
        MarkDirty();
    }
    Quat localRotation() const { return block_ ? block_->Rotation(slot_) : localRotation_; }
    void SetLocalRotation(Quat q) {
        if (block_)
            block_->SetRotation(slot_, q);
        else
            localRotation_ = q;
        MarkDirty();
    }
    Vec3 localScale() const { return block_ ? block_->Scale(slot_) : localScale_; }
    void SetLocalScale(Vec3 s) {
        if (block_)
            block_->SetScale(slot_, s);
        else
            localScale_ = s;
        MarkDirty();
    }
    float LocalZAngle() const { return localRotation().ZAngle(); }
    void SetLocalZAngle(float degrees) { SetLocalRotation(Quat::FromZAngle(degrees)); }
    // Position, rotation and scale in parent space at once: the same as the three setters, with
    // one check of the dirty flag instead of three calls (for code that places many objects a
    // frame).
    void SetLocalPlacement(Vec3 p, Quat q, Vec3 s) {
        if (block_) {
            block_->Set(slot_, {p, q, s});
        } else {
            localPosition_ = p;
            localRotation_ = q;
            localScale_ = s;
        }
        if (!dirty_) MarkDirty();
    }

    // Keeps the local placement in slot `index` of `block` from now on (the current one is
    // copied there first); a transform bound elsewhere moves over. See PlacementBlock.
    void BindPlacement(PlacementBlock& block, std::size_t index);
    // Takes the local placement back from its slot into the transform itself.
    void UnbindPlacement();
    const PlacementBlock* placementBlock() const { return block_; }
    std::size_t placementSlot() const { return slot_; }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy. Children keep their order; the order is the draw order of UI siblings.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` children, so an object that gains many over its life (a growing worm's
    // body) does not grow its list while it plays.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Finds a descendant by a path of names like "Panel/Buttons/Play".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Refresh() const;
    // Whether an ancestor keeps its placement in a block (so this one cannot trust its cache),
    // brought up to date for this transform and its subtree.
    void UpdateFollowsBlock();

    GameObject* gameObject_;
    Vec3 localPosition_{};  // the local placement, unless bound to a block
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Next to the local placement, so setting it and marking it touch the same memory.
    mutable bool dirty_ = true;
    bool followsBlock_ = false;              // an ancestor is bound: the world placement is never cached
    mutable std::uint32_t seenVersion_ = 0;  // the block's version the world placement is from
    std::uint32_t slot_ = 0;
    PlacementBlock* block_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
};

class Component : public Object, public SlabAllocated {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }
    std::string_view name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle; see the top of this file for the order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Which of the visited callbacks a component type overrides.
    enum CallbackBits : unsigned {
        kUpdate = 1,
        kFixedUpdate = 2,
        kLateUpdate = 4,
        kApplicationPause = 8,
    };

    ~Component() override = default;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Scheduler;

    void Refresh();
    void UpdateDispatch() { dispatch_ = live_ && started_ && !IsDestroyed(); }

    GameObject* gameObject_ = nullptr;
    unsigned callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable delivered without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool relist_ = false;    // started before, listed again at its next start point (World::ForgetListOrder)
    bool dispatch_ = false;  // visited by Update/FixedUpdate/LateUpdate
    int routineCount_ = 0;
    int listIndex_[4] = {-1, -1, -1, -1};
};

template <class T>
constexpr unsigned CallbackBitsOf() {
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= Component::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= Component::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= Component::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        bits |= Component::kApplicationPause;
    return bits;
}

class GameObject : public Object, public SlabAllocated {
public:
    std::string name;

private:
    // Declared here so that the transform starts 64 bytes into the object's (64-byte aligned)
    // slot: its own local placement and the dirty flag, written together by every setter, then
    // share one cache line.
    World* world_;
    Transform transform_;

public:
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    int sceneHandle() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* c = owned.get();
        Attach(std::move(owned), CallbackBitsOf<T>());
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Template path this object was made from (empty when built by hand); the pool uses it.
    const std::string& templatePath() const { return templatePath_; }

    // The world owns every object: destroy through World::Destroy.
    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Templates;
    friend class ObjectPool;

    GameObject(World* world, std::string objectName);

    void Attach(std::unique_ptr<Component> c, unsigned callbacks);
    void PropagateActive(bool parentActive);

    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;
    std::string templatePath_;
    bool pooled_ = false;    // sits in its pool, inactive
    bool poolMade_ = false;  // made by the pool: handed back to it, never destroyed, when its scene goes
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
