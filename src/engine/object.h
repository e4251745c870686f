#pragma once
// Identity of scene objects and components, and the generational handles that refer to them.
//
// Every `Object` takes a slot in one registry. A `Handle<T>` remembers the slot and its
// generation; once the object is destroyed (from the moment `Destroy` is called) the slot's
// generation moves on and every old handle reads as empty, even if the slot is reused.

#include <cstdint>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True from the moment the object is destroyed until its memory goes away.
    bool IsDestroyed() const { return destroyed_; }

    // The live object in a slot, or null.
    static Object* Find(ObjectId id);

protected:
    Object();
    virtual ~Object();
    // Empties every handle to this object at once; the memory stays until the engine frees it.
    void ReleaseIdentity();

private:
    ObjectId id_;
    bool destroyed_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT: handles are made from pointers freely
    T* Get() const { return static_cast<T*>(Object::Find(id_)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace engine
