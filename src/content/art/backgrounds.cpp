/*
 * Draws square background tiles that can be laid side by side without a visible seam.
 * BackgroundTile fits the size, clears the image to the style's base colour and hands the canvas
 * to one drawing function, which blends its shapes over that colour. Regular patterns divide the
 * tile into whole steps, so what leaves one edge continues at the opposite one; scattered shapes
 * go through Wrapped, which repeats them a tile away. Variation comes from constant seeds and a
 * hash of the cell position.
 */
#include "content/art/sizes.h"
#include "content/art/backgrounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "content/art/canvas.h"
#include "content/art/random.h"

namespace content::art {
namespace {

// Indexed by the style's value, so the order must follow the enum. If the count grows without a
// new row, the last entries are value-initialised rather than reported as an error.
constexpr std::array<Color, kBackgroundCount> kBases = {
    Rgb(0x1D2152),  // hexes: navy
    Rgb(0x221A4D),  // dots: indigo-violet
    Rgb(0x132C4F),  // waves: deep sea
    Rgb(0x100F2E),  // stars: midnight
    Rgb(0x2A1D58),  // diamonds: plum
    Rgb(0x172A5C),  // grid: blueprint
    Rgb(0x12334A),  // bubbles: teal night
    Rgb(0x24204F),  // triangles: dusk
};

// Draws `draw(dx, dy)` at the nine tile offsets so shapes crossing an edge wrap around.
template <class F>
void Wrapped(float size, F&& draw) {
    // With a tile of 256, a circle of radius 20 at x = 250 runs out to 270; its copy at offset
    // -256 sits at -6 and fills the left edge up to 14. Callers draw their random numbers before
    // calling this, because numbers drawn inside the callback would make the nine copies differ.
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) draw(static_cast<float>(i) * size, static_cast<float>(j) * size);
    }
}

// Per-cell shade variation that repeats with the tile (cell indices taken modulo the counts).
float CellShade(int cx, int cy, int nx, int ny, std::uint64_t salt) {
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again: column -1 of 8 becomes 7, the column it must match on the far side.
    const int x = ((cx % nx) + nx) % nx;
    const int y = ((cy % ny) + ny) % ny;
    // Each wrapped cell gets its own number, y * nx + x, and the salt keeps patterns with the same
    // cell counts from sharing shades. The low 16 bits are then scaled to 0..1, both ends
    // included.
    const std::uint64_t h = HashMix(salt * 1315423911u + static_cast<std::uint64_t>(y * nx + x));
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// Works pixel by pixel: finds the nearest and second nearest cell centre, and from those two the
// distance to the wall between them. Odd rows are shifted by half a cell, so the row count must
// stay even; otherwise the row below the tile would not line up with row 0.
void DrawHexes(Canvas& canvas, float S, const Color& base) {
    // A hex lattice squeezed by about 1% so seven columns and eight rows fit the tile exactly.
    const int nx = 7, ny = 8;
    const float sx = S / nx, sy = S / ny;
    const Color line = WithAlpha(Lighten(base, 0.35f), 0.55f);
    const Color cellLight = Lighten(base, 0.06f);
    auto centre = [&](int cx, int cy) {
        return Vec2{(static_cast<float>(cx) + ((cy & 1) ? 0.5f : 0.0f)) * sx, static_cast<float>(cy) * sy};
    };
    const int w = canvas.Width(), h = canvas.Height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples the middle of the pixel, not its corner.
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The row at or above the pixel. Looking from one row and column before to two after
            // gives 16 candidates, enough to find both nearest centres, including those outside
            // the tile.
            const int cy0 = static_cast<int>(std::floor(p.y / sy));
            float best = std::numeric_limits<float>::max(), second = best;
            Vec2 bestC{}, secondC{};
            int bestX = 0, bestY = 0;
            for (int cy = cy0 - 1; cy <= cy0 + 2; ++cy) {
                const float shift = (cy & 1) ? 0.5f : 0.0f;
                const int cx0 = static_cast<int>(std::floor(p.x / sx - shift));
                for (int cx = cx0 - 1; cx <= cx0 + 2; ++cx) {
                    const Vec2 c = centre(cx, cy);
                    const float d2 = Dot(p - c, p - c);
                    if (d2 < best) {
                        // The old best must move down to second place before it is overwritten, or
                        // the true second nearest centre could be lost. A tie goes to the other
                        // branch and gives a wall distance of 0.
                        second = best;
                        secondC = bestC;
                        best = d2;
                        bestC = c;
                        bestX = cx;
                        bestY = cy;
                    } else if (d2 < second) {
                        second = d2;
                        secondC = c;
                    }
                }
            }
            // Distance to the cell wall between the two nearest centres.
            const float wall = (second - best) / (2.0f * Length(secondC - bestC));
            // The cell indices may lie outside the lattice here; CellShade wraps them, so a cell
            // cut by the edge has one shade on both sides.
            const float shade = CellShade(bestX, bestY, nx, ny, 11);
            if (shade > 0.72f) canvas.BlendPixel(x, y, cellLight, 0.8f);
            // Inner glow near the walls, then the wall line itself.
            canvas.BlendPixel(x, y, WithAlpha(Lighten(base, 0.2f), 0.25f),
                              std::clamp(1.0f - wall / (S * 0.05f), 0.0f, 1.0f));
            // Full strength up to half a pixel from the wall, gone at one and a half. Unlike the
            // glow, which reaches S * 0.05, this width is in pixels and does not grow with the
            // tile.
            canvas.BlendPixel(x, y, line, std::clamp(1.5f - wall, 0.0f, 1.0f));
        }
    }
}

