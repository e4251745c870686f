#pragma once
// Scenes, object templates and the object pool.
//
// A scene is built by a function from the build list; loading it (always asynchronous, done at
// the end of the frame it was asked in, so done by the next frame) runs the builder, and every
// root object made meanwhile belongs to the scene. Unloading destroys the scene's objects.
// Templates are builders registered by resource path ("Pets/Cat", "Food"); the pool reuses the
// instances of a template.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class World;
class GameObject;
class Transform;

struct Scene {
    int handle = 0;
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
};

enum class LoadSceneMode { Single, Additive };

// Progress of a load or unload; isDone turns true at the end of the frame it was asked in.
class AsyncOperation {
public:
    bool isDone() const { return state_ && state_->done; }
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    // Runs at once when already done.
    void OnCompleted(std::function<void()> callback);
    bool valid() const { return static_cast<bool>(state_); }

private:
    friend class SceneManager;
    struct State {
        bool done = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> state_;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;
    struct Entry {
        std::string name;
        Builder build;
    };

    explicit SceneManager(World& world);

    void SetBuildList(std::vector<Entry> entries);
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    // Loaded scenes (the objects kept across loads do not count).
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    const Scene& GetSceneAt(int index) const { return loaded_.at(static_cast<std::size_t>(index)); }
    const Scene* GetSceneByBuildIndex(int buildIndex) const;
    const Scene* ActiveScene() const;
    // Loads a scene at once (the start scene at launch).
    void LoadScene(int buildIndex);
    AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Additive);
    AsyncOperation UnloadSceneAsync(int buildIndex);

    // The scene new root objects join: the one being built, else the active (first loaded) one.
    int CurrentSceneHandle() const;
    static constexpr int kDontDestroyOnLoad = -1;

    // World calls this at the end of each frame.
    void ApplyPending();

private:
    struct Pending {
        bool load;
        int buildIndex;
        LoadSceneMode mode;
        AsyncOperation op;
    };
    void Load(int buildIndex);
    void Unload(int buildIndex);
    static void Complete(AsyncOperation& op);

    World& world_;
    std::vector<Entry> buildList_;
    std::vector<Scene> loaded_;
    std::vector<Pending> pending_;
    int building_ = 0;
    int nextHandle_ = 1;
};

class Templates {
public:
    // Builds the template's root object (and its children and components) under `parent`.
    using Builder = std::function<GameObject*(World&, Transform* parent)>;

    explicit Templates(World& world) : world_(world) {}
    void Register(std::string path, Builder builder);
    bool Has(std::string_view path) const;
    // Null, with one error line, when no template has that path.
    GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    GameObject* Instantiate(std::string_view path, Vec3 position, Quat rotation, Transform* parent = nullptr);

private:
    World& world_;
    std::unordered_map<std::string, Builder> builders_;
};

// Reuses the instances of a template. A level reserves what it expects to need when it starts
// (Reserve); past that, a pool that runs dry makes one more instance.
class ObjectPool {
public:

    explicit ObjectPool(World& world) : world_(world) {}
    // An instance of the template at a position and rotation, shown or hidden; a returned or
    // reserved one when there is one, else a new one.
    GameObject* Spawn(std::string_view path, Vec3 position, Quat rotation = Quat::Identity(),
                      Transform* parent = nullptr, bool show = true);
    // Hides the object at once; it becomes reusable at the end of the frame.
    void Despawn(GameObject* object);
    // Returns every live instance of the template.
    void DespawnAll(std::string_view path);
    // Takes the objects this pool made out of `root`'s subtree before it is destroyed with its
    // scene: each is moved to the top level, kept across scene loads and handed back (the body
    // segments of a worm that goes with its level stay in the pool for the next match). True
    // when `root` itself is one of them: it is then not to be destroyed.
    bool Reclaim(GameObject* root);
    // Makes `count` more hidden instances, ready to spawn.
    void Prewarm(std::string_view path, int count);
    // Makes hidden instances until the template has at least `total` in the pool (live ones and
    // ready ones together): a level's budget, asked again for the same template only tops up.
    void Reserve(std::string_view path, int total);
    // A canonical start (a match's): every instance not in use is ready again, handed out in
    // the order the instances were made, and listed for callbacks afresh when next shown, so a
    // later match plays as the first match of a new run would.
    void PutFreeInCreationOrder();
    // Instances made by this pool so far, of every template: steady once the running level
    // needs no more than it holds.
    long long InstancesMade() const { return instancesMade_; }
    int CountLive(std::string_view path) const;
    // Instances of the template the pool holds: live, ready and being handed back this frame.
    int CountHeld(std::string_view path) const;
    int CountFree(std::string_view path) const;
    bool IsSpawned(const GameObject* object) const;

    // World calls this at the end of each frame.
    void ApplyReturns();

private:
    struct Bucket {
        std::vector<Handle<GameObject>> all;
        std::vector<Handle<GameObject>> free;
        // How the template builds an instance, noted from the first one made: a reused instance is
        // put back so before it shows (an earlier owner may have switched a collider off or
        // grown it), and so starts as a new one would.
        bool built = false;
        Vec3 builtScale = Vec3::One();
        std::vector<std::uint8_t> builtEnabled;  // each component of the subtree, in walk order
    };
    Bucket& BucketFor(std::string_view path);
    // Adds `count` hidden instances to the bucket's free list; false when the template built nothing.
    bool Grow(Bucket& bucket, std::string_view path, int count);
    // Shows or hides a pooled instance, also when a build is open.
    void SetShown(GameObject* object, bool show);
    // Notes how the template built `object` (its first instance).
    void NoteBuilt(Bucket& bucket, GameObject* object);
    // Puts a hidden instance back as its template built it: scale, the components' switches, and
    // no placement kept by an earlier owner.
    void ResetToBuilt(const Bucket& bucket, GameObject* object);

    World& world_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::vector<Handle<GameObject>> returning_;
    std::vector<Transform*> subtree_;   // scratch of SetShown
    std::vector<GameObject*> reclaim_;  // scratch of Reclaim
    long long instancesMade_ = 0;
    static constexpr int kMinGrowth = 8;
};

}  // namespace engine
