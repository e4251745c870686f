#pragma once
// A uniform grid filled by counting sort, the broad phase of PhysicsWorld (internal).
//
// The grid sorts indices into an entry array it does not own (the step's array of placed
// colliders), which keeps the sort's scattered writes to four bytes per collider. Each
// collider sits in the one cell holding its centre, so a search around a shape covers the
// shape's box grown by the largest bounding radius in the grid. Entries of a cell, and the
// cells of a row, are contiguous, so a rectangle of cells is one run per row. (Two counters
// per cell, for entries at even and at odd positions, would spare a count waiting for the
// previous one's store when neighbours along a body share a cell; in a crowded arena it
// cost more in the longer prefix sum than it saved.) A centre
// outside the layout is clamped into the border cells, which keeps every search correct:
// the layout only decides how fast the searches are.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace physics::detail {

// A collider as the step saw it: centre, bounding radius and a packed word
// (slot | layer << 24 | trigger | box).
struct GridEntry {
    float x, y, r;
    uint32_t packed;
};

constexpr uint32_t kSlotBits = 24;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1u;
constexpr uint32_t kTriggerBit = 1u << 29;
constexpr uint32_t kBoxBit = 1u << 30;
constexpr uint32_t kNoCell = 0xFFFFFFFFu;
// A counting pass notes each entry's cell with its layer in the top bits (a layout never
// has more than 2^26 cells: at most two per collider, and there are fewer than 2^24).
constexpr uint32_t kCellBits = 26;
constexpr uint32_t kCellMask = (1u << kCellBits) - 1u;
inline uint32_t CellTag(uint32_t cell, uint32_t layer) { return cell | (layer << kCellBits); }

inline uint32_t EntrySlot(const GridEntry& e) { return e.packed & kSlotMask; }
inline uint32_t EntryLayer(const GridEntry& e) { return (e.packed >> kSlotBits) & 31u; }

struct GridLayout {
    float minX = 0.0f, minY = 0.0f;
    float cell = 1.0f;
    int w = 0, h = 0;

    float MaxX() const { return minX + static_cast<float>(w) * cell; }
    float MaxY() const { return minY + static_cast<float>(h) * cell; }

    // Cells for `count` centres spanning [minX, minX + spanX] x [minY, minY + spanY]: `minCell`
    // wide, or wider so there is about one centre per cell when `fitToCount`; never more
    // than about two cells per centre.
    static GridLayout Plan(float minX, float minY, float spanX, float spanY, float minCell, size_t count,
                           bool fitToCount) {
        const double area = static_cast<double>(spanX) * static_cast<double>(spanY);
        float cell = minCell;
        if (fitToCount)
            cell = std::max(cell, static_cast<float>(std::sqrt(area / static_cast<double>(std::max<size_t>(count, 1)))));
        if (!(cell > 1.0e-4f)) cell = 1.0f;
        const double cap = 2.0 * static_cast<double>(count) + 64.0;
        double w = 0.0, h = 0.0;
        for (;;) {
            w = std::floor(spanX / cell) + 1.0;
            h = std::floor(spanY / cell) + 1.0;
            if (w * h <= cap) break;
            cell *= 1.25f;
        }
        return {minX, minY, cell, static_cast<int>(w), static_cast<int>(h)};
    }
};

// Centre to cell, clamped to the layout. Hot loops copy it into locals.
struct CellMap {
    float minX, minY, inv, maxCX, maxCY;
    uint32_t w;

    uint32_t operator()(float x, float y) const {
        const float fx = std::min(std::max((x - minX) * inv, 0.0f), maxCX);
        const float fy = std::min(std::max((y - minY) * inv, 0.0f), maxCY);
        // Through int32: the clamped values fit, and the signed conversion vectorises.
        return static_cast<uint32_t>(static_cast<int32_t>(fy)) * w + static_cast<uint32_t>(static_cast<int32_t>(fx));
    }
};

class CellGrid {
public:
    // `count` is the number of centres the layout was planned for: the counters are reserved
    // for the largest layout that many can get, so a later re-plan allocates nothing.
    void Apply(const GridLayout& layout, size_t count) {
        start_.reserve(2 * count + 64 + 1);
        layout_ = layout;
        inv_ = 1.0f / layout.cell;
        maxCellX_ = static_cast<float>(layout.w - 1);
        maxCellY_ = static_cast<float>(layout.h - 1);
        const size_t cells = static_cast<size_t>(layout.w) * static_cast<size_t>(layout.h);
        start_.assign(cells + 1, 0u);
        count_ = 0;
        maxBound_ = 0.0f;
        layers_ = 0;
    }

    void Clear() {
        layout_ = {};
        count_ = 0;
        maxBound_ = 0.0f;
        layers_ = 0;
        start_.assign(1, 0u);
    }

    bool HasLayout() const { return layout_.w > 0; }
    const GridLayout& Layout() const { return layout_; }
    CellMap Map() const {
        return {layout_.minX, layout_.minY, inv_, maxCellX_, maxCellY_, static_cast<uint32_t>(layout_.w)};
    }

    // Zeroed counters for the caller's counting pass: an entry in cell c bumps counters[c].
    uint32_t* BeginCounting() {
        std::fill(start_.begin(), start_.end(), 0u);
        return start_.data();
    }

