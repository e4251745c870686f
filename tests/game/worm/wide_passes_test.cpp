// The body follow's vector passes come in two widths, four lanes (every x86-64 processor) and
// eight (AVX2, chosen at run time); both must give the same placements to the bit, and the same
// as the scalar pass, or a worm would look and collide differently from one machine to the next.

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/strip_renderer.h"
#include "game/worm/worm_test_world.h"

namespace {

using engine::Quat;
using engine::Vec3;
using worm_test::WormWorld;

using WormWidePasses = WormWorld;

std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Keeps the wide pass switched off for as long as it lives.
struct NarrowPassesOnly {
    NarrowPassesOnly() { game::MassManager::SetWidePassesAllowed(false); }
    ~NarrowPassesOnly() { game::MassManager::SetWidePassesAllowed(true); }
};

// A crooked body: a zigzag with uneven gaps, a segment on top of its predecessor, one straight
// below it (the turn's half-angle pair degenerates) and rotations all around the circle, so the
// shorter-way flip and both "keep the rotation" cases happen.
void Crumple(game::MassManager& m) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    Vec3 p = m.massPoses[0];
    for (int k = 1; k < m.massCount; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (k == 3) {
            // on top of segment 2
        } else if (k == 6) {
            p.y -= 0.7f;
        } else {
            p.x += (next() - 0.5f) * 1.6f;
            p.y -= next() * 1.2f;
        }
        m.massPoses[i] = p;
        m.massList[i]->SetPosition(p);
        m.massList[i]->SetRotation(Quat::FromZAngle(next() * 720.0f - 360.0f));
    }
}

void ExpectSamePlacements(const game::MassManager& a, const game::MassManager& b, int frame) {
    ASSERT_EQ(a.massCount, b.massCount);
    for (int k = 0; k < a.massCount; ++k) {
        const engine::Vec3 pa = a.massPoses[static_cast<std::size_t>(k)], pb = b.massPoses[static_cast<std::size_t>(k)];
        ASSERT_TRUE(Bits(pa.x) == Bits(pb.x) && Bits(pa.y) == Bits(pb.y) && Bits(pa.z) == Bits(pb.z))
            << "frame " << frame << " point " << k;
    }
    for (int k = 1; k < a.massCount; ++k) {
        const engine::Transform& ta = *a.massList[static_cast<std::size_t>(k)];
        const engine::Transform& tb = *b.massList[static_cast<std::size_t>(k)];
        const Vec3 pa = ta.localPosition(), pb = tb.localPosition();
        const Quat qa = ta.localRotation(), qb = tb.localRotation();
        const Vec3 sa = ta.localScale(), sb = tb.localScale();
        const float fa[] = {pa.x, pa.y, pa.z, qa.x, qa.y, qa.z, qa.w, sa.x, sa.y, sa.z};
        const float fb[] = {pb.x, pb.y, pb.z, qb.x, qb.y, qb.z, qb.w, sb.x, sb.y, sb.z};
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(Bits(fa[c]), Bits(fb[c])) << "frame " << frame << " segment " << k << " column " << c;
    }
    const auto& ka = a.lineRenderer->widthCurve.keys();
    const auto& kb = b.lineRenderer->widthCurve.keys();
    ASSERT_EQ(ka.size(), kb.size());
    for (std::size_t i = 0; i < ka.size(); ++i) {
        ASSERT_EQ(Bits(ka[i].time), Bits(kb[i].time)) << "frame " << frame << " key " << i;
        ASSERT_EQ(Bits(ka[i].value), Bits(kb[i].value)) << "frame " << frame << " key " << i;
    }
    EXPECT_EQ(Bits(a.timeSine), Bits(b.timeSine)) << "frame " << frame;
}

// Lengths around the group sizes (the wide pass hands the rest of the body to the four-wide
// one), short bodies that never reach the wide pass, and the full capacity.
TEST_F(WormWidePasses, EightAtATimeGivesTheSamePlacementsAsFourAtATime) {
    if (!game::MassManager::WidePassesSupported()) GTEST_SKIP() << "this processor has no AVX2";
    for (int length : {2, 5, 8, 9, 10, 13, 16, 17, 20, 31, 100, 499, 500}) {
        SCOPED_TRACE(length);
        game::MassManager& four = *MakeWorm(false)->massManager;
        game::MassManager& eight = *MakeWorm(false)->massManager;
        for (game::MassManager* m : {&four, &eight}) {
            m->SetSize(length);
            m->breatheStrength = 0.3f;
            Crumple(*m);
            ASSERT_NE(m->massList[1]->placementBlock(), nullptr);
        }
        // A few frames of a turning head, so the second and third frames start from the
        // rotations and breathing the passes wrote themselves.
        for (int frame = 0; frame < 3; ++frame) {
            for (game::MassManager* m : {&four, &eight}) {
                m->head()->SetZAngle(m->head()->ZAngle() + 25.0f);
                m->Move();
            }
            {
                NarrowPassesOnly narrow;
                four.FollowHead();
            }
            eight.FollowHead();
            ExpectSamePlacements(four, eight, frame);
        }
        world.Destroy(four.gameObject());
        world.Destroy(eight.gameObject());
        world.Frame(worm_test::kFrame);
    }
}

