// The segment chain: growth and thickening, shortening, exact sizes, following without pushing
// apart, speed, the corpse, parking a hidden body, and the collider cover of a body.

#include <cmath>
#include <vector>

#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "game/worm/worm_test_world.h"

namespace {

using worm_test::WormWorld;
using engine::Vec2;
using engine::Vec3;

using WormBody = WormWorld;

int EnabledBoxes(const game::MassManager& m, std::vector<int>* wrong = nullptr) {
    int enabled = 0;
    for (int k = 1; k < m.massCount; ++k) {
        auto* box = m.massList[static_cast<std::size_t>(k)]->gameObject()->GetComponent<engine::BoxCollider2D>();
        const bool on = box && box->enabled();
        enabled += on ? 1 : 0;
        if (wrong && on != (k % 3 == 0)) wrong->push_back(k);
    }
    return enabled;
}

TEST_F(WormBody, TemplateStartsWithThirtySegmentsAndEveryThirdColliderOn) {
    game::WormManager* worm = MakeWorm(true);
    const game::MassManager& m = *worm->massManager;
    EXPECT_EQ(m.massCount, game::WormTemplates::kStartLength);
    EXPECT_EQ(m.massList[0]->gameObject()->tag, "Head");
    EXPECT_EQ(m.massList[1]->gameObject()->tag, "Mass");
    ASSERT_TRUE(m.lineRenderer);
    std::vector<int> wrong;
    EnabledBoxes(m, &wrong);
    EXPECT_TRUE(wrong.empty()) << "segment " << (wrong.empty() ? -1 : wrong[0]) << " breaks the every-third rule";
    engine::Transform* head = m.head();
    EXPECT_EQ(head->GetChild(4)->gameObject()->tag, "MagneticField");
    EXPECT_NE(head->GetChild(5)->gameObject()->GetComponent<engine::TrailRenderer>(), nullptr);
}

// However the pool came by the segments a new worm's template takes (made on the spot, reserved
// ahead and never shown, or returned by a worm that shrank, with the collider switch of the place
// they had there), the body has a collider on every third segment only, each in the physics
// exactly while it is on and shown, and none once the body is hidden.
TEST_F(WormBody, ATemplateBodyFromThePoolHasTheColliderCoverOfAFreshOne) {
    enum class Source { Fresh, Reserved, Returned };
    for (Source source : {Source::Fresh, Source::Reserved, Source::Returned}) {
        SCOPED_TRACE(static_cast<int>(source));
        if (source == Source::Reserved) world.pool().Reserve(game::WormTemplates::kMass, 200);
        if (source == Source::Returned) {
            // 30 segments go back tail first, so the next body starts with the old 30, 31, 32, …
            game::WormManager* earlier = MakeWorm(false, {-20, 0, 0});
            earlier->SetSize(60);
            earlier->SetSize(30);
            world.Frame(worm_test::kFrame);
        }
        game::WormManager* worm = MakeWorm(false, {20, 0, 0});
        world.Frame(worm_test::kFrame);
        const game::MassManager& m = *worm->massManager;
        std::vector<int> wrong;
        EnabledBoxes(m, &wrong);
        EXPECT_TRUE(wrong.empty()) << "segment " << (wrong.empty() ? -1 : wrong[0]) << " breaks the every-third rule";
        for (int k = 1; k < m.massCount; ++k) {
            auto* box = m.massList[static_cast<std::size_t>(k)]->gameObject()->GetComponent<engine::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->backendId != 0, k % 3 == 0) << "segment " << k;
        }
        worm->ActiveBody(false);
        for (int k = 1; k < m.massCount; ++k) {
            const engine::GameObject* seg = m.massList[static_cast<std::size_t>(k)]->gameObject();
            EXPECT_FALSE(seg->activeInHierarchy()) << "segment " << k;
            EXPECT_EQ(seg->GetComponent<engine::BoxCollider2D>()->backendId, 0u) << "segment " << k;
        }
        world.Destroy(worm->gameObject());
        world.Frame(worm_test::kFrame);
    }
}

