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
// moved after the step are found where they were at the step. Colliders created, enabled
// or reconfigured (shape, offset, layer, trigger) since the last step are tested at once at
// their current place; disabled or destroyed ones are never returned. Triggers are hit.
// Not thread-safe: everything runs on the game's main thread.

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "physics/layer_registry.h"
#include "physics/shapes.h"
#include "physics/types.h"

namespace physics {

class PhysicsWorld {
public:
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
        if (!IsValid(id) || !std::isfinite(x) || !std::isfinite(y)) [[unlikely]] {
            ReportBadWrite(id, "SetPosition");
            return;
        }
        posX_[id.index] = x;
        posY_[id.index] = y;
    }
    void SetPosition(ColliderId id, Vec2 p) { SetPosition(id, p.x, p.y); }
    // Degrees, counter-clockwise; the sine and cosine are worked out at the next use.
    void SetRotation(ColliderId id, float degrees) {
        if (!IsValid(id) || !std::isfinite(degrees)) [[unlikely]] {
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
    // The size the last step used.
    float CellSize() const { return cellSize_; }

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
    // Per-slot flags.
    static constexpr uint8_t kEnabled = 1u << 0;
    static constexpr uint8_t kTrigger = 1u << 1;
    static constexpr uint8_t kFresh = 1u << 2;          // changed since the last step: queries test it directly
    static constexpr uint8_t kRotationDirty = 1u << 3;
    static constexpr uint8_t kComplex = 1u << 4;        // a box or an offset: needs the full placement each step

    // Entry flags of the step's compact arrays.
    static constexpr uint32_t kEntryTrigger = 1u << 0;
    static constexpr uint32_t kEntryBox = 1u << 1;

    // A collider as the step saw it, in the grid's cell order.
    struct Entry {
        float x, y, r;      // centre and bounding radius
        uint32_t slot;
        uint32_t layerBit;
        uint32_t flags;
    };

    // Query plumbing.
    template <class Visit>
    void VisitCellRect(float minX, float minY, float maxX, float maxY, Visit&& visit) const;
    WorldShape CurrentShape(uint32_t slot) const;
    bool IsQueryCandidate(uint32_t slot, LayerMask mask) const;
    template <class Visit>
    void VisitOverlaps(Vec2 point, float radius, LayerMask mask, Visit&& visit) const;

    void ReportBadWrite(ColliderId id, std::string_view what) const;
    void ReportBadInput(std::string_view message) const;
    uint32_t SlotOf(ColliderId id, std::string_view what) const;   // UINT32_MAX when stale
    void RefreshSize(uint32_t slot);
    void MarkFresh(uint32_t slot);
    void EndContactsOf(uint32_t slot);
    ContactEvent MakeEvent(ContactType type, uint32_t lo, uint32_t hi) const;

    // Step stages.
    void PlaceColliders();
    void BuildGrid();
    void FindPairs();
    void PublishEvents();

    LayerRegistry layers_;

    // Colliders, one slot each (structure of arrays).
    std::vector<uint32_t> generation_;   // odd while alive
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> shape_;
    std::vector<uint8_t> layer_;
    std::vector<float> posX_, posY_, rotation_, cos_, sin_;
    std::vector<Vec2> scale_, offset_, halfExtents_;
    std::vector<float> radius_;
    std::vector<float> baseRadius_;      // circle radius times the larger |scale|
    std::vector<void*> user_;
    std::vector<uint64_t> userData_;
    std::vector<uint32_t> contactCount_;
    std::vector<WorldShape> world_;      // placement at the last step (kept for boxes, offsets, large shapes)
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> fresh_;        // slots marked kFresh since the last step
    size_t liveCount_ = 0;

    // Step scratch, reused from step to step.
    std::vector<Entry> active_;          // enabled colliders in slot order
    std::vector<uint32_t> activeCell_;
    std::vector<Entry> cells_;           // small colliders sorted by cell
    std::vector<uint32_t> cellStart_;    // cellCount + 1 offsets into cells_
    std::vector<uint32_t> large_;        // slots too big for the cell size, tested on their own
    std::vector<float> sizeSample_;
    std::vector<uint64_t> pairs_;        // this step's overlapping pairs (lo << 32 | hi), sorted
    std::vector<uint64_t> contacts_;     // persistent contacts, sorted
    std::vector<uint64_t> nextContacts_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> pendingEvents_;
    uint32_t layerCount_[LayerRegistry::kMaxLayers] = {};
    uint32_t touchMask_[LayerRegistry::kMaxLayers] = {};
    uint32_t searchMask_[LayerRegistry::kMaxLayers] = {};

    // Grid of the last step.
    float requestedCellSize_ = 0.0f;
    float cellSize_ = 1.0f;
    float invCellSize_ = 1.0f;
    float gridMinX_ = 0.0f, gridMinY_ = 0.0f;
    int gridW_ = 0, gridH_ = 0;
    float maxSmallBound_ = 0.0f;         // largest bounding radius among the gridded colliders

    mutable int badInputReports_ = 0;
};

}  // namespace physics
