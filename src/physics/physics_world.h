#pragma once
// The trigger physics of the arena: colliders in flat arrays, a uniform grid rebuilt every
// step, persistent contacts reported as Enter/Exit events, ray casts and circle overlaps.
//
// Colliders know nothing of scene objects. The scene adapter creates one collider per
// collider component, keeps its component in `user`/`userData`, writes the object's
// transform every fixed step (SetPosition and friends are plain writes into arrays), calls
// Step(), then walks Events() and calls OnTriggerEnter2D/OnTriggerExit2D on both sides.
//
// Contacts. A pair is reported when both colliders are enabled, their layers touch in the
// matrix, at least one of them is a trigger, and the shapes overlap (touching edges count).
// Two solid colliders never report: in this game every contact is a trigger contact, and
// the solid bound walls are met by trigger heads. An Enter comes once when a pair starts to
// overlap and an Exit once when it stops; every Enter is followed by exactly one Exit.
//
// Disable and destroy. SetEnabled(false) and Destroy() end the collider's contacts at once
// (IsTouching turns false), and their Exit events are queued and published at the start of
// the next Step()'s events, before that step's own changes. Destroy() leaves the destroyed
// side's id stale, but its `user`/`userData` travel inside the event. This makes it safe to
// disable, destroy, create or move colliders from a callback while Events() is being walked:
// only Step() writes the event buffer. (Never call Step() from such a callback.)
//
// Order. Events come out in a fixed order: the queued exits in the order they were caused,
// then this step's changes sorted by the pair's slot indices. No pointer value or hash order
// is involved, so the same scene built the same way gives the same events.
//
// Queries. Raycast and OverlapCircle see the world as the last Step() left it: colliders
// moved, turned or scaled after the step are found as they were at the step (the game
// moves its bodies right after the physics step, and rebuilding the grid for every query
// would cost a step). Colliders created, enabled
// or reconfigured (shape, offset, layer, trigger) since the last step are tested at once at
// their current place; disabled or destroyed ones are never returned. Triggers are hit.
// Not thread-safe: everything runs on the game's main thread.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "physics/cell_grid.h"
#include "physics/layer_registry.h"
#include "physics/shapes.h"
#include "physics/types.h"

namespace physics {

class PhysicsWorld {
public:
    // Coordinates, sizes and scales beyond this are taken as damaged input (NaN and
    // infinities too): logged and ignored, which keeps every grid computation finite.
    static constexpr float kMaxValue = 1.0e12f;
    static bool Usable(float v) { return std::fabs(v) <= kMaxValue; }

    PhysicsWorld();

    LayerRegistry& Layers() { return layers_; }
    const LayerRegistry& Layers() const { return layers_; }

    // --- Colliders ---------------------------------------------------------------------
    // Bad values in `desc` (a layer out of range, a non-finite number) are logged and
    // replaced by sane ones (layer 0, zero, scale 1).
    ColliderId Create(const ColliderDesc& desc);
    void Destroy(ColliderId id);
    bool IsValid(ColliderId id) const {
        return id.index < generation_.size() && generation_[id.index] == id.generation && (id.generation & 1u) != 0;
    }
    // Live colliders.
    size_t Count() const { return liveCount_; }

    // Transform writes, the per-frame hot path: a handle check and a store. A stale id or a
    // non-finite value is logged and ignored.
    void SetPosition(ColliderId id, float x, float y) {
        // The generation alone tells a stale id (Destroy bumps it); |x| + |y| catches NaN,
        // infinities and absurd values in one test.
        const uint32_t i = id.index;
        if (i >= generation_.size() || generation_[i] != id.generation || !(std::fabs(x) + std::fabs(y) <= kMaxValue))
            [[unlikely]] {
            ReportBadWrite(id, "SetPosition");
            return;
        }
        posX_[i] = x;
        posY_[i] = y;
    }
    void SetPosition(ColliderId id, Vec2 p) { SetPosition(id, p.x, p.y); }
    // Degrees, counter-clockwise; the sine and cosine are worked out at the next use.
    void SetRotation(ColliderId id, float degrees) {
        if (!IsValid(id) || !Usable(degrees)) [[unlikely]] {
            ReportBadWrite(id, "SetRotation");
            return;
        }
        rotation_[id.index] = degrees;
        flags_[id.index] |= kRotationDirty;
    }
    void SetTransform(ColliderId id, Vec2 p, float degrees) {
        SetPosition(id, p);
        SetRotation(id, degrees);
    }
    void SetScale(ColliderId id, Vec2 scale);
    void SetScale(ColliderId id, float uniform) { SetScale(id, Vec2{uniform, uniform}); }

