// Object pool reuse and scene loading and unloading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/world.h"

using namespace engine;

namespace {

struct Counter : Component {
    int enables = 0, awakes = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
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
    const int freeBefore = world.pool().CountFree("Food");  // a dry pool grows by a chunk
    world.pool().DespawnAll("Food");
    EXPECT_EQ(world.pool().CountLive("Food"), 0);
    world.Frame(0);
    EXPECT_EQ(world.pool().CountFree("Food"), freeBefore + 2);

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

// A body segment handed back by one worm and taken by the next comes out as the template built
// it, whatever its earlier owner did to it: the collider a body keeps off on two segments of
// three, a grown scale, a placement kept in the old body's block. A new one and a reused one then
// join the physics the same way when shown (the collider switched on first, off after).
TEST(Pool, AReusedInstanceStartsAsTheTemplateBuiltIt) {
    World world;
    world.templates().Register("Mass", [](World& w, Transform* parent) {
        GameObject* o = w.CreateGameObject("Mass", parent);
        o->AddComponent<BoxCollider2D>();
        o->AddComponent<Counter>()->SetEnabled(false);  // built switched off
        o->transform().SetLocalScale({0.5f, 0.5f, 1});
        return o;
    });
    GameObject* seg = world.pool().Spawn("Mass", {1, 0, 0});
    ASSERT_NE(seg, nullptr);
    auto* box = seg->GetComponent<BoxCollider2D>();
    auto* counter = seg->GetComponent<Counter>();
    PlacementBlockPtr body = PlacementBlock::Create(4);
    // What the worm did with it.
    seg->transform().BindPlacement(*body, 2);
    box->SetEnabled(false);
    counter->SetEnabled(true);
    seg->transform().SetLocalScale({2.6f, 2.6f, 1});
    world.pool().Despawn(seg);
    world.Frame(0);
    body.reset();  // the old worm goes

    GameObject* again = world.pool().Spawn("Mass", {3, 4, 0});
    ASSERT_EQ(again, seg) << "the returned segment is reused";
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(box->isActiveAndEnabled());
    EXPECT_FALSE(counter->enabled()) << "built switched off, so it comes back off";
    EXPECT_EQ(again->transform().localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(again->transform().placementBlock(), nullptr);
    EXPECT_EQ(again->transform().position(), (Vec3{3, 4, 0}));
}

TEST(Pool, ReserveMakesTheBudgetAndReuseMakesNothingNew) {
    struct Case {
        int reserved;      // the level's budget, made up front
        int spawned;       // live at once in the match
        int expectedMade;  // instances the pool ends up with
    };
    // Past the budget a dry pool grows by a quarter of what it holds, at least 8.
    const Case cases[] = {
        {0, 1, 8}, {0, 9, 16}, {40, 40, 40}, {40, 41, 50}, {100, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reserved " << c.reserved << ", spawned " << c.spawned);
        World world;
        RegisterFood(world);
        world.pool().Reserve("Food", c.reserved);
        world.pool().Reserve("Food", c.reserved / 2);  // a smaller budget asked again tops up nothing
        EXPECT_EQ(world.pool().InstancesMade(), c.reserved);
        EXPECT_EQ(world.pool().CountLive("Food"), 0);
        std::vector<GameObject*> live;
        for (int i = 0; i < c.spawned; ++i) live.push_back(world.pool().Spawn("Food", {static_cast<float>(i), 0, 0}));
        EXPECT_EQ(world.pool().InstancesMade(), c.expectedMade);
        EXPECT_EQ(world.pool().CountLive("Food"), c.spawned);
        for (GameObject* o : live) {
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->activeSelf());
            EXPECT_EQ(o->GetComponent<Counter>()->enables, 1) << "a reserved instance wakes once, when spawned";
        }
        // The same crowd again, after a return: nothing new is made.
        for (GameObject* o : live) world.pool().Despawn(o);
        world.Frame(0);
        for (int i = 0; i < c.spawned; ++i) EXPECT_NE(world.pool().Spawn("Food", {}), nullptr);
        EXPECT_EQ(world.pool().InstancesMade(), c.expectedMade);
    }
}

// A template that takes pooled instances while it is being built (a worm taking its body
// segments) gets them brought up when its build closes, like the parts it makes itself; and an
// instance returned inside a build goes to sleep then. A reused instance used to stay shown with
// its components never told, so a body segment's collider never reached the physics.
TEST(Pool, InstancesShownOrHiddenInsideABuildReactWhenItCloses) {
    struct Case {
        const char* name;
        bool spawnInBuild;      // else: despawned inside the build
        bool show;              // spawned shown or hidden
        int enables, disables;  // of the reused instance once the build closed
    };
    const Case cases[] = {
        {"shown", true, true, 2, 1},
        {"spawned hidden", true, false, 1, 1},
        {"returned", false, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        RegisterFood(world);
        GameObject* a = world.pool().Spawn("Food", {});
        world.pool().Despawn(a);
        world.Frame(0);
        world.BeginBuild();
        GameObject* owner = world.CreateGameObject("Owner");
        GameObject* reused = world.pool().Spawn("Food", {3, 0, 0}, Quat::Identity(), &owner->transform(), c.show);
        ASSERT_EQ(reused, a);
        if (!c.spawnInBuild) {
            world.EndBuild();
            world.BeginBuild();
            world.pool().Despawn(reused);
        }
        auto* counter = reused->GetComponent<Counter>();
        const int enablesInBuild = counter->enables;
        const int disablesInBuild = counter->disables;
        world.EndBuild();
        EXPECT_EQ(enablesInBuild + disablesInBuild, c.spawnInBuild ? 2 : 3) << "nothing reacts before the build closes";
        EXPECT_EQ(counter->enables, c.enables);
        EXPECT_EQ(counter->disables, c.disables);
        EXPECT_EQ(counter->isActiveAndEnabled(), c.spawnInBuild && c.show);
    }
}

TEST(Pool, ACanonicalStartHandsOutAndUpdatesAsAFreshPoolWould) {
    // Eight pieces used and returned in a scrambled order; then an object started later. After
    // PutFreeInCreationOrder the pool hands out the newest made first (as after growing), and a
    // reused piece updates after the later object, where a new piece would.
    World world;
    std::vector<std::string> log;
    struct Logger : Component {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back(gameObject()->name); }
    };
    world.templates().Register("Piece", [&log](World& w, Transform* parent) {
        GameObject* o = w.CreateGameObject("Piece", parent);
        o->AddComponent<Logger>()->log = &log;
        return o;
    });
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 8; ++i) {
        pieces.push_back(world.pool().Spawn("Piece", {}));
        pieces.back()->name = "piece" + std::to_string(8 - i);  // handed out newest first
    }
    ASSERT_EQ(world.pool().InstancesMade(), 8);
    world.Frame(1.0 / 60);
    GameObject* later = world.CreateGameObject("later");
    later->AddComponent<Logger>()->log = &log;
    world.Frame(1.0 / 60);
    for (int i : {0, 5, 2, 7, 1, 6, 3, 4}) world.pool().Despawn(pieces[static_cast<std::size_t>(i)]);
    world.Frame(1.0 / 60);

    world.pool().PutFreeInCreationOrder();
    GameObject* reused = world.pool().Spawn("Piece", {});
    EXPECT_EQ(reused, pieces.front()) << "the newest made, not the last returned";
    EXPECT_EQ(world.pool().Spawn("Piece", {}), pieces[1]);
    log.clear();
    world.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"later", "piece8", "piece7"}));
    EXPECT_EQ(world.pool().InstancesMade(), 8);
}

