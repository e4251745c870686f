#pragma once
// Pieces both renderer backends share: the letterboxed view in whole pixels, the edge colour
// bleeding applied to every picture before it is uploaded, and cutting geometry at the
// window's edge on the CPU.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen.h"

namespace platform::render_detail {

// engine::Screen's letterboxed view, rounded to the pixels it covers (y down).
inline SDL_Rect ViewPixels() {
    float x, y, w, h;
    engine::Screen::ViewRect(x, y, w, h);
    int x0 = static_cast<int>(std::lround(x)), y0 = static_cast<int>(std::lround(y));
    int x1 = static_cast<int>(std::lround(x + w)), y1 = static_cast<int>(std::lround(y + h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Linear filtering samples the transparent texels next to a sprite's edge; with straight alpha
// their colour (often black) would show as a dark fringe. Give each fully transparent texel
// the average colour of its visible neighbours so edges blend into their own colour.
inline void BleedEdgeColours(const engine::Image& image, std::vector<std::uint8_t>& out) {
    out = image.rgba;
    const int w = image.width, h = image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (image.Pixel(x, y)[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const std::uint8_t* p = image.Pixel(nx, ny);
                    if (p[3] == 0) continue;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            if (n == 0) continue;
            std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            o[0] = static_cast<std::uint8_t>(r / n);
            o[1] = static_cast<std::uint8_t>(g / n);
            o[2] = static_cast<std::uint8_t>(b / n);
        }
}

// True when every vertex lies inside the window, where the GPU has nothing to clip. Mesa's
// software GL (llvmpipe) falls onto a very slow path for any draw it has to clip.
bool InsideWindow(const engine::DrawVertex* vertices, int count, float windowWidth, float windowHeight);

// The triangles of indices[0, count) (into `vertices`) cut to `rect` on the CPU: triangles wholly
// outside `rect` are dropped; those inside the window are kept, their indices moved by
// `keptOffset` (modulo 2^32, so it may move them down) to where the caller keeps those vertices
// in outVertices; the others are cut and their pieces appended to outVertices. The triangles'
// indices go to outIndices.
void CutToRect(const engine::DrawVertex* vertices, const std::uint32_t* indices, std::uint32_t count,
               std::uint32_t keptOffset, const SDL_Rect& rect, float windowWidth, float windowHeight,
               std::vector<engine::DrawVertex>& outVertices, std::vector<std::uint32_t>& outIndices);

}  // namespace platform::render_detail
