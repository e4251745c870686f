#pragma once
// Services: the world's directory of the objects that exist once in it (a game manager, a sound
// player, a level's spawners, ...), each filed under a type.
//
//   void SoundPlayer::Awake() {
//       if (!world().services().Register(this)) world().Destroy(gameObject());  // a second one goes
//   }
//   void SoundPlayer::OnDestroy() { world().services().Unregister(this); }
//   SoundPlayer* sound = engine::CurrentService<SoundPlayer>();
//
// A lookup is an index into a small array: every type gets its slot number once per run. A slot
// keeps a generational id, so an entry reads as empty from the moment its object is destroyed,
// before any Unregister, and a new object may take the slot at once. The directory knows nothing
// of what the objects are; each world has its own, so two worlds never see each other's services.

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/object.h"

namespace engine {

namespace detail {
std::size_t NextServiceSlot();

template <class T>
std::size_t ServiceSlot() {
    static const std::size_t slot = NextServiceSlot();
    return slot;
}
}  // namespace detail

class Services {
public:
    // Files `service` under T. False, changing nothing, when another live object holds T's slot;
    // filing the object that already holds it again is fine.
    template <class T>
    bool Register(T* service) {
        static_assert(std::is_base_of_v<Object, T>, "services are scene objects or components");
        return Claim(detail::ServiceSlot<T>(), service);
    }
    // Empties T's slot if it holds `service` (an object that lost the slot to another changes
    // nothing).
    template <class T>
    void Unregister(const T* service) {
        static_assert(std::is_base_of_v<Object, T>, "services are scene objects or components");
        Release(detail::ServiceSlot<T>(), service);
    }
    // The live object filed under T, or null.
    template <class T>
    T* Get() const {
        return static_cast<T*>(At(detail::ServiceSlot<T>()));
    }

    // The services of the current world; null while there is no world.
    static Services* Current();

private:
    bool Claim(std::size_t slot, Object* service);
    void Release(std::size_t slot, const Object* service);
    Object* At(std::size_t slot) const { return slot < slots_.size() ? Object::Find(slots_[slot]) : nullptr; }

    std::vector<ObjectId> slots_;
};

// The service filed under T in the current world, or null.
template <class T>
T* CurrentService() {
    Services* services = Services::Current();
    return services ? services->Get<T>() : nullptr;
}

}  // namespace engine
