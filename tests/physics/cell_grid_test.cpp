// The counting-sort grid on its own: a rectangle of cells must list exactly the entries
// of the asked layers whose (clamped) cells lie in it, each once, for any layout and any
// rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "physics/cell_grid.h"

namespace physics::detail {
namespace {

TEST(CellGrid, RectanglesListExactlyTheirEntries) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> coord(-12.0f, 12.0f);
    // Small grids and a big one (200 x 200 cells).
    struct Case {
        float cell;
        int entries;
    };
    for (const Case c : {Case{0.7f, 400}, Case{2.0f, 400}, Case{5.0f, 400}, Case{0.1f, 20000}}) {
        const float cell = c.cell;
        // Clusters of neighbours (as along a body) plus strays outside the layout.
        std::vector<GridEntry> entries;
        for (int i = 0; i < c.entries; ++i) {
            const float x = i % 50 == 49 ? coord(rng) * 3.0f : coord(rng);
            const uint32_t layer = static_cast<uint32_t>(i % 5) << kSlotBits;
            entries.push_back({x, coord(rng), 0.1f, static_cast<uint32_t>(i) | layer});
            if (i % 3 == 0)
                entries.push_back({x + 0.05f, entries.back().y, 0.1f, static_cast<uint32_t>(100000 + i) | layer});
        }
        const GridLayout layout = GridLayout::Plan(-10.0f, -10.0f, 20.0f, 20.0f, cell, entries.size(), false);
        CellGrid grid;
        grid.Apply(layout, entries.size());
        std::vector<uint32_t> cellOf(entries.size());
        grid.Fill(entries.data(), entries.size(), cellOf.data());
        ASSERT_EQ(grid.Count(), entries.size());

        auto cellCoord = [&](float v, float lo, int n) {
            return static_cast<int>(std::clamp((v - lo) / layout.cell, 0.0f, static_cast<float>(n - 1)));
        };
        for (int q = 0; q < 200; ++q) {
            float x0 = coord(rng) * 1.5f, x1 = coord(rng) * 1.5f, y0 = coord(rng) * 1.5f, y1 = coord(rng) * 1.5f;
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            std::vector<uint32_t> seen;
            const uint32_t layers = q % 2 ? ~0u : (1u << 3);  // every layer, or one
            grid.VisitRect(x0, y0, x1, y1, layers, [&](const GridEntry& e) { seen.push_back(e.packed); });
            std::vector<uint32_t> expected;
            for (const GridEntry& e : entries) {
                const int cx = cellCoord(e.x, layout.minX, layout.w), cy = cellCoord(e.y, layout.minY, layout.h);
                if (((layers >> EntryLayer(e)) & 1u) == 0) continue;
                if (cx >= cellCoord(x0, layout.minX, layout.w) && cx <= cellCoord(x1, layout.minX, layout.w) &&
                    cy >= cellCoord(y0, layout.minY, layout.h) && cy <= cellCoord(y1, layout.minY, layout.h))
                    expected.push_back(e.packed);
            }
            std::sort(seen.begin(), seen.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(seen, expected) << "cell " << cell << " query " << q;
        }
    }
}

}  // namespace
}  // namespace physics::detail