    // Configuration; each is seen by queries at once and by contacts at the next Step().
    void SetEnabled(ColliderId id, bool enabled);
    void SetTrigger(ColliderId id, bool trigger);
    void SetLayer(ColliderId id, int layer);
    void SetCircle(ColliderId id, float radius);
    void SetBox(ColliderId id, Vec2 halfExtents);
    void SetOffset(ColliderId id, Vec2 offset);
    void SetUser(ColliderId id, void* user, uint64_t userData);

    // Current settings of a live collider; empty (and logged) for a stale id.
    std::optional<ColliderDesc> Describe(ColliderId id) const;
    bool IsEnabled(ColliderId id) const { return IsValid(id) && (flags_[id.index] & kEnabled) != 0; }

    // --- Step and contacts -------------------------------------------------------------
    // Grid cell size; 0 (the default) picks one each step from the colliders' sizes.
    void SetCellSize(float size);
    // The fine cell size the last step used.
    float CellSize() const { return fine_.Cell(); }
    // How the last step's grid came out, for tuning and benchmarks.
    struct GridStats {
        float cellSize = 0.0f;  // fine grid
        int width = 0, height = 0;
        size_t fine = 0;  // colliders in the fine grid
        float coarseCellSize = 0.0f;
        size_t coarse = 0;  // bigger shapes in the coarse grid
        size_t huge = 0;    // shapes too big for either grid, tested one by one
        size_t contacts = 0;
    };
    GridStats LastGrid() const {
        return {fine_.Cell(),   fine_.Width(),   fine_.Height(), fine_.Count(),
                coarse_.Cell(), coarse_.Count(), huge_.size(),   contacts_.size() - endedContacts_};
    }

    void Step();
    // Events of the last Step(); stays valid and unchanged until the next Step().
    const std::vector<ContactEvent>& Events() const { return events_; }
    // Whether the two colliders are in contact (as of the last step, less ended contacts).
    bool IsTouching(ColliderId a, ColliderId b) const;
    int ContactCount(ColliderId id) const { return IsValid(id) ? static_cast<int>(contactCount_[id.index]) : 0; }

    // --- Queries -----------------------------------------------------------------------
    // Nearest hit along the ray (ties go to the lower slot). `direction` need not be unit
    // length but must not be zero. A ray starting inside a shape hits it at distance 0 with
    // the normal opposite to the ray's direction.
    std::optional<RayHit> Raycast(Vec2 origin, Vec2 direction, float length, LayerMask mask) const;
    // Overlapping collider with the lowest slot index, if any.
    std::optional<ColliderId> OverlapCircle(Vec2 point, float radius, LayerMask mask) const;
    // Writes up to out.size() overlapping colliders, lowest slot indices first, and returns
    // how many overlap in all (which may be more than were written).
    int OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::span<ColliderId> out) const;
    // Replaces the content of `out` with every overlapping collider, lowest slot first.
    void OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<ColliderId>& out) const;