void DrawDots(Canvas& canvas, float S, const Color& base) {
    const int n = 8;
    const float step = S / n;
    const Color dot = WithAlpha(Lighten(base, 0.4f), 0.5f);
    const Color small = WithAlpha(Lighten(base, 0.3f), 0.35f);
    // Starts one before the tile and ends one past it, so a dot centred on an edge is drawn from
    // both sides: column 8 supplies the half that column 0 loses. Both get the same size from
    // CellShade, and the even row count keeps the half-step shift in line.
    for (int row = -1; row <= n; ++row) {
        for (int col = -1; col <= n; ++col) {
            const float shift = (row & 1) ? step * 0.5f : 0.0f;
            const Vec2 c{static_cast<float>(col) * step + shift, static_cast<float>(row) * step};
            const bool big = CellShade(col, row, n, n, 23) > 0.3f;
            canvas.FillCircle(c, big ? step * 0.11f : step * 0.06f, big ? dot : small);
        }
    }
}

void DrawWaves(Canvas& canvas, float S, const Color& base) {
    const int rows = 6;
    const float gap = S / rows;
    for (int row = -1; row <= rows; ++row) {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 64; ++i) {
            const float x = S * static_cast<float>(i) / 64.0f;
            // The sine makes two full turns across the tile, so a wave leaves at the height where
            // it entered. The phase moves on by a sixth of a turn per row, which brings row 6 back
            // to the shape of row 0. At 256 pixels the rows are about 43 apart and swing about 9
            // each way.
            const float y = static_cast<float>(row) * gap +
                            std::sin(x / S * kTau * 2.0f + static_cast<float>(row) * kTau / rows) * gap * 0.22f;
            pts.push_back({x, y});
        }
        const Color c = WithAlpha(Lighten(base, (row & 1) ? 0.28f : 0.38f), (row & 1) ? 0.35f : 0.5f);
        canvas.Polyline(pts, std::max(1.0f, S * 0.012f), c);
        // A soft band under each crest.
        std::vector<Vec2> band = pts;
        for (Vec2& p : band) p.y += gap * 0.18f;
        canvas.Polyline(band, S * 0.04f, WithAlpha(Lighten(base, 0.15f), 0.15f));
    }
}

void DrawStars(Canvas& canvas, float S, const Color& base) {
    // The numbers are used in sequence, so adding, removing or reordering a Range call changes
    // every shape drawn after it. The braces around the coordinates matter too: they fix the order
    // as x, then y.
    Rng rng(404);
    // Faint nebula clouds.
    const std::array<Color, 3> nebula = {Rgb(0x5B3FD6), Rgb(0x2E7FD6), Rgb(0xB03FA8)};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c{rng.Range(0.0f, S), rng.Range(0.0f, S)};
        const float r = rng.Range(0.25f, 0.4f) * S;
        // Four clouds share three colours, so the last one reuses the first.
        const Color col = nebula[static_cast<std::size_t>(i) % nebula.size()];
        Wrapped(S, [&](float dx, float dy) {
            canvas.FillCircle(c + Vec2{dx, dy}, r,
                              Paint::Radial(c + Vec2{dx, dy}, r, WithAlpha(col, 0.12f), WithAlpha(col, 0.0f)));
        });
    }
    for (int i = 0; i < 46; ++i) {
        const Vec2 c{rng.Range(0.0f, S), rng.Range(0.0f, S)};
        const float r = S * rng.Range(0.003f, 0.009f);
        const float a = rng.Range(0.35f, 0.85f);
        Wrapped(S, [&](float dx, float dy) {
            // Keeps stars visible on small tiles: at 16 pixels the largest radius would be about
            // 0.14, so 0.6 is used.
            canvas.FillCircle(c + Vec2{dx, dy}, std::max(0.6f, r), WithAlpha(Lighten(base, 0.85f), a));
        });
    }
    for (int i = 0; i < 6; ++i) {
        const Vec2 c{rng.Range(0.0f, S), rng.Range(0.0f, S)};
        const float r = S * rng.Range(0.02f, 0.035f);
        Wrapped(S, [&](float dx, float dy) {
            const Vec2 at = c + Vec2{dx, dy};
            canvas.FillCircle(at, r * 1.6f,
                              Paint::Radial(at, r * 1.6f, WithAlpha(palette::kWhite, 0.25f),
                                            WithAlpha(palette::kWhite, 0.0f)));
            canvas.FillPolygon(StarPoints(at, r, r * 0.22f, 4, 0.0f), WithAlpha(Rgb(0xFFF4C2), 0.75f));
        });
    }
}