TEST_F(WormBody, FirstMealAddsASegmentAndEveryMealThickens) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    engine::Transform* last = m.GrowUp();
    EXPECT_EQ(m.massCount, 31);
    EXPECT_EQ(last, m.tail());
    EXPECT_FLOAT_EQ(m.lengthenRate, 0.984f);
    EXPECT_FLOAT_EQ(m.scaleSize, 1.0032f);
    EXPECT_EQ(m.lineRenderer->positionCount(), 31);

    m.lengthenRate = 0;  // no segment can be added, the worm still thickens
    m.GrowUp();
    EXPECT_EQ(m.massCount, 31);
    EXPECT_NEAR(m.scaleSize, 1.0064f, 1e-6f);
    EXPECT_FLOAT_EQ(m.head()->localScale().x, m.scaleSize);
}

TEST_F(WormBody, GrowthProbabilityIsTheLengthenRate) {
    game::MassManager& m = *MakeWorm(false)->massManager;
    for (float rate : {0.2f, 0.5f, 0.85f}) {
        int added = 0;
        const int trials = 1500;
        for (int i = 0; i < trials; ++i) {
            m.lengthenRate = rate;
            const int before = m.massCount;
            m.GrowUp();
            added += m.massCount - before;
            m.SetSize(30);
        }
        EXPECT_NEAR(static_cast<float>(added) / trials, rate, 0.04f) << "lengthenRate " << rate;
    }
}

TEST_F(WormBody, ShortenOneKeepsThirtyAndOnlyThinsWhenItRemoves) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    struct Case {
        int length;
        float rate;
        int expectLength;
        bool thins;
    };
    for (const Case c : {Case{30, 5.0f, 30, false}, Case{25, 5.0f, 25, false}, Case{31, 0.0f, 31, false},
                         Case{31, 5.0f, 30, true}, Case{60, 5.0f, 59, true}}) {
        m.SetSize(c.length);
        m.scaleSize = 1.5f;
        m.lengthenRate = c.rate;
        m.ShortenOne();
        EXPECT_EQ(m.massCount, c.length == 25 ? 25 : c.expectLength) << c.length;
        EXPECT_FLOAT_EQ(m.scaleSize, c.thins ? 1.4975f : 1.5f) << c.length;
        EXPECT_FLOAT_EQ(m.lengthenRate, c.thins ? c.rate / 0.984f : c.rate) << c.length;
    }
}

TEST_F(WormBody, GrowingThenShorteningRestoresTheRate) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    m.lengthenRate = 1.5f;  // above 1: every meal adds and every boost step removes
    for (int i = 0; i < 10; ++i) m.GrowUp();
    EXPECT_EQ(m.massCount, 40);
    EXPECT_NEAR(m.lengthenRate, 1.5f * std::pow(0.984f, 10.0f), 1e-5f);
    for (int i = 0; i < 10; ++i) m.ShortenOne();
    EXPECT_EQ(m.massCount, 30);
    EXPECT_NEAR(m.lengthenRate, 1.5f, 1e-5f);
    EXPECT_NEAR(m.scaleSize, 1.0f + 10 * 0.0032f - 10 * 0.0025f, 1e-5f);
    std::vector<int> wrong;
    EnabledBoxes(m, &wrong);
    EXPECT_TRUE(wrong.empty());
}

TEST_F(WormBody, SetSizeScalesAndKeepsTheRate) {
    game::MassManager& m = *MakeWorm(false)->massManager;
    const Vec3 tailBefore = m.massPoses[29];
    m.lengthenRate = 0.7f;
    m.SetSize(80);
    EXPECT_EQ(m.massCount, 80);
    EXPECT_NEAR(m.scaleSize, 1.565f, 0.001f);
    EXPECT_FLOAT_EQ(m.lengthenRate, 0.7f);
    for (int k = 30; k < 80; ++k) EXPECT_EQ(m.massPoses[static_cast<std::size_t>(k)], tailBefore) << k;
    EXPECT_FLOAT_EQ(m.massList[79]->localScale().x, m.scaleSize);
    std::vector<int> wrong;
    EnabledBoxes(m, &wrong);
    EXPECT_TRUE(wrong.empty());

    struct Case {
        int length;
        float scale;
    };
    for (const Case c :
         {Case{20, 1.0f}, Case{30, 1.0f}, Case{50, 1.196f}, Case{100, 1.872f}, Case{153, 3.0f}, Case{300, 3.0f}}) {
        m.SetSize(c.length);
        EXPECT_EQ(m.massCount, c.length);
        EXPECT_NEAR(m.scaleSize, c.scale, 0.002f) << c.length;
    }
    Run(1);  // pool returns happen at the end of the frame
    EXPECT_EQ(world.pool().CountLive(game::WormTemplates::kMass), 300 - 1 + 0);
    m.SetSize(20);
    Run(1);
    EXPECT_EQ(world.pool().CountLive(game::WormTemplates::kMass), 19);

    m.SetSize(900);  // beyond the capacity
    EXPECT_EQ(m.massCount, game::MassManager::kCapacity);
    EXPECT_TRUE(log.Contains("cannot have 900 segments"));
}