private:
    using GridEntry = detail::GridEntry;

    // Per-slot flags.
    static constexpr uint8_t kEnabled = 1u << 0;  // cleared on Destroy too
    static constexpr uint8_t kTrigger = 1u << 1;
    static constexpr uint8_t kFresh = 1u << 2;  // changed since the last step: queries test it directly
    static constexpr uint8_t kRotationDirty = 1u << 3;
    static constexpr uint8_t kComplex = 1u << 4;  // a box or an offset: needs the full placement each step
    static constexpr uint32_t kMaxColliders = detail::kSlotMask;

    WorldShape CurrentShape(uint32_t slot) const;
    bool IsQueryCandidate(uint32_t slot) const { return (flags_[slot] & (kEnabled | kFresh)) == kEnabled; }
    bool EntryOverlaps(const WorldShape& shape, const GridEntry& e) const;
    template <class Consider>
    void WalkRay(const detail::CellGrid& grid, Vec2 origin, Vec2 dir, float length, uint32_t mask, const float& bestT,
                 Consider&& consider) const;
    template <class Visit>
    void VisitOverlaps(Vec2 point, float radius, LayerMask mask, Visit&& visit) const;

    void ReportBadWrite(ColliderId id, std::string_view what) const;
    void ReportBadInput(std::string_view message) const;
    uint32_t SlotOf(ColliderId id, std::string_view what) const;  // UINT32_MAX when stale
    void RefreshSize(uint32_t slot);
    void MarkFresh(uint32_t slot);
    void EndContactsOf(uint32_t slot);
    void BuildContactIndex();
    ContactEvent MakeEvent(ContactType type, uint32_t lo, uint32_t hi) const;

    // Step stages.
    void ChooseSearchers();
    void PrepareLayout();
    void PlaceAndCount();
    void PlaceBig(const GridEntry& e);
    void BuildCoarse();
    detail::GridLayout IdealLayout();
    void PlanNextLayout();
    void FindPairs();
    void ScanFromShape(uint32_t slot, uint32_t touch, bool trigger, const detail::CellGrid& grid, bool onlyHigherSlots);
    void PublishEvents();

    LayerRegistry layers_;

    // Colliders, one slot each (structure of arrays).
    std::vector<uint32_t> generation_;  // odd while alive
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> shape_;
    std::vector<uint8_t> layer_;
    std::vector<uint32_t> packed_;  // slot, layer, trigger and box bits as a grid entry wants them
    std::vector<float> posX_, posY_, rotation_, cos_, sin_;
    std::vector<Vec2> scale_, offset_, halfExtents_;
    std::vector<float> radius_;
    std::vector<float> baseRadius_;  // circle radius times the larger |scale|
    std::vector<void*> user_;
    std::vector<uint64_t> userData_;
    std::vector<uint32_t> contactCount_;
    std::vector<WorldShape> world_;    // placement at the last step (boxes, offsets, big shapes)
    std::vector<uint32_t> freeSlots_;  // a min-heap: the lowest free slot is reused first
    std::vector<uint32_t> fresh_;      // slots marked kFresh since the last step
    size_t liveCount_ = 0;

    // Step scratch, reused from step to step.
    std::vector<GridEntry> active_;     // enabled colliders in slot order
    std::vector<uint32_t> activeCell_;  // cell tag (cell | layer) of each active entry, or kNoCell
    std::vector<GridEntry> medium_;     // colliders for the coarse grid, in slot order
    std::vector<uint32_t> mediumCell_;
    std::vector<uint32_t> slotTag_;    // step scratch: cell tag (or what else) of every slot
    std::vector<uint32_t> scratch_;    // step scratch: deferred slots and noted entries
    std::vector<uint32_t> searchers_;  // indices into active_ of fine colliders that look around
    std::vector<uint32_t> huge_;       // slots of shapes too big for either grid
    std::vector<float> hugeBox_;       // their bounding boxes: minX, minY, maxX, maxY
    std::vector<float> sizeSample_;
    std::vector<uint64_t> pairs_;     // this step's overlapping pairs (lo << 32 | hi), sorted
    std::vector<uint64_t> contacts_;  // persistent contacts, sorted
    // Each slot's contacts, built at the first contact ended after a step: contactOf_ lists
    // indices into contacts_, slot s's from contactStart_[s] to contactStart_[s + 1].
    std::vector<uint32_t> contactStart_;
    std::vector<uint32_t> contactOf_;
    std::vector<uint8_t> contactEnded_;  // contacts ended since the last step (kept until it drops them)
    size_t endedContacts_ = 0;
    bool contactIndexBuilt_ = false;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> pendingEvents_;
    uint32_t layerCount_[LayerRegistry::kMaxLayers] = {};  // enabled colliders per layer at the last step (sampled)
    uint32_t touchMask_[LayerRegistry::kMaxLayers] = {};
    uint32_t searchMask_[LayerRegistry::kMaxLayers] = {};
    size_t activeCount_ = 0;
    uint32_t searcherLayers_ = 0;  // layers whose fine colliders search this step
    float fineBound_ = 0.0f;       // largest bounding radius counted into the fine grid
    uint32_t fineLayers_ = 0;
    float minX_ = 0.0f, minY_ = 0.0f, maxX_ = 0.0f, maxY_ = 0.0f;  // extent of the active centres
    float mediumMinX_ = 0.0f, mediumMinY_ = 0.0f, mediumMaxX_ = 0.0f, mediumMaxY_ = 0.0f, mediumBound_ = 0.0f;

    // Grids of the last step: fine cells for the common sizes, coarse cells for the bigger
    // shapes (food detectors), and a short list for the huge ones (walls).
    float requestedCellSize_ = 0.0f;
    // The fine layout is planned from one step's colliders and used by the next, so placing
    // and counting take one pass; it is planned again when it stops fitting.
    detail::GridLayout nextLayout_;
    bool hasNextLayout_ = false;
    size_t layoutPlannedFor_ = 0;      // live colliders when the layout was planned
    float layoutPlannedCell_ = -1.0f;  // requested cell size then
    int stepsSincePlan_ = 0;
    detail::CellGrid fine_;
    detail::CellGrid coarse_;

    mutable int badInputReports_ = 0;
};

}  // namespace physics
