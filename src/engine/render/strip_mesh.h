#pragma once
// Builds the triangles of a thick line through a list of points: the worm's body, trails.
//
// The centre line is first cleaned of coincident points, then rounded where it turns sharply
// (centripetal Catmull-Rom, only in the segments that need it, so a straight body costs
// nothing extra). Each point gets a miter offset (averaged normals, miter-limited); corners
// beyond the limit get a round fan on their outer side, and both ends get round caps, so the
// line reads as a smooth rounded tube at any thickness. All points coincident: a disc.
//
// Texture u runs along the line (stretched once over its length, or one tile per 1/tiling world
// units) and v across it. Tiles are cut at their seams, so every uv stays inside [0, 1] and the
// backend never needs texture wrapping.
//
// One builder is shared by every strip; its buffers grow once and are reused every frame.

#include <cstdint>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

enum class LineTextureMode { Stretch, Tile };

struct StripStyle {
    TextureId texture;
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // sub-rectangle of the texture (u along, v across)
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tiling = 1;      // Tile: tiles per world unit
    float uOffset = 0;     // shifts the texture along the line (in tiles)
    bool roundCaps = true;
    float miterLimit = 2;  // longest miter, in half widths
    bool smooth = true;    // round sharp turns of the centre line
};

// One drawing pass over the same centre line (outline, body, highlight).
struct StripPass {
    float widthScale = 1;     // times the point's width
    float widthAdd = 0;       // plus this many world units on each side
    float lateralShift = 0;   // moves the pass sideways, in half widths (+: to the left of travel)
    bool textured = true;
    bool overrideColor = false;
    Color color = Color::White();  // with overrideColor: replaces the point colours (alpha multiplies)
    bool caps = true;
    bool lit = true;          // darkened by the global light
    BlendMode blend = BlendMode::Alpha;
};

class StripBuilder {
public:
    static StripBuilder& Shared();

    void Begin();
    void Add(Vec2 position, float halfWidth, const Color& color);
    int inputCount() const { return static_cast<int>(input_.size()); }
    // Prepares the centre line; call once after the points, before the passes.
    void Finish(const StripStyle& style, float pixelsPerUnit);
    void Emit(const RenderContext& context, const StripPass& pass);

private:
    struct Point {
        Vec2 p;
        float hw;
        Color color;
    };
    struct PathPoint {
        Vec2 p;
        float hw;
        Color color;
        Vec2 miter;     // offset direction times the miter factor
        Vec2 dirIn;     // unit direction arriving here (first point: leaving)
        Vec2 dirOut;    // unit direction leaving (last point: arriving)
        float s;        // distance from the start along the line
        bool roundJoin; // corner beyond the miter limit: fan on the outer side
    };

    void Subdivide();
    void ComputeFrames();
    float FoldU(float u) const;
    void PushPair(const RenderContext& ctx, const StripPass& pass, Vec2 centre, Vec2 miter, float hw,
                  std::uint32_t color, float uLocal, bool connect);
    void PushFan(const RenderContext& ctx, const StripPass& pass, Vec2 centre, float hw, Vec2 from, float sweep,
                 Vec2 along, std::uint32_t color, float uLocal, float uSign, int segments, Vec2 lateral);
    std::uint32_t PassColor(const RenderContext& ctx, const StripPass& pass, const Color& c) const;
    int SegmentsFor(float halfWidthWorld, float radians) const;

    std::vector<Point> input_;
    std::vector<Point> clean_;
    std::vector<PathPoint> path_;
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    StripStyle style_;
    float ppu_ = 1;
    float total_ = 0;
    float uPerUnit_ = 1;
    int lastPair_ = -1;
};

}  // namespace engine