TEST(Pool, AMissingTemplateGrowsNothing) {
    World world;
    EXPECT_EQ(world.pool().Spawn("Nothing", {}), nullptr);
    world.pool().Reserve("Nothing", 5);
    EXPECT_EQ(world.pool().InstancesMade(), 0);
    EXPECT_EQ(world.pool().CountFree("Nothing"), 0);
}

struct SceneFixture : ::testing::Test {
    SceneFixture() {
        RegisterFood(world);
        world.scenes().SetBuildList({
            {"Start", [](World& w) { w.CreateGameObject("GameManager"); }},
            {"Level",
             [](World& w) {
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

// Pooled objects spawned under a scene's objects go back to the pool when the scene is unloaded instead of dying with it: the next level spawns them again and makes
// nothing. What the scene built itself still goes.
TEST_F(SceneFixture, UnloadingASceneHandsItsPooledObjectsBackToThePool) {
    world.scenes().LoadScene(0);
    world.scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    world.Frame(1.0 / 60);
    GameObject* spawner = world.Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    // Two spawned under the level's objects (one of them with a child of its own), one returned
    // already.
    GameObject* a = world.pool().Spawn("Food", {1, 0, 0}, Quat::Identity(), &spawner->transform());
    GameObject* b = world.pool().Spawn("Food", {2, 0, 0}, Quat::Identity(), &spawner->transform());
    Handle<GameObject> crumb(world.CreateGameObject("Crumb", &a->transform()));
    GameObject* back = world.pool().Spawn("Food", {3, 0, 0}, Quat::Identity(), &spawner->transform());
    world.pool().Despawn(back);
    world.Frame(1.0 / 60);
    const long long made = world.pool().InstancesMade();
    const int held = world.pool().CountLive("Food") + world.pool().CountFree("Food");
    ASSERT_EQ(world.pool().CountLive("Food"), 2);

    world.scenes().UnloadSceneAsync(1);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);  // the returns are applied at the end of a frame
    EXPECT_EQ(world.Find("LevelManager"), nullptr);
    EXPECT_EQ(world.Find("Spawner"), nullptr) << "what the scene built goes";
    EXPECT_EQ(world.pool().CountFree("Food"), held) << "every pooled object is back in the pool";
    EXPECT_EQ(world.pool().CountLive("Food"), 0);
    EXPECT_TRUE(crumb) << "a pooled object keeps what it holds";
    for (GameObject* o : {a, b}) {
        EXPECT_FALSE(o->IsDestroyed());
        EXPECT_EQ(o->transform().parent(), nullptr);
        EXPECT_EQ(o->sceneHandle(), SceneManager::kDontDestroyOnLoad);
    }

    world.scenes().LoadSceneAsync(1, LoadSceneMode::Single);
    world.Frame(1.0 / 60);
    for (int i = 0; i < held; ++i) EXPECT_NE(world.pool().Spawn("Food", {}), nullptr);
    EXPECT_EQ(world.pool().InstancesMade(), made) << "the next level spawns them again and makes none";
}

// The way home after a match: the level is unloaded and the next one loaded in the same frame.
// The old level is gone before the next is built, so what the next one makes (its colliders'
// slots, hence the order of its contacts) is as if it were the first level played.
TEST(Scenes, AnUnloadedLevelIsGoneBeforeTheNextOneIsBuilt) {
    struct Noted : Component {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void Awake() override {
            if (log) log->push_back(name + " built");
        }
        void OnDestroy() override {
            if (log) log->push_back(name + " gone");
        }
    };
    std::vector<std::string> log;
    World world;
    auto level = [&log](std::string name) {
        return [&log, name](World& w) {
            // Made inside the build: Awake comes at its end, with the log already set.
            auto* noted = w.CreateGameObject(name)->AddComponent<Noted>();
            noted->log = &log;
            noted->name = name;
        };
    };
    world.scenes().SetBuildList({{"Start", [](World& w) { w.CreateGameObject("GameManager"); }},
                                 {"First", level("first")},
                                 {"Second", level("second")}});
    world.scenes().LoadScene(0);
    world.scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    world.Frame(1.0 / 60);
    ASSERT_EQ(log, (std::vector<std::string>{"first built"}));

    world.scenes().UnloadSceneAsync(1);
    world.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
    world.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"first built", "first gone", "second built"}));
}

TEST_F(SceneFixture, BadBuildIndicesAreReportedNotFatal) {
    LogCapture log;
    EXPECT_FALSE(world.scenes().LoadSceneAsync(7).valid());
    EXPECT_FALSE(world.scenes().UnloadSceneAsync(1).valid());
    EXPECT_EQ(log.Count(LogLevel::Error, "build index 7"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not loaded"), 1);
}

}  // namespace
