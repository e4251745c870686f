/*
 * Gives each Object a registry slot on construction and takes it back on release, so an id
 * resolves only while its generation matches the slot's. Construction, release and Find share one
 * registry without locking, so they must not run concurrently.
 */
#include "engine/object.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<std::uint32_t> freeSlots;
};

Registry& TheRegistry() {
    // Built on first use, so an Object constructed during static initialization still finds it
    // ready.
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() {
    Registry& r = TheRegistry();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
}

Object::~Object() { ReleaseIdentity(); }

void Object::ReleaseIdentity() {
    // An object released early gets here again from its destructor; by then the slot may belong to
    // another object and must not be freed twice.
    if (destroyed_) return;
    destroyed_ = true;
    Registry& r = TheRegistry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    // On wrap-around the count skips 0, which Find treats as no object.
    if (++slot.generation == 0) slot.generation = 1;
    r.freeSlots.push_back(id_.index);
}

Object* Object::Find(ObjectId id) {
    if (id.generation == 0) return nullptr;
    Registry& r = TheRegistry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