// A worm whose root is away from the origin is placed by the scalar pass, segment by segment
// through the transforms. With its root lifted off the arena plane (not moved along it, not
// turned), its segments' x, y and turns are the same in world and local terms, so each vector
// width must place a twin at the origin as the scalar pass does: the same points and turns to the
// bit, and the same breathing within 10⁻⁵ of the size (the scalar pass steps the breathing wave
// segment by segment, the vector passes a group of four at a time).
TEST_F(WormWidePasses, EachWidthPlacesTheBodyAsTheScalarPassDoes) {
    for (const bool wide : {false, true}) {
        if (wide && !game::MassManager::WidePassesSupported()) continue;
        std::optional<NarrowPassesOnly> narrow;
        if (!wide) narrow.emplace();
        for (int length : {2, 5, 9, 12, 17, 31, 100, 500}) {
            SCOPED_TRACE(testing::Message() << (wide ? "eight lanes" : "four lanes") << ", length " << length);
            game::MassManager& vector = *MakeWorm(false)->massManager;
            game::MassManager& scalar = *MakeWorm(false)->massManager;
            scalar.transform().SetPosition({0, 0, 1});
            for (game::MassManager* m : {&vector, &scalar}) {
                m->SetSize(length);
                m->breatheStrength = 0.3f;
                Crumple(*m);
            }
            for (int frame = 0; frame < 3; ++frame) {
                for (game::MassManager* m : {&vector, &scalar}) {
                    m->head()->SetZAngle(m->head()->ZAngle() + 25.0f);
                    m->Move();
                    m->FollowHead();
                }
                ASSERT_EQ(vector.massCount, scalar.massCount);
                for (int k = 1; k < vector.massCount; ++k) {
                    const auto i = static_cast<std::size_t>(k);
                    const Vec3 pv = vector.massPoses[i], ps = scalar.massPoses[i];
                    ASSERT_TRUE(Bits(pv.x) == Bits(ps.x) && Bits(pv.y) == Bits(ps.y))
                        << "frame " << frame << " point " << k;
                    const engine::Transform& tv = *vector.massList[i];
                    const engine::Transform& ts = *scalar.massList[i];
                    const Quat qv = tv.localRotation(), qs = ts.localRotation();
                    ASSERT_TRUE(qv.z == qs.z && qv.w == qs.w) << "frame " << frame << " segment " << k;
                    ASSERT_NEAR(tv.localScale().x, ts.localScale().x, 1e-5f * ts.localScale().x)
                        << "frame " << frame << " segment " << k;
                    ASSERT_EQ(tv.localScale().x, tv.localScale().y);
                }
                const auto& kv = vector.lineRenderer->widthCurve.keys();
                const auto& ks = scalar.lineRenderer->widthCurve.keys();
                ASSERT_EQ(kv.size(), ks.size());
                for (std::size_t i = 0; i < kv.size(); ++i) {
                    ASSERT_EQ(kv[i].time, ks[i].time) << "frame " << frame << " key " << i;
                    ASSERT_NEAR(kv[i].value, ks[i].value, 1e-5f * ks[i].value) << "frame " << frame << " key " << i;
                }
                EXPECT_NEAR(vector.timeSine, scalar.timeSine, 1e-5f * scalar.timeSine) << "frame " << frame;
            }
            world.Destroy(vector.gameObject());
            world.Destroy(scalar.gameObject());
            world.Frame(worm_test::kFrame);
        }
    }
}