TEST_F(WormBody, GrowthStopsAtTheCapacity) {
    game::MassManager& m = *MakeWorm(false)->massManager;
    m.SetSize(game::MassManager::kCapacity);
    m.lengthenRate = 5;
    m.GrowUp();
    EXPECT_EQ(m.massCount, game::MassManager::kCapacity);
}

TEST_F(WormBody, FollowKeepsSpacingAndNeverPushesApart) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    // Too close: nobody moves.
    LayStraight(m, 0.3f);
    const std::vector<Vec3> before(m.massPoses.begin(), m.massPoses.begin() + m.massCount);
    m.FollowHead();
    for (int k = 1; k < m.massCount; ++k)
        EXPECT_EQ(m.massPoses[static_cast<std::size_t>(k)], before[static_cast<std::size_t>(k)]) << k;

    // Too far, and off to the side: pulled along the line to the predecessor, to the spacing.
    LayStraight(m, 2.0f);
    m.massPoses[5].x += 1.0f;
    const Vec3 pred4 = m.massPoses[4];
    const Vec3 old5 = m.massPoses[5];
    m.FollowHead();
    const float s = m.Spacing();
    for (int k = 1; k < m.massCount; ++k) {
        const Vec3 d = m.massPoses[static_cast<std::size_t>(k)] - m.massPoses[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(std::hypot(d.x, d.y), s, 1e-4f) << k;
        EXPECT_EQ(m.massList[static_cast<std::size_t>(k)]->position(), m.massPoses[static_cast<std::size_t>(k)]);
    }
    // Segment 5 lies on the line from its old place toward segment 4's new place.
    const Vec3 new4 = m.massPoses[4];
    const Vec3 new5 = m.massPoses[5];
    const float cross = (old5.x - new4.x) * (new5.y - new4.y) - (old5.y - new4.y) * (new5.x - new4.x);
    EXPECT_NEAR(cross, 0.0f, 1e-3f);
    (void)pred4;
    // The tail tapers; the line gets every point.
    EXPECT_EQ(m.lineRenderer->positionCount(), m.massCount);
    const auto& curve = m.lineRenderer->widthCurve;
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.6f * m.timeSine * m.lineRendererWidthModifier, 1e-4f);
}

