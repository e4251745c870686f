// The world's services: objects filed by type, found without a search, gone once destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"

using namespace engine;

namespace {

// A service as the game writes one: it files itself when it wakes, a second one goes away, and it
// leaves the directory when it is destroyed.
class Jukebox : public Component {
public:
    void Awake() override {
        if (!world().services().Register(this)) world().Destroy(gameObject());
    }
    void OnDestroy() override { world().services().Unregister(this); }
};

class Scoreboard : public Component {};
class LocalScoreboard : public Scoreboard {};

Jukebox* MakeJukebox(World& world, const char* name = "Jukebox") {
    return world.CreateGameObject(name)->AddComponent<Jukebox>();
}

TEST(Services, TheFirstInstanceHoldsItsSlotAndASecondOneGoes) {
    World world;
    EXPECT_EQ(world.services().Get<Jukebox>(), nullptr);
    Jukebox* first = MakeJukebox(world);
    EXPECT_EQ(world.services().Get<Jukebox>(), first);
    EXPECT_TRUE(world.services().Register(first)) << "filing the holder again is fine";

    Jukebox* second = MakeJukebox(world, "Second");
    EXPECT_TRUE(second->IsDestroyed());
    world.Frame(0.02);  // the duplicate's OnDestroy runs and must not empty the holder's slot
    EXPECT_EQ(world.services().Get<Jukebox>(), first);
    EXPECT_EQ(CurrentService<Jukebox>(), first);

    // Types have their own slots; a derived object can be filed under its base.
    Scoreboard* board = world.CreateGameObject("Board")->AddComponent<LocalScoreboard>();
    EXPECT_TRUE(world.services().Register<Scoreboard>(board));
    EXPECT_EQ(world.services().Get<Scoreboard>(), board);
    EXPECT_EQ(world.services().Get<LocalScoreboard>(), nullptr);
    EXPECT_EQ(world.services().Get<Jukebox>(), first);

    // Unregistering an object that does not hold the slot changes nothing.
    Scoreboard* other = world.CreateGameObject("Other")->AddComponent<Scoreboard>();
    world.services().Unregister(other);
    EXPECT_EQ(world.services().Get<Scoreboard>(), board);
    world.services().Unregister(board);
    EXPECT_EQ(world.services().Get<Scoreboard>(), nullptr);
    EXPECT_TRUE(world.services().Register(other));
}

TEST(Services, ADestroyedServiceReadsEmptyAtOnceAndItsSuccessorKeepsTheSlot) {
    World world;
    Jukebox* old = MakeJukebox(world, "Old");
    world.Destroy(old->gameObject());
    EXPECT_EQ(world.services().Get<Jukebox>(), nullptr) << "empty from Destroy on, before the frame ends";

    // A successor made in the same frame takes the slot; the old one's OnDestroy at the end of the
    // frame leaves it alone.
    Jukebox* successor = MakeJukebox(world, "Successor");
    EXPECT_FALSE(successor->IsDestroyed());
    world.Frame(0.02);
    EXPECT_EQ(world.services().Get<Jukebox>(), successor);

    // Once a destroyed service's memory is gone, a new object reusing its identity slot is not
    // mistaken for it.
    Scoreboard* board = world.CreateGameObject("Board")->AddComponent<Scoreboard>();
    world.services().Register(board);
    world.Destroy(board->gameObject());
    world.Frame(0.02);
    for (int i = 0; i < 8; ++i) world.CreateGameObject("Filler")->AddComponent<Scoreboard>();
    EXPECT_EQ(world.services().Get<Scoreboard>(), nullptr);
}

TEST(Services, EachWorldHasItsOwnAndTheCurrentWorldIsAsked) {
    EXPECT_EQ(Services::Current(), nullptr);
    EXPECT_EQ(CurrentService<Jukebox>(), nullptr) << "no world, no service";

    auto outer = std::make_unique<World>();
    Jukebox* outerBox = MakeJukebox(*outer, "Outer");
    {
        World inner;
        EXPECT_EQ(CurrentService<Jukebox>(), nullptr) << "the newest world is current and has none";
        Jukebox* innerBox = MakeJukebox(inner, "Inner");
        EXPECT_FALSE(innerBox->IsDestroyed()) << "another world's service does not take this world's slot";
        EXPECT_EQ(CurrentService<Jukebox>(), innerBox);
        EXPECT_EQ(outer->services().Get<Jukebox>(), outerBox);
    }
    EXPECT_EQ(CurrentService<Jukebox>(), outerBox);
    outer.reset();
    EXPECT_EQ(CurrentService<Jukebox>(), nullptr);
}

}  // namespace