    // After counting: sorts the entries whose cell tag (CellTag) is not kNoCell.
    // `maxBound` and `layers` describe them; [loX, hiX] x [loY, hiY] holds their centres.
    void Sort(const GridEntry* in, const uint32_t* cellOf, size_t n, float maxBound, uint32_t layers, float loX,
              float loY, float hiX, float hiY) {
        maxBound_ = maxBound;
        layers_ = layers;
        clipMinX_ = std::min(layout_.minX, loX);
        clipMinY_ = std::min(layout_.minY, loY);
        clipMaxX_ = std::max(layout_.MaxX(), hiX);
        clipMaxY_ = std::max(layout_.MaxY(), hiY);
        if (order_.size() < n) order_.resize(n);
        source_ = in;
        // Inclusive prefix sums give each cell's end; filling backwards turns them into starts
        // and keeps input order within a cell.
        uint32_t* start = start_.data();
        const size_t counters = start_.size() - 1;
        uint32_t running = 0;
        for (size_t k = 0; k < counters; ++k) {
            running += start[k];
            start[k] = running;
        }
        start[counters] = running;
        count_ = running;
        uint32_t* out = order_.data();
        // The layer rides in the top bits of each index, so searches skip entries of other
        // layers without loading them.
        for (size_t i = n; i-- > 0;) {
            const uint32_t tag = cellOf[i];
            if (tag == kNoCell) continue;
            out[--start[tag & kCellMask]] = static_cast<uint32_t>(i) | ((tag >> kCellBits) << kSlotBits);
        }
    }

    // Counts and sorts all n entries (for the small coarse grid).
    void Fill(const GridEntry* in, size_t n, uint32_t* cellScratch) {
        uint32_t* counts = BeginCounting();
        const CellMap map = Map();
        float maxBound = 0.0f;
        uint32_t layers = 0;
        float loX = INFINITY, loY = INFINITY, hiX = -INFINITY, hiY = -INFINITY;
        for (size_t i = 0; i < n; ++i) {
            const GridEntry& e = in[i];
            const uint32_t c = map(e.x, e.y);
            cellScratch[i] = CellTag(c, EntryLayer(e));
            ++counts[c];
            maxBound = std::max(maxBound, e.r);
            layers |= 1u << EntryLayer(e);
            loX = std::min(loX, e.x);
            hiX = std::max(hiX, e.x);
            loY = std::min(loY, e.y);
            hiY = std::max(hiY, e.y);
        }
        Sort(in, cellScratch, n, maxBound, layers, loX, loY, hiX, hiY);
    }

    // Calls visit(entry) for every entry of the layers in `layerMask` in the cells covering
    // the rectangle.
    template <class Visit>
    void VisitRect(float x0, float y0, float x1, float y1, uint32_t layerMask, Visit&& visit) const {
        if (count_ == 0) return;
        const float fx0 = (x0 - layout_.minX) * inv_, fx1 = (x1 - layout_.minX) * inv_;
        const float fy0 = (y0 - layout_.minY) * inv_, fy1 = (y1 - layout_.minY) * inv_;
        const auto cx0 = static_cast<uint32_t>(std::clamp(fx0, 0.0f, maxCellX_));
        const auto cx1 = static_cast<uint32_t>(std::clamp(fx1, 0.0f, maxCellX_));
        const auto cy0 = static_cast<uint32_t>(std::clamp(fy0, 0.0f, maxCellY_));
        const auto cy1 = static_cast<uint32_t>(std::clamp(fy1, 0.0f, maxCellY_));
        const uint32_t* start = start_.data();
        const uint32_t* order = order_.data();
        const GridEntry* entries = source_;
        const auto w = static_cast<uint32_t>(layout_.w);
        for (uint32_t cy = cy0; cy <= cy1; ++cy) {
            const uint32_t row = cy * w;
            const uint32_t end = start[row + cx1 + 1];
            for (uint32_t j = start[row + cx0]; j < end; ++j) {
                const uint32_t o = order[j];
                if ((layerMask >> (o >> kSlotBits)) & 1u) visit(entries[o & kSlotMask]);
            }
        }
    }

    size_t Count() const { return count_; }
    float Cell() const { return layout_.cell; }
    float MaxBound() const { return maxBound_; }  // reach a search must add
    uint32_t Layers() const { return layers_; }   // bit per layer present
    int Width() const { return layout_.w; }
    int Height() const { return layout_.h; }
    // A box holding every centre in the grid (the layout, grown by any clamped centre).
    float ClipMinX() const { return clipMinX_; }
    float ClipMinY() const { return clipMinY_; }
    float ClipMaxX() const { return clipMaxX_; }
    float ClipMaxY() const { return clipMaxY_; }

private:
    GridLayout layout_;
    float inv_ = 1.0f;
    float maxCellX_ = 0.0f, maxCellY_ = 0.0f;
    float maxBound_ = 0.0f;
    uint32_t layers_ = 0;
    float clipMinX_ = 0.0f, clipMinY_ = 0.0f, clipMaxX_ = 0.0f, clipMaxY_ = 0.0f;
    size_t count_ = 0;
    std::vector<uint32_t> start_ = std::vector<uint32_t>(1, 0u);
    std::vector<uint32_t> order_;        // index | layer << 24 into the source, sorted by cell
    const GridEntry* source_ = nullptr;  // the entries Sort() was given; they must outlive the searches
};

}  // namespace physics::detail
