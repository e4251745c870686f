// Object pool reuse and scene loading and unloading.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Counter : Component {
    int enables = 0, awakes = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

void RegisterFood(World& w) {
    w.templates().Register("Food", [](World& world, Transform* parent) {
        GameObject* o = world.CreateGameObject("Food", parent);
        o->tag = "Food";
        o->AddComponent<Counter>();
        return o;
    });
}

TEST(Pool, ReusesReturnedInstancesFromTheNextFrame) {
    World world;
    RegisterFood(world);
    GameObject* a = world.pool().Spawn("Food", {1, 2, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().position(), (Vec3{1, 2, 0}));
    world.pool().Despawn(a);
    EXPECT_FALSE(a->activeSelf()) << "hidden at once";
    GameObject* b = world.pool().Spawn("Food", {0, 0, 0});
    EXPECT_NE(a, b) << "not reusable before the end of the frame";
    world.Frame(0);
    GameObject* c = world.pool().Spawn("Food", {5, 5, 0});
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform().position(), (Vec3{5, 5, 0}));
    auto* counter = c->GetComponent<Counter>();
    EXPECT_EQ(counter->awakes, 1);
    EXPECT_EQ(counter->enables, 2);

    EXPECT_EQ(world.pool().CountLive("Food"), 2);
    world.pool().DespawnAll("Food");
    EXPECT_EQ(world.pool().CountLive("Food"), 0);
    world.Frame(0);
    EXPECT_EQ(world.pool().CountFree("Food"), 2);

    GameObject* hidden = world.pool().Spawn("Food", {}, Quat::Identity(), nullptr, false);
    EXPECT_FALSE(hidden->activeSelf());
}

TEST(Pool, DestroyedPooledObjectsAreNeverHandedOut) {
    World world;
    RegisterFood(world);
    GameObject* a = world.pool().Spawn("Food", {});
    world.pool().Despawn(a);
    world.Frame(0);
    world.Destroy(a);
    world.Frame(0);
    GameObject* b = world.pool().Spawn("Food", {});
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsDestroyed());
}

struct SceneFixture : ::testing::Test {
    SceneFixture() {
        RegisterFood(world);
        world.scenes().SetBuildList({
            {"Start", [](World& w) { w.CreateGameObject("GameManager"); }},
            {"Level", [](World& w) {
                 GameObject* lm = w.CreateGameObject("LevelManager");
                 w.CreateGameObject("Spawner", &lm->transform());
             }},
        });
    }
    World world;
};

TEST_F(SceneFixture, AdditiveLoadIsDoneByTheNextFrameAndUnloadDestroysItsObjects) {
    world.scenes().LoadScene(0);
    ASSERT_NE(world.Find("GameManager"), nullptr);
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);

    AsyncOperation op = world.scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    bool completed = false;
    op.OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(world.Find("LevelManager"), nullptr);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(op.isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(world.scenes().sceneCount(), 2);
    GameObject* lm = world.Find("LevelManager");
    ASSERT_NE(lm, nullptr);
    Handle<GameObject> spawner(world.Find("Spawner"));
    EXPECT_EQ(lm->sceneHandle(), world.scenes().GetSceneByBuildIndex(1)->handle);

    AsyncOperation unload = world.scenes().UnloadSceneAsync(1);
    world.Frame(1.0 / 60);
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(world.Find("LevelManager"), nullptr);
    EXPECT_FALSE(spawner) << "children go with the scene";
    EXPECT_NE(world.Find("GameManager"), nullptr);

    world.scenes().LoadSceneAsync(1, LoadSceneMode::Single);
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.Find("GameManager"), nullptr) << "a single load replaces every scene";
    EXPECT_NE(world.Find("Keeper"), nullptr) << "but keeps what was kept across loads";
    EXPECT_NE(world.Find("LevelManager"), nullptr);
}

TEST_F(SceneFixture, BadBuildIndicesAreReportedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(world.scenes().LoadSceneAsync(7).valid());
    EXPECT_FALSE(world.scenes().UnloadSceneAsync(1).valid());
    EXPECT_EQ(log.Count(LogLevel::Error, "build index 7"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not loaded"), 1);
}

}  // namespace
