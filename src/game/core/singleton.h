#pragma once
// Singleton<T>: the base of services that exist once and need not be placed in a scene (the
// sound manager, the message dialog, the waiting overlay, ...).
//
//   class SoundManager : public game::Singleton<SoundManager> {
//   public:
//       static constexpr game::SingletonAttribute singletonAttribute{"SoundManager", true};
//   };
//   SoundManager::Instance()->PlayClick();
//
// The first read of Instance() adopts the first live object of type T found in the world
// (destroying every other one at once) or, when there is none, builds the object template named
// by the type's `singletonAttribute` and names the new object after the type. With
// IsDontDestroy the instance's root object survives scene loads and unloads. A type without the
// attribute (or whose template is missing) stays un-instantiated and Instance() returns null.

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/world.h"

namespace game {

// Where a service's object template lives and whether it outlives scene changes.
struct SingletonAttribute {
    std::string_view Name;
    bool IsDontDestroy = false;
};

namespace detail {
// The unqualified class name of T ("SoundManager" for game::SoundManager).
template <class T>
std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : typeid(T).name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
}  // namespace detail

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        // A destroyed instance reads as empty through its handle and is looked up again.
        if (instantiated_ && instance_) return instance_.Get();
        instantiated_ = false;
        instance_.Reset();
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;

        std::vector<GameObject*> roots;
        world->Roots(roots);
        std::vector<T*> found;
        for (GameObject* root : roots) root->GetComponentsInChildren<T>(found);
        if (!found.empty()) {
            T* first = found.front();
            for (std::size_t i = 1; i < found.size(); ++i) {
                if (found[i]->gameObject() == first->gameObject()) continue;
                world->Destroy(found[i]->gameObject());
            }
            KeepAcrossScenes(*world, first);
            SetInstance(first);
            return first;
        }

        if constexpr (requires { T::singletonAttribute; }) {
            constexpr SingletonAttribute attribute = T::singletonAttribute;
            if (attribute.Name.empty() || !world->templates().Has(attribute.Name)) return nullptr;
            GameObject* object = world->templates().Instantiate(attribute.Name);
            T* created = object ? object->GetComponentInChildren<T>(true) : nullptr;
            if (!created) {
                engine::Log::Error("The template '" + std::string(attribute.Name) + "' has no " +
                                   detail::TypeName<T>());
                return nullptr;
            }
            object->name = detail::TypeName<T>();
            KeepAcrossScenes(*world, created);
            SetInstance(created);
            return created;
        }
        return nullptr;
    }

    static void SetInstance(T* value) {
        instance_ = value;
        instantiated_ = value != nullptr;
    }
    static bool Instantiated() { return instantiated_ && instance_; }

    void Awake() override {
        isDestroy = false;
        std::vector<GameObject*> roots;
        world().Roots(roots);
        std::vector<T*> found;
        for (GameObject* root : roots) root->GetComponentsInChildren<T>(found);
        if (found.size() > 1) {
            isDestroy = true;
            world().Destroy(gameObject());
        }
        OnAwake();
    }

    void OnDestroy() override {
        // Only the instance itself gives the slot up: a duplicate that destroyed itself in Awake
        // must not make the real instance look unset.
        if (instance_.Get() == static_cast<T*>(this) || !instance_) instantiated_ = false;
    }

    virtual void OnAwake() {}
    virtual void Init() {}

    // True when this object found itself a duplicate and destroyed itself.
    bool IsDestroy() const { return isDestroy; }

protected:
    bool isDestroy = false;

private:
    using GameObject = engine::GameObject;

    static void KeepAcrossScenes(engine::World& world, T* service) {
        if constexpr (requires { T::singletonAttribute; }) {
            if (T::singletonAttribute.IsDontDestroy) {
                engine::Transform* root = service->transform().root();
                world.DontDestroyOnLoad(root->gameObject());
            }
        }
    }

    static inline engine::Handle<T> instance_;
    static inline bool instantiated_ = false;
};

}  // namespace game
