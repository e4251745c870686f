// Where objects and components live: made one after another they sit side by side, freed slots
// are reused without reviving old handles, and any alignment a component asks for is honoured.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/world.h"

using namespace engine;

namespace {

class Small : public Component {
public:
    int value = 7;
};

class Big : public Component {
public:
    char payload[3000] = {};
};

class alignas(128) OverAligned : public Component {
public:
    float lane[32] = {};
};

std::intptr_t Address(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

}  // namespace

TEST(ObjectSlabs, ObjectsMadeInARowAreContiguous) {
    World world;
    // Slots freed by earlier tests are handed out first, in whatever order they were freed: use
    // them up so that the row below comes from fresh slabs.
    for (int i = 0; i < 20000; ++i) world.CreateGameObject("Filler")->AddComponent<Small>();
    GameObject* holder = world.CreateGameObject("Holder");
    std::vector<GameObject*> row;
    std::vector<Small*> parts;
    for (int i = 0; i < 64; ++i) {
        GameObject* o = world.CreateGameObject("Segment", &holder->transform());
        parts.push_back(o->AddComponent<Small>());
        row.push_back(o);
    }
    // One slab holds dozens of objects: consecutive objects share a single stride nearly always
    // (a new slab may start once in the row), and so do their components.
    auto commonStride = [](const auto& items) {
        std::vector<std::intptr_t> strides;
        for (std::size_t i = 1; i < items.size(); ++i) strides.push_back(Address(items[i]) - Address(items[i - 1]));
        std::intptr_t best = 0;
        int bestCount = 0;
        for (std::intptr_t s : strides) {
            int c = 0;
            for (std::intptr_t t : strides) c += (t == s);
            if (c > bestCount) best = s, bestCount = c;
        }
        EXPECT_GE(bestCount, static_cast<int>(strides.size()) - 2);
        return best;
    };
    const std::intptr_t objectStride = commonStride(row);
    EXPECT_GE(objectStride, static_cast<std::intptr_t>(sizeof(GameObject)));
    EXPECT_LT(objectStride, static_cast<std::intptr_t>(sizeof(GameObject) + 64));
    EXPECT_EQ(objectStride % 64, 0);
    const std::intptr_t partStride = commonStride(parts);
    EXPECT_LT(partStride, static_cast<std::intptr_t>(sizeof(Small) + 64));
    for (GameObject* o : row) EXPECT_EQ(Address(o) % 64, 0);
}

TEST(ObjectSlabs, FreedSlotsAreReusedWithoutRevivingHandles) {
    World world;
    std::vector<Handle<GameObject>> old;
    std::set<std::intptr_t> freed;
    for (int i = 0; i < 16; ++i) {
        GameObject* o = world.CreateGameObject("Old");
        o->AddComponent<Small>();
        old.push_back(o);
        freed.insert(Address(o));
        world.Destroy(o);
    }
    world.Frame(1.0 / 60);
    int reused = 0;
    std::vector<GameObject*> fresh;
    for (int i = 0; i < 16; ++i) {
        GameObject* o = world.CreateGameObject("New");
        Small* s = o->AddComponent<Small>();
        EXPECT_EQ(s->value, 7);
        EXPECT_EQ(o->name, "New");
        reused += static_cast<int>(freed.count(Address(o)));
        fresh.push_back(o);
    }
    EXPECT_EQ(reused, 16);
    for (const Handle<GameObject>& h : old) EXPECT_FALSE(h);
    for (GameObject* o : fresh) EXPECT_EQ(Handle<GameObject>(o).Get(), o);
}

TEST(ObjectSlabs, LargeAndOverAlignedComponentsWork) {
    World world;
    GameObject* o = world.CreateGameObject("Mixed");
    Big* big = o->AddComponent<Big>();
    OverAligned* aligned = o->AddComponent<OverAligned>();
    Small* small = o->AddComponent<Small>();
    EXPECT_EQ(Address(aligned) % 128, 0);
    big->payload[2999] = 3;
    aligned->lane[31] = 2.5f;
    EXPECT_EQ(o->GetComponent<Big>(), big);
    EXPECT_EQ(o->GetComponent<OverAligned>(), aligned);
    EXPECT_EQ(small->value, 7);
    world.Destroy(aligned);
    world.Destroy(big);
    world.Frame(1.0 / 60);
    EXPECT_EQ(o->GetComponent<OverAligned>(), nullptr);
    EXPECT_EQ(o->GetComponent<Small>(), small);
}