void DrawDiamonds(Canvas& canvas, float S, const Color& base) {
    // A checkerboard turned 45 degrees; with cells of S / (4 * sqrt 2) it repeats four times a tile.
    const float cell = S / (4.0f * std::sqrt(2.0f));
    canvas.Save();
    canvas.Rotate(kPi / 4.0f);
    // The rotated rectangle still has to cover the tile, whose far corner is about 1.41 S from the
    // origin; 2 S is enough. One checker colour has zero alpha and lets the cleared base show.
    // Along the tile's edge one cell's diagonal is S / 4, or 64 pixels at 256.
    canvas.FillRect({-S * 2.0f, -S * 2.0f, S * 2.0f, S * 2.0f},
                    Paint::Checker(WithAlpha(Lighten(base, 0.07f), 1.0f), WithAlpha(base, 0.0f), cell));
    // The stitches below use unrotated tile coordinates.
    canvas.Restore();
    // Thin argyle stitches across the diamonds.
    const int n = 4;
    const float step = S / n;
    // Starts run from -S to 2 S because the lines slant a full tile sideways. At 256, the line
    // from x = 64 leaves the right edge at y = 192, and the line from x = -192 enters the left
    // edge at that same height.
    for (int i = -n; i <= 2 * n; ++i) {
        const float x = static_cast<float>(i) * step;
        canvas.Line({x, 0}, {x + S, S}, std::max(1.0f, S * 0.006f), WithAlpha(Lighten(base, 0.35f), 0.25f));
        canvas.Line({x, 0}, {x - S, S}, std::max(1.0f, S * 0.006f), WithAlpha(Lighten(base, 0.35f), 0.25f));
    }
}

void DrawGrid(Canvas& canvas, float S, const Color& base) {
    const int n = 4;
    const float step = S / n;
    const Color minor = WithAlpha(Lighten(base, 0.3f), 0.3f);
    const Color major = WithAlpha(Lighten(base, 0.4f), 0.5f);
    // Both edges are included. A line at 0 or S loses half its width outside the tile, and the two
    // halves join when tiles meet; `w` is half the width of the line.
    for (int i = 0; i <= n; ++i) {
        const float v = static_cast<float>(i) * step;
        const bool edge = (i == 0 || i == n);
        const float w = edge ? std::max(1.0f, S * 0.008f) : std::max(1.0f, S * 0.004f);
        canvas.FillRect({v - w, 0, v + w, S}, edge ? major : minor);
        canvas.FillRect({0, v - w, S, v + w}, edge ? major : minor);
    }
    // Small plus marks in the middle of every other cell.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The even cell count lets this alternation carry on across the seam.
            if ((x + y) % 2 != 0) continue;
            const Vec2 c{(static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step};
            const float arm = step * 0.08f;
            canvas.Line(c - Vec2{arm, 0}, c + Vec2{arm, 0}, std::max(1.0f, S * 0.006f), minor);
            canvas.Line(c - Vec2{0, arm}, c + Vec2{0, arm}, std::max(1.0f, S * 0.006f), minor);
        }
    }
}

