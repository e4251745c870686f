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

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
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
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkDirty();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        MarkDirty();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkDirty();
    }
    float LocalZAngle() const { return localRotation_.ZAngle(); }
    void SetLocalZAngle(float degrees) { SetLocalRotation(Quat::FromZAngle(degrees)); }
    // Position, rotation and scale in parent space at once: the same as the three setters, with
    // one check of the dirty flag instead of three calls (for code that places many objects a
    // frame, such as a worm's body).
    void SetLocalPlacement(Vec3 p, Quat q, Vec3 s) {
        localPosition_ = p;
        localRotation_ = q;
        localScale_ = s;
        if (!dirty_) MarkDirty();
    }

    void Translate(Vec3 delta) { SetPosition(position() + delta); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy. Children keep their order; the order is the draw order of UI siblings.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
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

    GameObject* gameObject_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Next to the local placement, so setting it and marking it touch the same memory.
    mutable bool dirty_ = true;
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
    bool live_ = false;       // OnEnable delivered without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool dispatch_ = false;   // visited by Update/FixedUpdate/LateUpdate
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
    // slot: the local placement and the dirty flag, written for every segment of every worm each
    // frame, then share one cache line.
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
    bool pooled_ = false;  // sits in its pool, inactive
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
