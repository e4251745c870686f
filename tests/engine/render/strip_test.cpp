// The worm's body strip: width along the curve, robustness, round shape and texture mapping.

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/strip_renderer.h"
#include "engine/render/render_test_util.h"

namespace {

using engine::StripRenderer;
using engine::Vec2;
using engine::Vec3;
using render_test::RenderFixture;

class StripTest : public RenderFixture {
protected:
    StripTest() { camera = MakeCamera(10); }  // 96 window pixels per unit
    StripRenderer* MakeStrip() { return world.CreateGameObject("body")->AddComponent<StripRenderer>(); }
    Vec2 ToWorld(Vec2 window) const {
        Vec3 w = camera->WindowToWorldPoint(window);
        return {w.x, w.y};
    }
    // Half the vertical spread of the vertices lying at world x (within a small tolerance).
    float HalfSpreadAt(float x) const {
        float spread = 0;
        for (const auto& v : list.vertices) {
            Vec2 w = ToWorld(v.position);
            if (std::fabs(w.x - x) < 1e-3f) spread = std::max(spread, std::fabs(w.y));
        }
        return spread;
    }
    engine::Camera* camera;
};

TEST_F(StripTest, WidthFollowsTheCurveAndTapersToTheTail) {
    StripRenderer* body = MakeStrip();
    for (int i = 0; i <= 10; ++i) {
        body->SetPositionCount(11);
        body->SetPosition(i, {static_cast<float>(i), 0, 0});
    }
    body->widthCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.2f);
    body->widthMultiplier = 2;  // 2 units at the head, 0.4 at the tail
    engine::RenderFrame(world, list);
    struct Case {
        float x, halfWidth;
    } cases[] = {{1, 0.92f}, {5, 0.6f}, {9, 0.28f}};
    for (const Case& c : cases) EXPECT_NEAR(HalfSpreadAt(c.x), c.halfWidth, 1e-3f) << "at x = " << c.x;
    // Round caps: the head end reaches half its width beyond the first point, the tail half of its.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.vertices) {
        Vec2 w = ToWorld(v.position);
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
    }
    EXPECT_NEAR(minX, -1.0f, 1e-3f);
    EXPECT_NEAR(maxX, 10.2f, 1e-3f);
}

TEST_F(StripTest, CoincidentAndBrokenPointsNeverProduceNaN) {
    StripRenderer* body = MakeStrip();
    body->widthMultiplier = 1;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        bool drawsDisc;
    } cases[] = {
        {"two on one spot", {{2, 2, 0}, {2, 2, 0}}, true},
        {"a single point", {{2, 2, 0}}, true},
        {"a whole body bunched up", std::vector<Vec3>(500, Vec3{-1, 3, 0}), true},
        {"a tail bunched at its end", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}}, false},
        {"doubling back", {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}}, false},
        {"a NaN among them", {{0, 0, 0}, {nan, 1, 0}, {1, 1, 0}}, false},
    };
    for (const Case& c : cases) {
        body->SetPositions(c.points);
        engine::RenderFrame(world, list);
        EXPECT_TRUE(render_test::AllFinite(list)) << c.name;
        EXPECT_FALSE(list.indices.empty()) << c.name;
        if (c.drawsDisc) {
            // A dot as wide as the line: area of a circle of radius 0.5 units (48 px).
            float expected = engine::kPi * 48 * 48;
            EXPECT_NEAR(render_test::TotalArea(list), expected, expected * 0.03f) << c.name;
        }
    }
    body->SetPositionCount(0);
    engine::RenderFrame(world, list);
    EXPECT_TRUE(list.indices.empty());
}

TEST_F(StripTest, SharpCornerStaysRoundWithoutSpikesOrNotches) {
    StripRenderer* body = MakeStrip();
    body->widthMultiplier = 2;     // half width 1 unit
    body->smoothCorners = false;   // the bare corner: the round join has to do the work
    body->SetPositions(std::vector<Vec3>{{-4, 0, 0}, {0, 0, 0}, {-3, 2, 0}});  // a 146-degree hairpin
    engine::RenderFrame(world, list);
    // No vertex strays beyond the miter limit from the corner...
    for (const auto& v : list.vertices) {
        Vec2 w = ToWorld(v.position);
        if (Vec2::Distance(w, {0, 0}) < 3) {
            EXPECT_LE(Vec2::Distance(w, {0, 0}), 2.0f + 1e-3f);
        }
    }
    // ...and the whole disc of the line's half width around the corner is covered.
    for (int k = 0; k < 72; ++k) {
        float a = k * 5 * engine::kDeg2Rad;
        Vec2 p = camera->WorldToWindowPoint({0.95f * std::cos(a), 0.95f * std::sin(a), 0});
        EXPECT_TRUE(render_test::Covered(list, p)) << "gap at " << k * 5 << " degrees";
    }
}

