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
// An instance files itself in its world's services when it wakes; one that finds the slot taken
// destroys itself. Instance() is a lookup there and, when nothing is filed, builds the object
// template named by the type's `singletonAttribute` and names the new object after the type.
// With IsDontDestroy the instance's root object survives scene loads and unloads (from the first
// read of Instance() on). A type without the attribute (or whose template is missing) stays
// un-instantiated and Instance() returns null.

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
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
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        if (T* found = world->services().Get<T>()) {
            KeepAcrossScenes(*world, found);
            return found;
        }

        if constexpr (requires { T::singletonAttribute; }) {
            constexpr SingletonAttribute attribute = T::singletonAttribute;
            if (attribute.Name.empty() || !world->templates().Has(attribute.Name)) return nullptr;
            GameObject* object = world->templates().Instantiate(attribute.Name);
            T* created = object ? object->GetComponentInChildren<T>(true) : nullptr;
            if (!created) {
                engine::Log::Error("The template '" + std::string(attribute.Name) + "' has no " + detail::TypeName<T>());
                return nullptr;
            }
            object->name = detail::TypeName<T>();
            // A template built inactive has not woken yet: it holds the slot from now on.
            world->services().Register(created);
            KeepAcrossScenes(*world, created);
            return created;
        }
        return nullptr;
    }

    static bool Instantiated() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && world->services().Get<T>();
    }

    void Awake() override {
        isDestroy = false;
        if (!world().services().Register(static_cast<T*>(this))) {
            isDestroy = true;
            world().Destroy(gameObject());
        }
        OnAwake();
    }

    void OnDestroy() override {
        // A duplicate that destroyed itself in Awake leaves the real instance filed.
        world().services().Unregister(static_cast<T*>(this));
    }

    virtual void OnAwake() {}
    virtual void Init() {}

    // True when this object found itself a duplicate and destroyed itself.
    bool IsDestroy() const { return isDestroy; }

protected:
    bool isDestroy = false;

private:
    using GameObject = engine::GameObject;

    // The first read of an instance placed in a scene moves it out of the scenes' way; one
    // built from its template moves at once.
    static void KeepAcrossScenes(engine::World& world, T* service) {
        if constexpr (requires { T::singletonAttribute; }) {
            if (T::singletonAttribute.IsDontDestroy) {
                engine::GameObject* root = service->transform().root()->gameObject();
                if (root->sceneHandle() != engine::SceneManager::kDontDestroyOnLoad) world.DontDestroyOnLoad(root);
            }
        }
    }
};

}  // namespace game