// Following many worms in one call gives exactly what following each on its own gives: worms of
// many lengths (one full batch and a remainder), bodies partly heaped at the tail, and a worm
// under a moved, turned parent.
TEST_F(WormBody, FollowingManyAtOnceMatchesFollowingEachAlone) {
    engine::GameObject* holder = world.CreateGameObject("Holder");
    holder->transform().SetPosition({3, -2, 0});
    holder->transform().SetZAngle(30);
    constexpr int kWorms = 11;
    std::vector<game::MassManager*> alone, together;
    for (std::vector<game::MassManager*>* set : {&alone, &together})
        for (int i = 0; i < kWorms; ++i) {
            engine::Transform* parent = i == 4 ? &holder->transform() : nullptr;
            game::WormManager* worm =
                MakeWorm(false, {static_cast<float>(i) * 7.0f, 0, 0}, static_cast<float>(i) * 33.0f, parent);
            worm->SetSize(20 + 37 * i);  // grown segments start heaped at the tail
            set->push_back(worm->massManager);
        }
    for (int frame = 0; frame < 90; ++frame) {
        for (std::vector<game::MassManager*>* set : {&alone, &together})
            for (int i = 0; i < kWorms; ++i) {
                game::MassManager& m = *(*set)[static_cast<std::size_t>(i)];
                m.head()->SetZAngle(m.head()->ZAngle() + 4.0f * std::sin(0.1f * static_cast<float>(frame + 5 * i)));
                m.Move();
            }
        for (game::MassManager* m : alone) m->FollowHead();
        game::MassManager::FollowHeads(together);
    }
    for (int i = 0; i < kWorms; ++i) {
        const game::MassManager& a = *alone[static_cast<std::size_t>(i)];
        const game::MassManager& b = *together[static_cast<std::size_t>(i)];
        ASSERT_EQ(a.massCount, b.massCount);
        EXPECT_EQ(a.timeSine, b.timeSine) << "worm " << i;
        for (int k = 0; k < a.massCount; ++k) {
            const auto ku = static_cast<std::size_t>(k);
            ASSERT_EQ(a.massPoses[ku], b.massPoses[ku]) << "worm " << i << " segment " << k;
            const engine::Quat qa = a.massList[ku]->localRotation();
            const engine::Quat qb = b.massList[ku]->localRotation();
            ASSERT_TRUE(qa.z == qb.z && qa.w == qb.w) << "worm " << i << " segment " << k;
            ASSERT_EQ(a.massList[ku]->localScale(), b.massList[ku]->localScale()) << "worm " << i << " segment " << k;
        }
        const auto& ca = a.lineRenderer->widthCurve;
        const auto& cb = b.lineRenderer->widthCurve;
        ASSERT_EQ(ca.length(), cb.length());
        for (int k = 0; k < ca.length(); ++k) ASSERT_EQ(ca[k].value, cb[k].value) << "worm " << i << " key " << k;
    }
    // The bodies did unroll: a long worm's neck is at the spacing behind its head.
    const game::MassManager& longest = *together.back();
    EXPECT_NEAR((longest.massPoses[1] - longest.massPoses[0]).xy().Magnitude(), longest.Spacing(), 1e-3f);
}

TEST_F(WormBody, SegmentsTurnTowardTheirPredecessor) {
    game::WormManager* worm = MakeWorm(false);
    game::MassManager& m = *worm->massManager;
    // A body lying along +x behind a head facing -x: after a few frames each segment's up axis
    // points at its predecessor.
    for (int k = 1; k < m.massCount; ++k) {
        m.massPoses[static_cast<std::size_t>(k)] = {static_cast<float>(k) * m.Spacing(), 0, 0};
        m.massList[static_cast<std::size_t>(k)]->SetPosition(m.massPoses[static_cast<std::size_t>(k)]);
    }
    for (int i = 0; i < 40; ++i) m.FollowHead();
    const Vec3 up = m.massList[10]->up();
    EXPECT_NEAR(up.x, -1.0f, 1e-3f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
}

TEST_F(WormBody, BoostAndSpeedGiveOnePointEightTimesNeverMore) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    struct Case {
        bool mad, speed;
        float perSecond;
    };
    for (const Case c : {Case{false, false, 10}, Case{true, false, 18}, Case{false, true, 18}, Case{true, true, 18}}) {
        m.IsMad = c.mad;
        m.IsSpeedUp = c.speed;
        EXPECT_FLOAT_EQ(m.Velocity(), c.perSecond);
        const Vec3 start = m.massPoses[0];
        for (int i = 0; i < 60; ++i) Steer(*m.GetComponent<game::WormManager>(), 0);
        EXPECT_NEAR(m.massPoses[0].y - start.y, c.perSecond, 0.01f);
        EXPECT_EQ(m.head()->position(), m.massPoses[0]);
    }
}