void DrawBubbles(Canvas& canvas, float S, const Color& base) {
    Rng rng(606);
    for (int i = 0; i < 18; ++i) {
        const Vec2 c{rng.Range(0.0f, S), rng.Range(0.0f, S)};
        const float r = S * rng.Range(0.025f, 0.09f);
        // Chosen once for the bubble, so its wrapped copies have equal strength.
        const float a = rng.Range(0.2f, 0.45f);
        Wrapped(S, [&](float dx, float dy) {
            const Vec2 at = c + Vec2{dx, dy};
            canvas.FillCircle(at, r, WithAlpha(Lighten(base, 0.2f), a * 0.35f));
            canvas.StrokeCircle(at, r, std::max(1.0f, S * 0.006f), WithAlpha(Lighten(base, 0.45f), a));
            canvas.StrokeArc(at, r * 0.7f, kPi * 1.1f, kPi * 1.4f, std::max(1.0f, S * 0.006f),
                             WithAlpha(palette::kWhite, a * 0.6f));
        });
    }
}

void DrawTriangles(Canvas& canvas, float S, const Color& base) {
    const int n = 4;
    const float w = S / n, h = S / n;
    for (int row = -1; row <= n; ++row) {
        for (int col = -1; col <= n; ++col) {
            const float x = static_cast<float>(col) * w + ((row & 1) ? w * 0.5f : 0.0f);
            const float y = static_cast<float>(row) * h;
            // The two triangles share a slanted side and together form one slanted cell. Column -1
            // is needed because its downward triangle covers the tile's top left corner in
            // unshifted rows.
            const std::vector<Vec2> up = {{x, y + h}, {x + w * 0.5f, y}, {x + w, y + h}};
            const std::vector<Vec2> down = {{x + w * 0.5f, y}, {x + w * 1.5f, y}, {x + w, y + h}};
            // The row offset flips every row, so shade by the wrapped column index.
            const int wrappedCol = ((col % n) + n) % n;
            // Each column holds two triangles, so the shades come from a lattice 2 * n wide:
            // column -1 wraps to 3 and uses indices 6 and 7. The shades then lighten the base by
            // 0.03 to 0.12.
            const float s1 = CellShade(wrappedCol * 2, row, 2 * n, n, 77);
            const float s2 = CellShade(wrappedCol * 2 + 1, row, 2 * n, n, 77);
            canvas.FillPolygon(up, WithAlpha(Lighten(base, 0.03f + 0.09f * s1), 1.0f));
            canvas.FillPolygon(down, WithAlpha(Lighten(base, 0.03f + 0.09f * s2), 1.0f));
            // Outlining the upward triangles is enough, since their sides are also the sides of
            // the downward ones.
            canvas.StrokePolygon(up, std::max(1.0f, S * 0.004f), WithAlpha(Lighten(base, 0.3f), 0.18f));
        }
    }
}

}  // namespace

// ByName compares these words with the key text, so renaming one breaks keys that already use it.
std::string_view BackgroundName(BackgroundStyle style) {
    switch (style) {
        case BackgroundStyle::Hexes: return "hexes";
        case BackgroundStyle::Dots: return "dots";
        case BackgroundStyle::Waves: return "waves";
        case BackgroundStyle::Stars: return "stars";
        case BackgroundStyle::Diamonds: return "diamonds";
        case BackgroundStyle::Grid: return "grid";
        case BackgroundStyle::Bubbles: return "bubbles";
        case BackgroundStyle::Triangles: return "triangles";
    }
    return "hexes";
}

Color BackgroundBase(BackgroundStyle style) {
    const int i = std::clamp(static_cast<int>(style), 0, kBackgroundCount - 1);
    return kBases[static_cast<std::size_t>(i)];
}

engine::Image BackgroundTile(BackgroundStyle style, int size) {
    // The size is fitted before the image is allocated and before S is taken from it. The minimum
    // of 16 is repeated in the background branch of Build and must change together with it.
    size = CheckSize(size, 16, __func__);
    engine::Image img(size, size);
    Canvas canvas(img);
    const Color base = BackgroundBase(style);
    const float S = static_cast<float>(size);
    // Must come before the pattern, whose translucent shapes blend with what is already there. A
    // style without a case below leaves this plain colour.
    canvas.Clear(base);
    switch (style) {
        case BackgroundStyle::Hexes: DrawHexes(canvas, S, base); break;
        case BackgroundStyle::Dots: DrawDots(canvas, S, base); break;
        case BackgroundStyle::Waves: DrawWaves(canvas, S, base); break;
        case BackgroundStyle::Stars: DrawStars(canvas, S, base); break;
        case BackgroundStyle::Diamonds: DrawDiamonds(canvas, S, base); break;
        case BackgroundStyle::Grid: DrawGrid(canvas, S, base); break;
        case BackgroundStyle::Bubbles: DrawBubbles(canvas, S, base); break;
        case BackgroundStyle::Triangles: DrawTriangles(canvas, S, base); break;
    }
    return img;
}

}  // namespace content::art
