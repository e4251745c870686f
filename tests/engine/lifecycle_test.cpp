// Component lifecycle order, activation, destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Components reach the journal through this global because they have no access to the fixture. It
// is null outside a running LifecycleTest, so a Recorder in a plain TEST leaves no trace.
std::vector<std::string>* g_journal = nullptr;
void Note(const std::string& s) {
    if (g_journal) g_journal->push_back(s);
}

// Writes one entry per callback, in call order, as the tag plus the callback's name. The tag keeps
// several recorders apart in one journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string tagName) : tag_(std::move(tagName)) {}
    void Awake() override { Note(tag_ + ".Awake"); }
    void OnEnable() override { Note(tag_ + ".OnEnable"); }
    void Start() override { Note(tag_ + ".Start"); }
    void Update() override { Note(tag_ + ".Update"); }
    void FixedUpdate() override { Note(tag_ + ".FixedUpdate"); }
    void LateUpdate() override { Note(tag_ + ".LateUpdate"); }
    void OnDisable() override { Note(tag_ + ".OnDisable"); }
    void OnDestroy() override { Note(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

// Only Start is overridden: must never be visited for Update.
class StartOnly : public Component {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_journal = &journal; }
    // Must be cleared here: members are destroyed in reverse order, so journal goes before world,
    // and any callback that the world's end may run would otherwise write into a dead vector.
    void TearDown() override { g_journal = nullptr; }
    // Hands over the entries and empties the journal, so each expectation covers only what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    World world;
    std::vector<std::string> journal;
};

TEST_F(LifecycleTest, OrderWithinFirstFramesAndDestruction) {
    GameObject* o = world.CreateGameObject("a");
    o->AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    world.Frame(0.02);  // exactly one fixed step is due, but Start comes after the fixed steps
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    // The component has started by now, so this frame's fixed step reaches it, ahead of Update.
    world.Frame(0.02);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    world.Destroy(o);
    EXPECT_TRUE(Take().empty()) << "destruction callbacks wait for the end of the frame";
    // A frame of zero length is enough to carry out the pending destruction, and the object gets
    // no further Update in it.
    world.Frame(0.0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

// AddComponent runs Awake and OnEnable on the spot, even in the middle of an Update pass; only
// Start and the per-frame callbacks wait.
TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard the second frame would add another recorder and its entries would
            // mix with the first one's.
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>("late");
        }
    };
    world.CreateGameObject("s")->AddComponent<Spawner>();
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    // Two frames of 1/60 s add up to about 0.033 s, so a 0.02 s fixed step falls due here. No
    // late.FixedUpdate appears because the fixed steps run before Start.
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedByAnotherDuringUpdateGetsNoMoreCallbacks) {
    GameObject* victim = nullptr;
    struct Killer : Component {
        GameObject** target = nullptr;
        void Update() override {
            if (*target) world().Destroy(*target);
            *target = nullptr;
        }
    };
    GameObject* k = world.CreateGameObject("k");
    // Takes the variable's address while it is still null: the killer has to be created first to
    // update first, and the victim is filled in afterwards.
    k->AddComponent<Killer>()->target = &victim;
    victim = world.CreateGameObject("v");
    victim->AddComponent<Recorder>("v");
    world.Frame(1.0 / 60);  // killer runs first (registered first) and destroys v before its Update
    // v.Start is present because starting happens before the killer's Update, while v.Update and
    // v.LateUpdate are missing. The destruction is finished within the same frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"v.Awake", "v.OnEnable", "v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DeactivationReachesChildrenAndInactiveObjectsGetNothing) {
    GameObject* parent = world.CreateGameObject("p");
    GameObject* child = world.CreateGameObject("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    world.Frame(1.0 / 60);
    Take();

    // SetActive calls OnDisable and OnEnable at once, with no frame in between. The child's own
    // flag stays true; only its state in the hierarchy follows the parent.
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Only OnEnable comes back: Awake is not repeated on reactivation.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndStartForFirstEnable) {
    GameObject* o = world.CreateGameObject("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>("r");
    EXPECT_TRUE(Take().empty());
    // Disabling the component before the object is activated separates the two conditions: Awake
    // needs only an active object, OnEnable and Start also need an enabled component.
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake"}));
    world.Frame(1.0 / 60);
    EXPECT_TRUE(Take().empty()) << "a disabled component is not started";
    r->SetEnabled(true);
    world.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, TemplateComponentsAwakeAfterTheWholeObjectIsBuilt) {
    struct NeedsSibling : Component {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<StartOnly>() != nullptr; }
    };
    // NeedsSibling is added first on purpose. If Awake ran inside AddComponent, as it does outside
    // templates, StartOnly would not exist yet and sawSibling would stay false.
    world.templates().Register("Thing", [](World& w, Transform* parent) {
        GameObject* o = w.CreateGameObject("Thing", parent);
        o->AddComponent<NeedsSibling>();
        o->AddComponent<StartOnly>();
        return o;
    });
    GameObject* o = world.templates().Instantiate("Thing", Vec3{3, 4, 0}, Quat::Identity());
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GetComponent<NeedsSibling>()->sawSibling);
    EXPECT_EQ(o->transform().position(), (Vec3{3, 4, 0}));
    {
        // An unknown template name gives null and exactly one logged error that mentions the name.
        LogCapture log;
        EXPECT_EQ(world.templates().Instantiate("Missing"), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
    }
}

TEST_F(LifecycleTest, OnlyOverridersAreVisited) {
    // The bits cover the per-frame callbacks only, so overriding Start leaves them at zero, and
    // Recorder shows three bits although it overrides eight callbacks.
    EXPECT_EQ(CallbackBitsOf<StartOnly>(), 0u);
    EXPECT_EQ(CallbackBitsOf<Recorder>(), Component::kUpdate | Component::kFixedUpdate | Component::kLateUpdate);
    auto* s = world.CreateGameObject("s")->AddComponent<StartOnly>();
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    EXPECT_EQ(s->starts, 1);
}

TEST(Handles, ReadEmptyOnceDestroyedEvenWhenTheSlotIsReused) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    auto* comp = a->AddComponent<StartOnly>();
    Handle<GameObject> ha(a);
    Handle<StartOnly> hc(comp);
    EXPECT_EQ(ha.Get(), a);
    world.Destroy(a);
    EXPECT_FALSE(ha) << "empty from the Destroy call on";
    EXPECT_FALSE(hc) << "the components go with their object";
    world.Frame(0);
    GameObject* b = world.CreateGameObject("b");  // likely takes the freed slot
    // The handle must not resolve to b, even if b now sits in the slot a had.
    EXPECT_FALSE(ha);
    EXPECT_EQ(Handle<GameObject>(b).Get(), b);
    EXPECT_FALSE(Handle<GameObject>(nullptr));
}

