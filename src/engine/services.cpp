#include "engine/services.h"

#include "engine/world.h"

namespace engine {

std::size_t detail::NextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

bool Services::Claim(std::size_t slot, Object* service) {
    if (!service || service->IsDestroyed()) return false;
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    if (Object* holder = Object::Find(slots_[slot]); holder && holder != service) return false;
    slots_[slot] = service->Id();
    return true;
}

void Services::Release(std::size_t slot, const Object* service) {
    if (!service || slot >= slots_.size()) return;
    // Compared by id: a destroyed holder no longer resolves, but its id still names the slot's entry.
    if (slots_[slot] == service->Id()) slots_[slot] = {};
}

Services* Services::Current() {
    World* world = World::CurrentOrNull();
    return world ? &world->services() : nullptr;
}

}  // namespace engine