TEST_F(WormBody, CorpseIsOnePiecePerFourSegments) {
    game::MassManager& m = *MakeWorm(false)->massManager;
    struct Case {
        int length;
        int pieces;
        int price;
    };
    std::vector<game::CorpsePiece> out;
    for (const Case c : {Case{30, 8, 110}, Case{19, 5, 0}, Case{80, 20, 610}, Case{1, 1, -180}}) {
        m.SetSize(c.length);
        m.CorpsePieces(out);
        ASSERT_EQ(static_cast<int>(out.size()), c.pieces) << c.length;
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].price, c.price);
            EXPECT_EQ(out[i].sortLayer, static_cast<int>(4 * i));
            EXPECT_EQ(out[i].position, m.massPoses[4 * i]);
        }
    }
}

TEST_F(WormBody, ParkingPointsLieOnTheFarSideOfTheSquare) {
    struct Case {
        Vec2 head, player, expect;
    };
    for (const Case c : {
             Case{{0, 10}, {0, 0}, {0, 200}},     // straight above the player
             Case{{5, -10}, {5, 0}, {5, -200}},   // straight below
             Case{{10, 0}, {0, 0}, {200, 0}},     // right: vy = 0
             Case{{-10, 3}, {0, 3}, {-200, 3}},   // left
             Case{{10, 10}, {0, 0}, {200, 200}},  // the corner
             Case{{20, 1}, {0, 0}, {200, 10}},    // shallow: the top edge is out of reach
             Case{{3, 4}, {3, 4}, {150, 200}},    // no direction from the player: away from the centre
         }) {
        const Vec2 p = game::MassManager::ParkingPoint(c.head, c.player);
        EXPECT_NEAR(p.x, c.expect.x, 1e-3f) << c.head.x << "," << c.head.y;
        EXPECT_NEAR(p.y, c.expect.y, 1e-3f) << c.head.x << "," << c.head.y;
    }
}

TEST_F(WormBody, HiddenBodyIsParkedAndUnrollsAwayFromThePlayer) {
    game::WormManager* player = MakeWorm(true, {0, 0, 0});
    game::WormManager* bot = MakeWorm(false, {0, 20, 0});
    (void)player;
    game::MassManager& m = *bot->massManager;
    bot->ActiveBody(false);
    EXPECT_FALSE(m.IsBodyActive);
    for (int k = 1; k < m.massCount; ++k) {
        EXPECT_FALSE(m.massList[static_cast<std::size_t>(k)]->gameObject()->activeSelf());
        EXPECT_EQ(m.massPoses[static_cast<std::size_t>(k)].xy(), (Vec2{0, 200}));
    }
    EXPECT_TRUE(m.head()->gameObject()->activeSelf());
    EXPECT_FALSE(m.lineRenderer->enabled());
    // A segment grown while hidden is hidden too.
    m.lengthenRate = 5;
    EXPECT_FALSE(m.GrowUp()->gameObject()->activeSelf());

    bot->ActiveBody(true);
    m.FollowHead();
    EXPECT_TRUE(m.lineRenderer->enabled());
    for (int k = 1; k < m.massCount; ++k) {
        const Vec3 p = m.massPoses[static_cast<std::size_t>(k)];
        EXPECT_TRUE(m.massList[static_cast<std::size_t>(k)]->gameObject()->activeSelf());
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.y, 20.0f + m.Spacing() * static_cast<float>(k), 1e-3f) << k;
    }
}

TEST_F(WormBody, MadBreathingDoublesAndHalvesBack) {
    game::MassManager& m = *MakeWorm(true)->massManager;
    m.SetMadBreathe(true);
    EXPECT_EQ(m.breatheSpeed, 10);
    EXPECT_FLOAT_EQ(m.breatheStrength, 0.08f);
    m.SetMadBreathe(false);
    EXPECT_EQ(m.breatheSpeed, 5);
    EXPECT_FLOAT_EQ(m.breatheStrength, 0.05f);
    m.breatheSpeed = 3;
    m.SetMadBreathe(false);
    EXPECT_EQ(m.breatheSpeed, 1);  // integer halving, toward zero
}

TEST_F(WormBody, BreathingStaysWithinItsStrength) {
    game::WormManager* worm = MakeWorm(true);
    game::MassManager& m = *worm->massManager;
    m.SetSize(90);
    for (int frame = 0; frame < 90; ++frame) {
        Steer(*worm, 0);
        for (int k = 1; k < m.massCount; ++k) {
            const float f = m.massList[static_cast<std::size_t>(k)]->localScale().x / m.scaleSize;
            const float expect = 1.0f + m.breatheStrength * std::sin(m.timeAngle - m.breatheStep * engine::kPi *
                                                                                       static_cast<float>(k) / 15.0f);
            ASSERT_NEAR(f, expect, 2e-4f) << "segment " << k;
        }
    }
}

// A head crossing a body anywhere between two of its enabled colliders touches one of them, for
// any thickness and for straight, turning and wavy bodies. The crossing head is the thinnest one
// and is sampled where the physics sees it: at most two frames of boosting apart, so within 0.3
// units of the point where its path crosses the body's centre line, from any direction.
TEST_F(WormBody, NoHeadSlipsBetweenTheCollidersOfABody) {
    struct Shape {
        const char* name;
        int length;
        float turn;  // degrees per second
        float wave;  // seconds between turn reversals; 0: none
        bool boost;
        float strength;  // breathing strength (the boost breathes harder)
    };
    const Shape shapes[] = {
        {"straight", 30, 0, 0, false, 0.05f},         {"straight thick", 153, 0, 0, false, 0.08f},
        {"circle", 30, 240, 0, false, 0.05f},         {"circle boost", 60, 240, 0, true, 0.08f},
        {"circle medium", 100, 240, 0, false, 0.05f}, {"circle thick", 160, 240, 0, true, 0.08f},
        {"wave", 50, 240, 0.4f, false, 0.05f},        {"wave thick", 200, 240, 0.6f, true, 0.08f},
        {"zigzag", 80, 240, 0.2f, true, 0.08f},
    };
    const float probeRadius = game::WormTemplates::kHeadRadius;
    const float jitter = 2.0f * 18.0f / 60.0f / 2.0f;
    const engine::LayerMask mass = engine::LayerMask::GetMask({"Mass"});
    for (const Shape& shape : shapes) {
        engine::Random::Seed(3);
        game::WormManager* worm = MakeWorm(false, {0, 0, 0});
        game::MassManager& m = *worm->massManager;
        m.SetSize(shape.length);
        LayStraight(m);
        m.breatheStrength = shape.strength;
        m.IsMad = shape.boost;
        float turn = shape.turn;
        float sinceFlip = 0;
        int misses = 0;
        // Let the body take its shape, then check at several moments of the breathing.
        const int settle = static_cast<int>(m.massCount * m.Spacing() / m.Velocity() * 60) + 30;
        for (int frame = 0; frame < settle + 24; ++frame) {
            sinceFlip += static_cast<float>(worm_test::kFrame);
            if (shape.wave > 0 && sinceFlip >= shape.wave) {
                turn = -turn;
                sinceFlip = 0;
            }
            Steer(*worm, turn);
            if (frame < settle || frame % 6 != 0) continue;
            const int firstBox = 3;
            const int lastBox = (m.massCount - 1) / 3 * 3;
            for (int k = firstBox; k < lastBox; ++k) {
                const Vec3 a = m.massList[static_cast<std::size_t>(k)]->position();
                const Vec3 b = m.massList[static_cast<std::size_t>(k + 1)]->position();
                for (int t = 0; t <= 4; ++t) {
                    const Vec3 p = Vec3::Lerp(a, b, static_cast<float>(t) / 4.0f);
                    for (int dir = 0; dir < 12; ++dir) {
                        const float ang = static_cast<float>(dir) * engine::kPi / 6.0f;
                        const Vec2 q{p.x + jitter * std::cos(ang), p.y + jitter * std::sin(ang)};
                        std::vector<engine::Collider2D*> hits;
                        engine::Physics2D::OverlapCircleAll(q, probeRadius, mass, hits);
                        bool ours = false;
                        for (engine::Collider2D* c : hits) ours = ours || c->transform().parent() == &worm->transform();
                        if (!ours) ++misses;
                    }
                }
            }
        }
        EXPECT_EQ(misses, 0) << shape.name << " (thickness " << m.scaleSize << ")";
        world.Destroy(worm->gameObject());
        Run(1);
    }
}

}  // namespace