TEST_F(StripTest, CurvesAreSmoothedWhereTheyTurnSharply) {
    StripRenderer* body = MakeStrip();
    body->widthMultiplier = 4;
    // A coarse circle: 45 degrees a step — the outline must not show the octagon. It overlaps
    // itself by a step at each end, where an open line has nothing to bend it round.
    std::vector<Vec3> ring;
    for (int i = -1; i <= 9; ++i) ring.push_back({5 * std::cos(i * engine::kPi / 4), 5 * std::sin(i * engine::kPi / 4), 0});
    body->SetPositions(ring);
    engine::RenderFrame(world, list);
    // The outer rim follows a true circle of radius 7 between the points too: just inside it is
    // covered all the way round (a bare octagon's edges cut in to 6.6), just outside it is not.
    for (int k = 0; k < 180; ++k) {
        float a = k * 2 * engine::kDeg2Rad;
        Vec2 inside = camera->WorldToWindowPoint({6.85f * std::cos(a), 6.85f * std::sin(a), 0});
        Vec2 outside = camera->WorldToWindowPoint({7.15f * std::cos(a), 7.15f * std::sin(a), 0});
        EXPECT_TRUE(render_test::Covered(list, inside)) << k * 2 << " degrees";
        EXPECT_FALSE(render_test::Covered(list, outside)) << k * 2 << " degrees";
    }
}

TEST_F(StripTest, TiledTextureStaysInsideOneTileAndIsCutAtTheSeams) {
    StripRenderer* body = MakeStrip();
    body->texture = engine::Textures::Add(engine::Image(8, 8));
    body->uvMin = {0.25f, 0};
    body->uvMax = {0.75f, 1};  // an atlas cell
    body->textureMode = engine::LineTextureMode::Tile;
    body->textureTiling = 0.7f;  // 7 tiles over 10 units
    body->SetPositions(std::vector<Vec3>{{0, 0, 0}, {4, 0, 0}, {10, 0, 0}});
    engine::RenderFrame(world, list);
    int seams = 0;
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const auto& v = list.vertices[i];
        EXPECT_GE(v.uv.x, 0.25f - 1e-5f);
        EXPECT_LE(v.uv.x, 0.75f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1 + 1e-5f);
        // A seam: a vertex closing a tile at its right edge and one opening the next on the same spot.
        if (i + 2 < list.vertices.size() && std::fabs(v.uv.x - 0.75f) < 1e-5f &&
            std::fabs(list.vertices[i + 2].uv.x - 0.25f) < 1e-5f &&
            Vec2::Distance(v.position, list.vertices[i + 2].position) < 1e-3f)
            ++seams;
    }
    EXPECT_EQ(seams, 2 * 6);  // both edges of the strip, between 7 tiles
}

TEST_F(StripTest, FiveHundredPointsBuildInOnePassWithBoundedGeometry) {
    StripRenderer* body = MakeStrip();
    body->widthMultiplier = 1.3f;
    body->outlineWidth = 0.08f;
    std::vector<Vec3> chain;
    for (int i = 0; i < 500; ++i) chain.push_back({i * 0.02f - 5, std::sin(i * 0.01f) * 2, 0});
    body->SetPositions(chain);
    engine::RenderFrame(world, list);
    EXPECT_TRUE(render_test::AllFinite(list));
    // Two passes (outline, body) of two vertices a point plus the caps: no runaway subdivision.
    EXPECT_LT(list.vertices.size(), 2u * (2 * 500 + 200));
    ASSERT_EQ(list.commands.size(), 1u);  // both passes untextured, so they share a command
    // The outline pass comes first and is darker.
    EXPECT_LT(render_test::Channel(list.vertices.front().color, 3), 255);
    EXPECT_EQ(list.vertices.back().color, engine::PackColor(engine::Color::White()));
}

}  // namespace