TEST(TransformTest, WorldAndLocalSpaceThroughAParent) {
    World world;
    GameObject* p = world.CreateGameObject("p");
    GameObject* c = world.CreateGameObject("c", &p->transform());
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetZAngle(90);
    p->transform().SetLocalScale({2, 2, 1});
    c->transform().SetLocalPosition({1, 0, 0});
    // Scale, then turn, then shift: (1,0) becomes (2,0), then (0,2), then (10,2).
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);

    c->transform().SetPosition({0, 0, 0});  // back through the parent's scale and turn
    // The inverse path: (0,0) minus (10,0) is (-10,0), turned back by 90 degrees (0,10), divided
    // by the scale (0,5).
    Vec3 l = c->transform().localPosition();
    EXPECT_NEAR(l.x, 0, 1e-4);
    EXPECT_NEAR(l.y, 5, 1e-4);

    c->transform().SetParent(nullptr);  // keeps where it is in the world
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
    // The child had no turn of its own; the parent's 90 degrees become its own on detaching.
    EXPECT_NEAR(c->transform().ZAngle(), 90, 1e-3);

    c->transform().SetUp({-1, 0, 0});  // up pointing left is a quarter turn counter-clockwise
    EXPECT_NEAR(c->transform().ZAngle(), 90, 1e-3);
    EXPECT_NEAR(c->transform().up().x, -1, 1e-5);
}

TEST(TransformTest, FindByPathAndSiblingOrder) {
    World world;
    GameObject* root = world.CreateGameObject("Canvas");
    GameObject* panel = world.CreateGameObject("Panel", &root->transform());
    GameObject* a = world.CreateGameObject("A", &panel->transform());
    GameObject* b = world.CreateGameObject("B", &panel->transform());
    // The path starts below the object searched from, so "Canvas" is not part of it.
    EXPECT_EQ(root->transform().Find("Panel/B"), &b->transform());
    EXPECT_EQ(root->transform().Find("Panel/C"), nullptr);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(panel->transform().GetChild(0), &b->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
}

TEST(WorldTime, ScaledCappedAndFixedSteps) {
    World world;
    struct CountFixed : Component {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* f = world.CreateGameObject("f")->AddComponent<CountFixed>();
    // Uses up Start in a frame without game time, so that every later fixed step is counted.
    world.Frame(0);  // Start
    world.Frame(0.1);
    EXPECT_EQ(f->n, 5);
    world.clock().timeScale = 0.5f;
    world.Frame(0.1);
    EXPECT_EQ(f->n, 7);  // 0.05 s of game time: two steps, 0.01 s carried
    EXPECT_FLOAT_EQ(world.clock().deltaTime, 0.05f);
    world.clock().timeScale = 1;
    world.Frame(5.0);  // a long hitch counts as at most a third of a second of game time
    EXPECT_NEAR(world.clock().deltaTime, 1.0f / 3.0f, 1e-6);
    // Real time is neither scaled nor capped: 0 + 0.1 + 0.1 + 5.0 = 5.2. The zero-length frame
    // still counts as one of the four.
    EXPECT_NEAR(world.clock().realTime, 5.2, 1e-9);
    EXPECT_EQ(world.clock().frameCount, 4u);
}

}  // namespace
