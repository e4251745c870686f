#pragma once
// The world: every scene object, the frame loop and the engine's services.
//
// One frame (World::Frame):
//   1. frame counter and clocks advance (delta time scaled and capped at maximumDeltaTime)
//   2. fixed steps: while a whole 0.02 s of game time is due, FixedUpdate then the physics step
//      (trigger callbacks run inside it)
//   3. Start of components that became live since the last frame
//   4. Update
//   5. timed routines, then tweens, then timers
//   6. LateUpdate
//   7. end of frame: destructions (OnDisable/OnDestroy, memory freed), pool returns, scene loads
//      and unloads
// The platform reads input before calling Frame and draws after it.
//
// Game code reaches the world through World::Current() (set by the constructor) or through a
// component's world(). The objects that exist once in a world are filed in its services(), where
// code looks them up by type instead of searching the scene.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/timer.h"
#include "engine/tween.h"

namespace engine {

struct FrameClock {
    std::uint64_t frameCount = 0;
    double realTime = 0;   // wall time since start, never scaled
    double gameTime = 0;   // scaled game time
    double fixedTime = 0;  // game time of the last fixed step
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedStep = false;
    double accumulator = 0;
};

// The physics module plugs in here; the engine calls it once per fixed step.
class PhysicsStep {
public:
    virtual ~PhysicsStep() = default;
    virtual void Step(float dt) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    // Objects are created active, at the origin, under `parent` (or as a root of the active scene).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps an object (a root) alive across scene loads and unloads.
    void DontDestroyOnLoad(GameObject* object);
    void SetSceneOfSubtree(GameObject* object, int sceneHandle);

    void Frame(double realDeltaSeconds);

    // While a build is open, Awake/OnEnable wait until the outermost build closes, so that the
    // components of a template see each other from Awake on.
    void BeginBuild();
    void EndBuild();

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (!o->IsDestroyed() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Root objects in creation order (what a renderer or a report walks).
    void Roots(std::vector<GameObject*>& out) const;
    std::size_t ObjectCount() const { return objects_.size(); }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }
    Timers& timers() { return timers_; }
    SceneManager& scenes() { return *scenes_; }
    Templates& templates() { return *templates_; }
    // The callback lists keep components in the order they first started, for the world's
    // life. An inactive object (a pooled one about to be reused) forgets its places: its started
    // components are listed again, at the end, when next enabled, as new ones would be.
    void ForgetListOrder(GameObject* root);
    ObjectPool& pool() { return *pool_; }
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    void SetPhysics(PhysicsStep* physics) { physics_ = physics; }
    // The window lost or regained focus.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Raised right after every component's Update of the frame, before routines, tweens, timers
    // and LateUpdate run: work that waits for all the updates of a frame and that they hand
    // over (the worms' body step, done for every worm at once).
    Event<> OnUpdatePassDone;
    // Raised at the end of every frame, after the deferred work (reports, screenshots).
    Event<> OnFrameEnd;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class ObjectPool;

    enum List { kUpdateList, kFixedList, kLateList, kPauseList, kListCount };

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    template <class Fn>
    void Dispatch(List list, Fn fn);
    void ApplyDestructions();
    void DestroyNow(GameObject* object);
    void MarkDestroyed(GameObject* object);
    void CompactLists();
    void RemoveObject(GameObject* object);

    FrameClock clock_;
    Scheduler scheduler_;
    TweenManager tweens_;
    Timers timers_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<ObjectPool> pool_;
    PhysicsStep* physics_ = nullptr;
    Services services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<Component>> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> destroyWork_;
    std::vector<Component*> componentDestroyWork_;
    std::vector<GameObject*> subtreeScratch_;
    int buildDepth_ = 0;
    bool paused_ = false;
    World* previous_ = nullptr;
};

// The frame clock of the current world, as game code reads it.
class Time {
public:
    // Scaled and capped frame time; inside FixedUpdate the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Scaled game time since start.
    static float TimeSinceStart();
    static double GameTime();
    static float RealtimeSinceStartup();
    static std::uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine
