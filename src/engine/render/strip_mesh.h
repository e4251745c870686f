#pragma once
// Builds the triangles of a thick line through a list of points: the worm's body, trails.
//
// The centre line is first cleaned of coincident points, then rounded where it turns sharply
// (centripetal Catmull-Rom, only in the segments that need it, so a straight body costs
// nothing extra). Each point gets a miter offset (averaged normals, miter-limited); corners
// beyond the limit get a round fan on their outer side, and both ends get round caps, so the
// line reads as a smooth rounded tube at any thickness. All points coincident: a disc.
//
// Points that add nothing on screen are dropped before any triangle is made: a point whose
// removal moves neither edge of the line (nor its colour) by more than a fraction of a window
// pixel, within a short reach, is merged into its neighbours. A dense chain of masses costs
// triangles for its shape, not for its point count. Texture u keeps the true distance along
// the original points, so the skin does not slide when points are dropped.
//
// The passes over one line (outline, body, highlight) share its frames in window space: each
// pass only scales the offsets and writes its vertices straight into the draw list.
//
// Texture u runs along the line (stretched once over its length, or one tile per 1/tiling world
// units) and v across it. Tiles are cut at their seams, so every uv stays inside [0, 1] and the
// backend never needs texture wrapping.
//
// Ends that lie off the screen are cut away after the line is measured, so texture u (true
// distance from the first point) does not move with the cut.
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
    float tiling = 1;   // Tile: tiles per world unit
    float uOffset = 0;  // shifts the texture along the line (in tiles)
    bool roundCaps = true;
    float miterLimit = 2;  // longest miter, in half widths
    bool smooth = true;    // round sharp turns of the centre line
    // The world rectangle the camera sees (empty: the whole line is built). The ends of the line
    // that lie wholly outside it are left out, with no caps where they are cut: a body that runs
    // off the screen costs triangles only for the part on it.
    Rect view;
    float viewMargin = 0;  // world units the widest pass reaches beyond the half width (outline)
};

// One drawing pass over the same centre line (outline, body, highlight).
struct StripPass {
    float widthScale = 1;    // times the point's width
    float widthAdd = 0;      // plus this many world units on each side
    float lateralShift = 0;  // moves the pass sideways, in half widths (+: to the left of travel)
    bool textured = true;
    bool overrideColor = false;
    Color color = Color::White();  // with overrideColor: replaces the point colours (alpha multiplies)
    bool caps = true;
    bool lit = true;  // darkened by the global light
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
        Vec2 miter;      // offset direction times the miter factor
        Vec2 dirIn;      // unit direction arriving here (first point: leaving)
        Vec2 dirOut;     // unit direction leaving (last point: arriving)
        float s;         // distance from the start along the line
        bool roundJoin;  // corner beyond the miter limit: fan on the outer side
    };
    // A path point in window pixels for the current frame's camera.
    struct WindowPoint {
        Vec2 p;      // the centre
        Vec2 miter;  // the miter offset for a half width of one world unit
    };
    // Where a pass writes: straight into the draw list, past its old end.
    struct Out {
        DrawVertex* v;
        std::uint32_t* i;
        std::uint32_t base;    // index of v[0] in the draw list
        std::uint32_t vn = 0;  // vertices written
        std::uint32_t in = 0;  // indices written
        int lastPair = -1;     // first vertex of the last pair, for connecting the next one
    };

    void Subdivide();
    void MeasureLength();
    void TrimToView();
    void Decimate();
    void ComputeFrames();
    void PrepareWindow(const RenderContext& ctx);
    float FoldU(float u) const;
    void PushPair(Out& out, const StripPass& pass, Vec2 centre, Vec2 offset, std::uint32_t color, float uLocal,
                  bool connect) const;
    void PushFan(Out& out, const RenderContext& ctx, const StripPass& pass, Vec2 centre, float hw, Vec2 from,
                 float sweep, Vec2 along, std::uint32_t color, float uLocal, float uSign, int segments,
                 Vec2 lateral) const;
    std::uint32_t PassColor(const RenderContext& ctx, const StripPass& pass, const Color& c) const;
    int SegmentsFor(float halfWidthWorld, float radians) const;

    std::vector<Point> input_;
    std::vector<Point> clean_;
    std::vector<PathPoint> path_;
    std::vector<Vec2> normals_;        // Decimate: unit normals of the undecimated path
    std::vector<std::uint32_t> keep_;  // Decimate: the points kept
    std::vector<WindowPoint> window_;
    Affine2 windowMap_;  // the map window_ was made with
    bool windowReady_ = false;
    StripStyle style_;
    float ppu_ = 1;
    float total_ = 0;
    float uPerUnit_ = 1;
    int roundJoins_ = 0;
    bool capStart_ = true, capEnd_ = true;  // false where TrimToView cut the line off
};

}  // namespace engine
