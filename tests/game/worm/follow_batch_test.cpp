// The frame's follow batch: chains handed over during the Update pass follow right after it, to
// the bit as if each had followed at once after its Move, each once however often it was handed
// over, none whose worm went away before the batch ran; late hand-overs and a world without a
// batch follow at once.
#include <cmath>
#include <functional>
#include <vector>

#include "game/worm/follow_batch.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Vec3;
using worm_test::WormWorld;

// Steers one worm as the game's steering does: turn, Move, hand the chain over (`handOvers` times).
struct Steering : engine::Component {
    game::MassManager* chain = nullptr;
    float turn = 0;
    int handOvers = 1;
    void Update() override {
        chain->head()->SetZAngle(chain->head()->ZAngle() + turn);
        chain->Move();
        for (int i = 0; i < handOvers; ++i) game::FollowBatch::Follow(*chain);
    }
};

// Runs a check from its Update or its LateUpdate.
struct Probe : engine::Component {
    std::function<void()> update, late;
    void Update() override {
        if (update) update();
    }
    void LateUpdate() override {
        if (late) late();
    }
};

struct FollowBatchTest : WormWorld {
    game::FollowBatch* batch = nullptr;
    FollowBatchTest() { batch = world.CreateGameObject("Batch")->AddComponent<game::FollowBatch>(); }

    Steering* Steer(game::WormManager* worm, float turn, int handOvers = 1) {
        auto* s = world.CreateGameObject("Steering")->AddComponent<Steering>();
        s->chain = worm->massManager;
        s->turn = turn;
        s->handOvers = handOvers;
        return s;
    }
    static void ExpectSameBody(const game::MassManager& a, const game::MassManager& b, int frame) {
        ASSERT_EQ(a.massCount, b.massCount);
        for (int k = 0; k < a.massCount; ++k) {
            const auto i = static_cast<std::size_t>(k);
            ASSERT_EQ(a.massPoses[i], b.massPoses[i]) << "frame " << frame << " segment " << k;
            const engine::Quat qa = a.massList[i]->localRotation(), qb = b.massList[i]->localRotation();
            ASSERT_TRUE(qa.z == qb.z && qa.w == qb.w) << "frame " << frame << " segment " << k;
        }
    }
};

TEST_F(FollowBatchTest, ChainsHandedOverFollowAfterTheUpdatePassAsIfAtOnce) {
    // Lengths across a full set of lanes and a remainder; one worm handed over three times a
    // frame. Each batched worm has a twin followed at once, the old way.
    constexpr int kWorms = 19;
    std::vector<game::MassManager*> batched, alone;
    std::vector<float> turns;
    for (int i = 0; i < kWorms; ++i) {
        const float turn = 3.0f * std::sin(static_cast<float>(i));
        turns.push_back(turn);
        for (std::vector<game::MassManager*>* set : {&batched, &alone}) {
            // Twins lie on top of each other: shielded, so their contacts kill nobody.
            game::WormManager* worm =
                MakeWorm(false, {static_cast<float>(i) * 6.0f - 50, 0, 0}, static_cast<float>(i) * 23.0f);
            worm->IsShield = true;
            worm->SetSize(30 + (i * 71) % 300);
            set->push_back(worm->massManager);
        }
        Steer(batched.back()->gameObject()->GetComponent<game::WormManager>(), turn, i == 5 ? 3 : 1);
    }
    int pendingBeforeLate = -1;
    auto* probe = world.CreateGameObject("Probe")->AddComponent<Probe>();
    probe->late = [&] { pendingBeforeLate = batch->Pending(); };
    for (int frame = 0; frame < 45; ++frame) {
        world.Frame(worm_test::kFrame);
        EXPECT_EQ(pendingBeforeLate, 0) << "the batch runs before LateUpdate";
        for (int i = 0; i < kWorms; ++i) {
            game::MassManager& m = *alone[static_cast<std::size_t>(i)];
            m.head()->SetZAngle(m.head()->ZAngle() + turns[static_cast<std::size_t>(i)]);
            m.Move();
            m.FollowHead();
        }
        for (int i = 0; i < kWorms; ++i) {
            SCOPED_TRACE(i);
            ExpectSameBody(*batched[static_cast<std::size_t>(i)], *alone[static_cast<std::size_t>(i)], frame);
        }
    }
    // The bodies did follow: a long worm's neck is at the spacing behind its head.
    const game::MassManager& longest = *batched[4];
    EXPECT_NEAR((longest.massPoses[1] - longest.massPoses[0]).xy().Magnitude(), longest.Spacing(), 1e-3f);
}

TEST_F(FollowBatchTest, GoneWormsLateHandOversAndNoBatch) {
    game::WormManager* leaving = MakeWorm(false, {-20, 0, 0}, 90);
    leaving->SetSize(60);
    LayStraight(*leaving->massManager);
    Steer(leaving, 0);
    // A later update switches the worm off after it was handed over: the batch leaves it alone.
    auto* probe = world.CreateGameObject("Probe")->AddComponent<Probe>();
    std::vector<Vec3> before;
    probe->update = [&] {
        before = leaving->massManager->massPoses;
        leaving->gameObject()->SetActive(false);
    };
    world.Frame(worm_test::kFrame);
    EXPECT_EQ(batch->Pending(), 0);
    EXPECT_EQ(leaving->massManager->massPoses, before);
    probe->update = nullptr;

    // Handed over after the batch ran this frame (between frames here): followed at once.
    game::WormManager* late = MakeWorm(false, {20, 0, 0});
    late->SetSize(60);
    game::MassManager& chain = *late->massManager;
    LayStraight(chain);
    const Vec3 tail = chain.massPoses[59];
    chain.Move();
    chain.Move();
    game::FollowBatch::Follow(chain);
    EXPECT_EQ(batch->Pending(), 0);
    EXPECT_NE(chain.massPoses[59], tail) << "the body followed its head at once";

    // No enabled batch: at once as well.
    batch->SetEnabled(false);
    EXPECT_EQ(game::FollowBatch::Active(), nullptr);
    const Vec3 neck = chain.massPoses[1];
    chain.Move();
    game::FollowBatch::Follow(chain);
    EXPECT_NE(chain.massPoses[1], neck);
}

}  // namespace
