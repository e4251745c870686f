// Transforms whose local placement lives in a shared block (a worm's body segments): every way of
// reading or writing them agrees with the block, world placements follow the owner's direct
// writes once it touches the block, and the block outlives whichever of owner and transforms
// goes first.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// A parent placed off the origin, turned and scaled, with one child.
struct Rig {
    World world;
    GameObject* parent = world.CreateGameObject("Parent");
    GameObject* child = world.CreateGameObject("Child", &parent->transform());
    PlacementBlockPtr block = PlacementBlock::Create(8);

    Rig() {
        parent->transform().SetPosition({10, -4, 0});
        parent->transform().SetZAngle(90);
        parent->transform().SetLocalScale({2, 2, 1});
        child->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalZAngle(30);
        child->transform().SetLocalScale({1.5f, 1.5f, 1});
    }
};

}  // namespace

TEST(PlacementBlock, BindingKeepsThePlacementAndMovesItIntoTheSlot) {
    Rig r;
    Transform& t = r.child->transform();
    const Vec3 worldBefore = t.position();
    const Quat rotBefore = t.rotation();
    t.BindPlacement(*r.block, 3);
    EXPECT_EQ(t.placementBlock(), r.block.get());
    EXPECT_EQ(r.block->Position(3), (Vec3{1, 0, 0}));
    EXPECT_EQ(r.block->Rotation(3), Quat::FromZAngle(30));
    EXPECT_EQ(r.block->Scale(3), (Vec3{1.5f, 1.5f, 1}));
    ExpectNear(t.position(), worldBefore);
    EXPECT_EQ(t.rotation(), rotBefore);
    EXPECT_EQ(r.block->boundCount(), 1);

    t.UnbindPlacement();
    EXPECT_EQ(t.placementBlock(), nullptr);
    EXPECT_EQ(r.block->boundCount(), 0);
    EXPECT_EQ(t.localPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(t.localRotation(), Quat::FromZAngle(30));
    ExpectNear(t.position(), worldBefore);
}

TEST(PlacementBlock, EveryWriteReachesTheSlotAndEveryReadSeesIt) {
    // Each setter of a bound transform writes its slot, and the world placement it reports
    // afterwards is the one an unbound twin placed the same way reports.
    struct Case {
        const char* name;
        void (*apply)(Transform&);
    };
    const Case cases[] = {
        {"SetLocalPosition",
         [](Transform& t) {
             t.SetLocalPosition({3, 4, 0});
         }},
        {"SetLocalRotation", [](Transform& t) { t.SetLocalRotation(Quat::FromZAngle(-45)); }},
        {"SetLocalScale",
         [](Transform& t) {
             t.SetLocalScale({0.5f, 3, 1});
         }},
        {"SetLocalPlacement",
         [](Transform& t) {
             t.SetLocalPlacement({-1, 2, 0}, Quat::FromZAngle(120), {2, 2, 1});
         }},
        {"SetPosition (world)",
         [](Transform& t) {
             t.SetPosition({7, 7, 0});
         }},
        {"SetRotation (world)", [](Transform& t) { t.SetRotation(Quat::FromZAngle(10)); }},
        {"Translate",
         [](Transform& t) {
             t.Translate({0.5f, -0.25f, 0});
         }},
        {"SetParent to the root, world kept", [](Transform& t) { t.SetParent(nullptr, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig bound;
        Rig plain;
        Transform& b = bound.child->transform();
        Transform& p = plain.child->transform();
        b.BindPlacement(*bound.block, 5);
        (void)b.position();  // cache the world placement before the write
        c.apply(b);
        c.apply(p);
        EXPECT_EQ(bound.block->Get(5).position, p.localPosition());
        EXPECT_EQ(bound.block->Get(5).rotation, p.localRotation());
        EXPECT_EQ(bound.block->Get(5).scale, p.localScale());
        EXPECT_EQ(b.localPosition(), p.localPosition());
        ExpectNear(b.position(), p.position());
        EXPECT_EQ(b.rotation(), p.rotation());
        ExpectNear(b.lossyScale(), p.lossyScale());
    }
}

TEST(PlacementBlock, DirectWritesShowAfterATouchDownTheWholeSubtree) {
    Rig r;
    Transform& t = r.child->transform();
    GameObject* grandchild = r.world.CreateGameObject("Grandchild", &t);
    grandchild->transform().SetLocalPosition({0, 1, 0});
    t.BindPlacement(*r.block, 2);
    const Vec3 before = t.position();
    const Vec3 grandBefore = grandchild->transform().position();

    using Column = PlacementBlock::Column;
    r.block->column(Column::kPositionX)[2] = 4;
    r.block->column(Column::kPositionY)[2] = 1;
    // Until the owner touches the block, cached world placements stand.
    EXPECT_EQ(t.position(), before);
    r.block->Touch();
    // Parent at (10, -4) turned 90° and scaled 2: local (4, 1) lands at (10 − 2, −4 + 8).
    ExpectNear(t.position(), Vec3{8, 4, 0});
    EXPECT_NE(grandchild->transform().position(), grandBefore);
    // The grandchild is one unit along its parent's up, turned 90 + 30 and scaled 2 × 1.5.
    const Vec3 expected = t.position() + t.rotation() * Vec3{0, 3, 0};
    ExpectNear(grandchild->transform().position(), expected);

    // A grandchild moved under an unbound parent caches again, and follows ordinary marks.
    GameObject* other = r.world.CreateGameObject("Other");
    grandchild->transform().SetParent(&other->transform(), false);
    other->transform().SetPosition({1, 1, 0});
    ExpectNear(grandchild->transform().position(), Vec3{1, 2, 0});
}

TEST(PlacementBlock, OutlivesItsOwnerOrItsTransformsInEitherOrder) {
    // Owner first: the bound transforms keep reading the slots they have.
    {
        World world;
        GameObject* o = world.CreateGameObject("Segment");
        PlacementBlockPtr block = PlacementBlock::Create(4);
        o->transform().SetLocalPosition({2, 3, 0});
        o->transform().BindPlacement(*block, 1);
        block.reset();
        EXPECT_EQ(o->transform().position(), (Vec3{2, 3, 0}));
        o->transform().SetLocalPosition({5, 5, 0});
        EXPECT_EQ(o->transform().position(), (Vec3{5, 5, 0}));
    }
    // Transforms first: the block is still the owner's and whole.
    PlacementBlockPtr block = PlacementBlock::Create(4);
    {
        World world;
        GameObject* o = world.CreateGameObject("Segment");
        o->transform().BindPlacement(*block, 0);
        GameObject* p = world.CreateGameObject("Segment2");
        p->transform().BindPlacement(*block, 1);
        EXPECT_EQ(block->boundCount(), 2);
        world.Destroy(o);
        world.Frame(1.0 / 60);
        EXPECT_EQ(block->boundCount(), 1);
    }
    EXPECT_EQ(block->boundCount(), 0);
    // A transform moving to another block lets go of the first one.
    PlacementBlockPtr second = PlacementBlock::Create(2);
    World world;
    GameObject* o = world.CreateGameObject("Segment");
    o->transform().BindPlacement(*block, 3);
    o->transform().SetLocalPosition({1, 2, 3});
    o->transform().BindPlacement(*second, 1);
    EXPECT_EQ(block->boundCount(), 0);
    EXPECT_EQ(second->boundCount(), 1);
    EXPECT_EQ(second->Position(1), (Vec3{1, 2, 3}));
}