// The batched follow of many worms in motion over many frames: full batches and a remainder,
// lengths all over the range, bodies partly heaped at the tail (grown segments start on top of
// each other), so the wide pass meets the rotations and breathing it wrote itself.
TEST_F(WormWidePasses, BatchedFollowGivesTheSamePlacementsWithEitherPass) {
    if (!game::MassManager::WidePassesSupported()) GTEST_SKIP() << "this processor has no AVX2";
    for (int worms : {8, 16, 27, 35}) {
        SCOPED_TRACE(worms);
        std::vector<game::MassManager*> narrow, wide;
        for (std::vector<game::MassManager*>* set : {&narrow, &wide})
            for (int i = 0; i < worms; ++i) {
                game::WormManager* worm =
                    MakeWorm(false, {static_cast<float>(i) * 5.0f, 0, 0}, static_cast<float>(i) * 29.0f);
                worm->SetSize(2 + (i * 53) % 499);
                set->push_back(worm->massManager);
            }
        for (int frame = 0; frame < 40; ++frame) {
            for (std::vector<game::MassManager*>* set : {&narrow, &wide})
                for (int i = 0; i < worms; ++i) {
                    game::MassManager& m = *(*set)[static_cast<std::size_t>(i)];
                    m.head()->SetZAngle(m.head()->ZAngle() + 6.0f * std::sin(0.2f * static_cast<float>(frame + 3 * i)));
                    m.Move();
                }
            {
                NarrowPassesOnly only;
                game::MassManager::FollowHeads(narrow);
            }
            game::MassManager::FollowHeads(wide);
        }
        for (int i = 0; i < worms; ++i) {
            SCOPED_TRACE(i);
            ExpectSamePlacements(*narrow[static_cast<std::size_t>(i)], *wide[static_cast<std::size_t>(i)], 40);
        }
        for (std::vector<game::MassManager*>* set : {&narrow, &wide})
            for (game::MassManager* m : *set) world.Destroy(m->gameObject());
        world.Frame(worm_test::kFrame);
    }
}

// A lone worm's follow pulls its chain a stretch ahead of the segments it is placing, instead of
// pulling the whole chain first as the batched follow does; both must give the same bodies to
// the bit, with either pass. Straight unrolled bodies (every segment pulled every frame) and
// crumpled ones, lengths around the groups and the stretch pulled ahead, over frames of a
// weaving head.
TEST_F(WormWidePasses, LoneFollowPullingAsItPlacesMatchesPullingFirst) {
    struct Case {
        int length;
        bool crumpled;
        bool wide;
    };
    const bool wideOk = game::MassManager::WidePassesSupported();
    for (const Case c : {Case{3, false, false}, Case{17, true, false}, Case{21, false, false}, Case{40, false, true},
                         Case{24, true, true}, Case{25, false, true}, Case{33, true, false}, Case{500, false, true},
                         Case{500, true, false}, Case{199, false, true}}) {
        if (c.wide && !wideOk) continue;
        SCOPED_TRACE(testing::Message() << "length " << c.length << (c.crumpled ? " crumpled" : " straight")
                                        << (c.wide ? " wide" : " narrow"));
        game::MassManager& lone = *MakeWorm(false, {0, 0, 0}, 20.0f)->massManager;
        game::MassManager& batched = *MakeWorm(false, {0, 0, 0}, 20.0f)->massManager;
        for (game::MassManager* m : {&lone, &batched}) {
            m->SetSize(c.length);
            if (c.crumpled) {
                Crumple(*m);
            } else {
                const Vec3 back = m->head()->up() * -m->Spacing();
                for (int k = 1; k < m->massCount; ++k) {
                    const auto i = static_cast<std::size_t>(k);
                    m->massPoses[i] = m->massPoses[0] + back * (static_cast<float>(k) * 1.01f);
                    m->massList[i]->SetPosition(m->massPoses[i]);
                }
            }
        }
        const Vec3 tailBefore = lone.massPoses[static_cast<std::size_t>(lone.massCount - 1)];
        std::optional<NarrowPassesOnly> narrow;
        if (!c.wide) narrow.emplace();
        for (int frame = 0; frame < 12; ++frame) {
            for (game::MassManager* m : {&lone, &batched}) {
                m->head()->SetZAngle(m->head()->ZAngle() + 9.0f * std::sin(0.7f * static_cast<float>(frame)));
                m->Move();
            }
            lone.FollowHead();
            game::MassManager* one[] = {&batched};
            game::MassManager::FollowHeads(one);
            ExpectSamePlacements(lone, batched, frame);
        }
        narrow.reset();
        // A straight body laid a little apart is pulled to the last segment: its tail moved.
        if (!c.crumpled) {
            EXPECT_NE(lone.massPoses[static_cast<std::size_t>(lone.massCount - 1)], tailBefore);
        }
        world.Destroy(lone.gameObject());
        world.Destroy(batched.gameObject());
        world.Frame(worm_test::kFrame);
    }
}

}  // namespace
