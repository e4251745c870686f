// The worm's body strip: width along the curve, robustness, round shape and texture mapping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
    body->widthMultiplier = 2;    // half width 1 unit
    body->smoothCorners = false;  // the bare corner: the round join has to do the work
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
    for (int i = -1; i <= 9; ++i)
        ring.push_back({5 * std::cos(i * engine::kPi / 4), 5 * std::sin(i * engine::kPi / 4), 0});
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

// A body that runs off the screen is built only where it shows: what is seen stays the same
// (coverage, texture along the body), the ends off the screen cost nothing and get no caps.
TEST_F(StripTest, EndsOffTheScreenAreLeftOutWithoutChangingWhatShows) {
    const engine::Rect view = camera->VisibleWorldRect();  // about +-5.6 by +-10 units
    const float hw = 0.5f, tiling = 0.7f;
    const engine::TextureId skin = engine::Textures::Add(engine::Image(8, 8));
    // The body pass of a line of points, cut to `cut` (empty: the whole line).
    auto build = [&](const std::vector<Vec2>& points, const engine::Rect& cut, engine::DrawList& out) {
        out.Clear();
        engine::RenderContext ctx;
        ctx.list = &out;
        ctx.worldToWindow = camera->WorldToWindowMatrix();
        ctx.pixelsPerUnit = ctx.worldToWindow.a;
        ctx.visible = view;
        engine::StripBuilder& builder = engine::StripBuilder::Shared();
        builder.Begin();
        for (Vec2 p : points) builder.Add(p, hw, engine::Color::White());
        engine::StripStyle style;
        style.texture = skin;
        style.textureMode = engine::LineTextureMode::Tile;
        style.tiling = tiling;
        style.view = cut;
        builder.Finish(style, ctx.pixelsPerUnit);
        builder.Emit(ctx, engine::StripPass{});
    };
    auto line = [](Vec2 from, Vec2 to, int count) {
        std::vector<Vec2> points;
        for (int i = 0; i < count; ++i) points.push_back(Vec2::Lerp(from, to, static_cast<float>(i) / (count - 1)));
        return points;
    };
    std::vector<Vec2> outAndBack = line({-3, 0}, {-3, 14}, 60);  // up off the top and back down
    for (const Vec2& p : line({-2, 14}, {-2, 0}, 60)) outAndBack.push_back(p);
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        bool cut;  // expected to be built with fewer vertices
    } cases[] = {
        {"off the left edge", line({-30, 0}, {3, 0}, 400), true},
        {"off both edges, wavy", {}, true},
        {"wholly on the screen", line({-4, 1}, {4, -1}, 200), false},
        {"out and back in", outAndBack, false},
    };
    for (int i = 0; i < 600; ++i) {
        float x = -30 + i * 0.1f;
        cases[1].points.push_back({x, 0.8f * std::sin(x * 1.3f)});
    }
    engine::DrawList whole, cut;
    for (const Case& c : cases) {
        build(c.points, {}, whole);
        build(c.points, view, cut);
        ASSERT_FALSE(cut.vertices.empty()) << c.name;
        if (c.cut) {
            EXPECT_LT(cut.vertices.size() * 2, whole.vertices.size()) << c.name;
        } else {
            EXPECT_EQ(cut.vertices.size(), whole.vertices.size()) << c.name;
        }
        // The same pixels covered across the band the line crosses on the screen. Points are
        // dropped from a different first point, so an edge may move by a pixel on a curve:
        // a sample or two may differ there, a missing piece would differ in hundreds.
        int samples = 0, covered = 0, differ = 0;
        for (float wx = 2; wx < 1080; wx += 9)
            for (float wy = 860; wy < 1060; wy += 10) {
                const bool inWhole = render_test::Covered(whole, {wx, wy});
                differ += render_test::Covered(cut, {wx, wy}) != inWhole;
                ++samples;
                covered += inWhole;
            }
        EXPECT_LE(differ * 100, samples) << c.name;
        EXPECT_GT(covered, samples / 20) << c.name;  // the band really has the line in it
    }
    // The skin stays where it was along a cut line: an edge vertex at x on the straight line from
    // x = -30 carries the tile position of its distance from there (or closes a tile at 1).
    build(cases[0].points, view, cut);
    int checked = 0;
    for (const auto& v : cut.vertices) {
        const Vec2 w = ToWorld(v.position);
        if (std::fabs(std::fabs(w.y) - hw) > 1e-3f || !view.Contains({w.x, 0})) continue;
        const float tiles = (w.x + 30) * tiling;
        const float local = tiles - std::floor(tiles);
        const bool atSeam = local < 1e-3f || local > 1 - 1e-3f;
        if (atSeam) {
            EXPECT_TRUE(v.uv.x < 1e-3f || v.uv.x > 1 - 1e-3f) << "at x = " << w.x;
        } else {
            EXPECT_NEAR(v.uv.x, local, 2e-3f) << "at x = " << w.x;
        }
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
