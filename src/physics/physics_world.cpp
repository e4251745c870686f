#include "physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/log.h"

namespace physics {
namespace {

constexpr uint32_t kNoSlot = std::numeric_limits<uint32_t>::max();
// A slot the step places after the plain circles (cell tags never come near: their top bit is clear).
constexpr uint32_t kDeferTag = detail::kNoCell - 1u;
constexpr int kBadInputReportLimit = 20;

bool Sane(float v) { return PhysicsWorld::Usable(v); }
bool Sane(Vec2 v) { return Sane(v.x) && Sane(v.y); }

// Gives the same key for both argument orders by putting the lower slot in the high half: slots 7
// and 3 become 3 << 32 | 7. Sorted keys therefore run by lower slot, then by higher slot, and the
// casts in EndContactsOf and PublishEvents split them again.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

// Rebuilds a plain circle's shape from its grid entry. Small plain circles get no up-to-date
// world_ record, so code that needs a WorldShape for one has to come through here.
WorldShape CircleAt(float x, float y, float r) {
    WorldShape w;
    w.cx = x;
    w.cy = y;
    w.hx = w.hy = w.bound = r;
    w.type = ShapeType::Circle;
    return w;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    sizeSample_.reserve(600);
    pairs_.reserve(256);
    contacts_.reserve(256);
    events_.reserve(256);
    pendingEvents_.reserve(64);
}

// ---------------------------------------------------------------------------------------
// Bad input

void PhysicsWorld::ReportBadInput(std::string_view message) const {
    // With a limit of 20, the first 20 reports are printed, the 21st is replaced by the closing
    // notice and later ones are silent, so a bad value written each frame can't flood the log.
    if (badInputReports_ < kBadInputReportLimit) {
        engine::Log::Warning(message);
    } else if (badInputReports_ == kBadInputReportLimit) {
        engine::Log::Warning("physics: more bad input; further warnings of this world are not shown");
    }
    ++badInputReports_;
}

// Covers both reasons for refusing a write: it checks the id again to pick the message, so a
// caller such as SetScale can test id and value together and still get the right text.
void PhysicsWorld::ReportBadWrite(ColliderId id, std::string_view what) const {
    std::string message = "physics: " + std::string(what);
    if (!IsValid(id)) {
        message += " on a stale or null collider id (index " + std::to_string(id.index) + ", generation " +
                   std::to_string(id.generation) + "); ignored";
    } else {
        message += " with a non-finite or absurd value on collider " + std::to_string(id.index) + "; ignored";
    }
    ReportBadInput(message);
}

// Turns an id into a slot, or logs and returns kNoSlot. Callers must test for kNoSlot before
// indexing, since it lies outside the arrays.
uint32_t PhysicsWorld::SlotOf(ColliderId id, std::string_view what) const {
    if (IsValid(id)) return id.index;
    ReportBadWrite(id, what);
    return kNoSlot;
}

// ---------------------------------------------------------------------------------------
// Colliders

ColliderId PhysicsWorld::Create(const ColliderDesc& in) {
    ColliderDesc d = in;
    auto fixFloat = [this](float& v, float fallback, const char* name) {
        if (!Sane(v)) {
            ReportBadInput(std::string("physics: collider ") + name + " is not a usable number; using " +
                           std::to_string(fallback));
            v = fallback;
        }
    };
    if (d.shape != ShapeType::Circle && d.shape != ShapeType::Box) {
        ReportBadInput("physics: unknown collider shape; using a circle");
        d.shape = ShapeType::Circle;
    }
    fixFloat(d.radius, 0.0f, "radius");
    fixFloat(d.halfExtents.x, 0.0f, "half extent x");
    fixFloat(d.halfExtents.y, 0.0f, "half extent y");
    fixFloat(d.offset.x, 0.0f, "offset x");
    fixFloat(d.offset.y, 0.0f, "offset y");
    fixFloat(d.position.x, 0.0f, "position x");
    fixFloat(d.position.y, 0.0f, "position y");
    fixFloat(d.rotation, 0.0f, "rotation");
    fixFloat(d.scale.x, 1.0f, "scale x");
    fixFloat(d.scale.y, 1.0f, "scale y");
    if (d.radius < 0.0f || d.halfExtents.x < 0.0f || d.halfExtents.y < 0.0f) {
        ReportBadInput("physics: negative collider size; using its absolute value");
        d.radius = std::fabs(d.radius);
        d.halfExtents = {std::fabs(d.halfExtents.x), std::fabs(d.halfExtents.y)};
    }
    if (d.layer < 0 || d.layer >= LayerRegistry::kMaxLayers) {
        ReportBadInput("physics: collider layer " + std::to_string(d.layer) + " is out of range 0..31; using 0");
        d.layer = 0;
    }

    uint32_t slot;
    if (!freeSlots_.empty()) {
        // The lowest free slot (the free slots are a min-heap): which slot a new collider gets
        // depends on which colliders live, never on the order earlier ones went, so a match
        // started from the same live colliders orders its events and queries the same way.
        std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (generation_.size() >= kMaxColliders) {
            engine::Log::Error("physics: the world is full (" + std::to_string(kMaxColliders) +
                               " colliders); collider not created");
            return {};
        }
        slot = static_cast<uint32_t>(generation_.size());
        generation_.push_back(0);
        packed_.push_back(0);
        flags_.push_back(0);
        shape_.push_back(0);
        layer_.push_back(0);
        posX_.push_back(0.0f);
        posY_.push_back(0.0f);
        rotation_.push_back(0.0f);
        cos_.push_back(1.0f);
        sin_.push_back(0.0f);
        scale_.push_back({1.0f, 1.0f});
        offset_.push_back({});
        halfExtents_.push_back({});
        radius_.push_back(0.0f);
        baseRadius_.push_back(0.0f);
        user_.push_back(nullptr);
        userData_.push_back(0);
        contactCount_.push_back(0);
        world_.push_back({});
    }
    generation_[slot] += 1;  // odd: alive
    if (generation_[slot] == 0) generation_[slot] = 1;
    flags_[slot] = static_cast<uint8_t>((flags_[slot] & kFresh) | kRotationDirty | (d.enabled ? kEnabled : 0) |
                                        (d.trigger ? kTrigger : 0));
    shape_[slot] = static_cast<uint8_t>(d.shape);
    layer_[slot] = static_cast<uint8_t>(d.layer);
    posX_[slot] = d.position.x;
    posY_[slot] = d.position.y;
    rotation_[slot] = d.rotation;
    scale_[slot] = d.scale;
    offset_[slot] = d.offset;
    halfExtents_[slot] = d.halfExtents;
    radius_[slot] = d.radius;
    user_[slot] = d.user;
    userData_[slot] = d.userData;
    contactCount_[slot] = 0;
    RefreshSize(slot);
    MarkFresh(slot);
    ++liveCount_;
    return {slot, generation_[slot]};
}

void PhysicsWorld::Destroy(ColliderId id) {
    const uint32_t slot = SlotOf(id, "Destroy");
    if (slot == kNoSlot) return;
    EndContactsOf(slot);
    generation_[slot] += 1;  // even: free; every id handed out for this slot is now stale
    flags_[slot] &= kFresh;  // not enabled; stays listed once in fresh_ until the next step
    user_[slot] = nullptr;
    userData_[slot] = 0;
    --liveCount_;
    freeSlots_.push_back(slot);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
}

// Recomputes what is derived from shape, radius, offset, scale, layer and the trigger flag. Any
// setter that changes one of these must call it, or PlaceAndCount would work with stale values.
void PhysicsWorld::RefreshSize(uint32_t slot) {
    const Vec2 s = scale_[slot];
    // A circle stays a circle under uneven scale and takes the larger axis: radius 2 with scale
    // (1, -3) gives 6.
    baseRadius_[slot] = radius_[slot] * std::max(std::fabs(s.x), std::fabs(s.y));
    const bool box = shape_[slot] == static_cast<uint8_t>(ShapeType::Box);
    // A circle without an offset is centred on its position whatever its rotation, so it can skip
    // PlaceShape and the trigonometry. Boxes and offset shapes are flagged for the slower pass.
    const bool complex = box || offset_[slot].x != 0.0f || offset_[slot].y != 0.0f;
    flags_[slot] = static_cast<uint8_t>(complex ? (flags_[slot] | kComplex) : (flags_[slot] & ~kComplex));
    // Packs what the pair search needs into one word, so it needn't load the per-slot arrays. Slot
    // 5 on layer 2 gives 0x02000005, plus the trigger and box bits above the layer.
    packed_[slot] = slot | (static_cast<uint32_t>(layer_[slot]) << detail::kSlotBits) |
                    ((flags_[slot] & kTrigger) ? detail::kTriggerBit : 0u) | (box ? detail::kBoxBit : 0u);
}

void PhysicsWorld::MarkFresh(uint32_t slot) {
    // The flag mirrors membership in fresh_, so a slot is listed once however many setters touch
    // it between steps.
    if (flags_[slot] & kFresh) return;
    flags_[slot] |= kFresh;
    fresh_.push_back(slot);
}

// Does not mark the slot fresh, unlike the shape setters: unless it is fresh already, queries keep
// using the size placed by the last Step until the next one.
void PhysicsWorld::SetScale(ColliderId id, Vec2 scale) {
    if (!IsValid(id) || !Sane(scale)) [[unlikely]] {
        ReportBadWrite(id, "SetScale");
        return;
    }
    scale_[id.index] = scale;
    RefreshSize(id.index);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    const uint32_t slot = SlotOf(id, "SetEnabled");
    if (slot == kNoSlot) return;
    const bool was = (flags_[slot] & kEnabled) != 0;
    // Without a real change nothing must happen: disabling twice has no contacts left to end, and
    // enabling twice needs no new fresh mark.
    if (was == enabled) return;
    if (enabled) {
        flags_[slot] |= kEnabled;
        // The grids of the last Step don't hold a collider that was disabled then, so queries find
        // it through fresh_ until the next Step.
        MarkFresh(slot);
    } else {
        flags_[slot] &= static_cast<uint8_t>(~kEnabled);
        // Ends the contacts now instead of waiting for the pair search, so IsTouching is false at
        // once while the Exit events wait for the next Step.
        EndContactsOf(slot);
    }
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    const uint32_t slot = SlotOf(id, "SetTrigger");
    if (slot == kNoSlot) return;
    // Existing contacts are left alone here. If neither side is a trigger any more, the next
    // FindPairs drops the pair and PublishEvents sends its Exit.
    flags_[slot] = static_cast<uint8_t>(trigger ? (flags_[slot] | kTrigger) : (flags_[slot] & ~kTrigger));
    RefreshSize(slot);
    MarkFresh(slot);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    const uint32_t slot = SlotOf(id, "SetLayer");
    if (slot == kNoSlot) return;
    if (layer < 0 || layer >= LayerRegistry::kMaxLayers) {
        ReportBadInput("physics: SetLayer with layer " + std::to_string(layer) + " out of range 0..31; ignored");
        return;
    }
    // Contacts that the new layer doesn't allow also end at the next Step, when the search no
    // longer yields the pair.
    layer_[slot] = static_cast<uint8_t>(layer);
    RefreshSize(slot);
    MarkFresh(slot);
}

void PhysicsWorld::SetCircle(ColliderId id, float radius) {
    const uint32_t slot = SlotOf(id, "SetCircle");
    if (slot == kNoSlot) return;
    // The id is known to be valid at this point, so ReportBadWrite will word its message about the
    // value.
    if (!Sane(radius)) {
        ReportBadWrite(id, "SetCircle");
        return;
    }
    shape_[slot] = static_cast<uint8_t>(ShapeType::Circle);
    radius_[slot] = std::fabs(radius);
    RefreshSize(slot);
    MarkFresh(slot);
}

void PhysicsWorld::SetBox(ColliderId id, Vec2 halfExtents) {
    const uint32_t slot = SlotOf(id, "SetBox");
    if (slot == kNoSlot) return;
    if (!Sane(halfExtents)) {
        ReportBadWrite(id, "SetBox");
        return;
    }
    // The stored radius is kept but no longer shapes the collider; the bounding radius of a box
    // comes from PlaceShape at the next Step.
    shape_[slot] = static_cast<uint8_t>(ShapeType::Box);
    halfExtents_[slot] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    RefreshSize(slot);
    MarkFresh(slot);
}

void PhysicsWorld::SetOffset(ColliderId id, Vec2 offset) {
    const uint32_t slot = SlotOf(id, "SetOffset");
    if (slot == kNoSlot) return;
    if (!Sane(offset)) {
        ReportBadWrite(id, "SetOffset");
        return;
    }
    // Setting a circle's offset back to zero clears kComplex in RefreshSize, which returns it to
    // the fast pass for plain circles.
    offset_[slot] = offset;
    RefreshSize(slot);
    MarkFresh(slot);
}

void PhysicsWorld::SetUser(ColliderId id, void* user, uint64_t userData) {
    const uint32_t slot = SlotOf(id, "SetUser");
    if (slot == kNoSlot) return;
    // Events copy these fields when they are made, so the Exit of a contact that began earlier
    // carries the new values. Geometry is unchanged, hence no fresh mark.
    user_[slot] = user;
    userData_[slot] = userData;
}

std::optional<ColliderDesc> PhysicsWorld::Describe(ColliderId id) const {
    const uint32_t slot = SlotOf(id, "Describe");
    if (slot == kNoSlot) return std::nullopt;
    // Reads the stored inputs rather than world_, which is only as recent as the last placement,
    // so changes made since the last Step show up here.
    ColliderDesc d;
    d.shape = static_cast<ShapeType>(shape_[slot]);
    d.radius = radius_[slot];
    d.halfExtents = halfExtents_[slot];
    d.offset = offset_[slot];
    d.position = {posX_[slot], posY_[slot]};
    d.rotation = rotation_[slot];
    d.scale = scale_[slot];
    d.layer = layer_[slot];
    d.trigger = (flags_[slot] & kTrigger) != 0;
    d.enabled = (flags_[slot] & kEnabled) != 0;
    d.user = user_[slot];
    d.userData = userData_[slot];
    return d;
}

// ---------------------------------------------------------------------------------------
// Contacts

ContactEvent PhysicsWorld::MakeEvent(ContactType type, uint32_t lo, uint32_t hi) const {
    ContactEvent e;
    e.type = type;
    // Takes the generation and user fields as they are now, so it has to run while both slots
    // still belong to the colliders that touched.
    e.a = {lo, generation_[lo]};
    e.b = {hi, generation_[hi]};
    e.userA = user_[lo];
    e.userB = user_[hi];
    e.userDataA = userData_[lo];
    e.userDataB = userData_[hi];
    return e;
}

// Ending a collider's contacts costs as much as it has contacts: the first ending after a
// step lists every contact under both of its colliders (one counting pass over the contacts),
// and an ended contact stays in the sorted list, marked, until the next step drops it.
void PhysicsWorld::EndContactsOf(uint32_t slot) {
    if (contactCount_[slot] == 0) return;
    if (!contactIndexBuilt_) BuildContactIndex();
    const uint64_t* contacts = contacts_.data();
    uint8_t* ended = contactEnded_.data();
    // A slot's list holds its contacts in the order of the sorted contact list, so the exits
    // come out as a scan of that list would give them: by the other collider's slot.
    for (uint32_t k = contactStart_[slot], end = contactStart_[slot + 1]; k < end; ++k) {
        const uint32_t index = contactOf_[k];
        if (ended[index]) continue;
        ended[index] = 1;
        ++endedContacts_;
        const auto lo = static_cast<uint32_t>(contacts[index] >> 32);
        const auto hi = static_cast<uint32_t>(contacts[index]);
        pendingEvents_.push_back(MakeEvent(ContactType::Exit, lo, hi));
        --contactCount_[lo];
        --contactCount_[hi];
    }
}

void PhysicsWorld::BuildContactIndex() {
    const size_t n = contacts_.size();
    const size_t slots = generation_.size();
    contactStart_.assign(slots + 1, 0u);
    contactEnded_.assign(n, 0u);
    contactOf_.resize(2 * n);
    uint32_t* start = contactStart_.data();
    for (const uint64_t key : contacts_) {
        ++start[(key >> 32) + 1];
        ++start[static_cast<uint32_t>(key) + 1];
    }
    for (size_t s = 0; s < slots; ++s) start[s + 1] += start[s];
    // Filled in contact order, each list ends up sorted by the other collider's slot: a
    // slot's contacts with lower slots come first in the sorted list, then its own row.
    for (size_t index = 0; index < n; ++index) {
        const uint64_t key = contacts_[index];
        contactOf_[start[key >> 32]++] = static_cast<uint32_t>(index);
        contactOf_[start[static_cast<uint32_t>(key)]++] = static_cast<uint32_t>(index);
    }
    // The fill moved every start to the next slot's: shift them back.
    for (size_t s = slots; s > 0; --s) start[s] = start[s - 1];
    start[0] = 0;
    endedContacts_ = 0;
    contactIndexBuilt_ = true;
}

bool PhysicsWorld::IsTouching(ColliderId a, ColliderId b) const {
    if (!IsValid(a) || !IsValid(b) || a.index == b.index) return false;
    const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), PairKey(a.index, b.index));
    if (it == contacts_.end() || *it != PairKey(a.index, b.index)) return false;
    return endedContacts_ == 0 || contactEnded_[static_cast<size_t>(it - contacts_.begin())] == 0;
}

void PhysicsWorld::SetCellSize(float size) {
    if (!Sane(size) || size < 0.0f) {
        ReportBadInput("physics: SetCellSize needs a size >= 0; using the automatic size");
        size = 0.0f;
    }
    // Takes effect at the next Step, where PrepareLayout notices that it differs from
    // layoutPlannedCell_. Zero selects the automatic size.
    requestedCellSize_ = size;
}

void PhysicsWorld::Step() {
    events_.clear();
    events_.insert(events_.end(), pendingEvents_.begin(), pendingEvents_.end());
    pendingEvents_.clear();

    ChooseSearchers();
    PrepareLayout();
    PlaceAndCount();
    // Room for far more contacts than a busy arena has, so a warm step never allocates.
    const size_t room = activeCount_ / 8 + 256;
    if (pairs_.capacity() < room) pairs_.reserve(room);
    if (contacts_.capacity() < room) contacts_.reserve(room);
    if (events_.capacity() < room) events_.reserve(room);
    // The contact index too: this step's pairs become the contacts it lists.
    const size_t contactRoom = std::max(pairs_.capacity(), contacts_.capacity());
    if (contactEnded_.capacity() < contactRoom) contactEnded_.reserve(contactRoom);
    if (contactOf_.capacity() < 2 * contactRoom) contactOf_.reserve(2 * contactRoom);
    if (contactStart_.capacity() < generation_.size() + 1) contactStart_.reserve(generation_.capacity() + 1);
    fine_.Sort(active_.data(), activeCell_.data(), activeCount_, fineBound_, fineLayers_, minX_, minY_, maxX_, maxY_);
    BuildCoarse();
    PlanNextLayout();
    FindPairs();
    PublishEvents();

    for (const uint32_t slot : fresh_) flags_[slot] &= static_cast<uint8_t>(~kFresh);
    fresh_.clear();
}

// For each pair of layers that touch, one side searches around its colliders for the
// other: the side that had fewer colliders at the last step (heads for bodies, detectors
// for food), so the many never search at all. A layer touching itself searches itself.
// Any choice finds every pair; the counts only make it fast.
void PhysicsWorld::ChooseSearchers() {
    for (int a = 0; a < LayerRegistry::kMaxLayers; ++a) {
        touchMask_[a] = layers_.CollisionMask(a).bits;
        searchMask_[a] = 0;
    }
    searcherLayers_ = 0;
    // Only the touching pairs are visited (a few of the 528 a full scan would look at).
    for (int a = 0; a < LayerRegistry::kMaxLayers; ++a) {
        for (uint32_t rest = touchMask_[a] & ~((1u << a) - 1u); rest != 0; rest &= rest - 1u) {
            const int b = std::countr_zero(rest);
            if (a == b || layerCount_[a] <= layerCount_[b]) {
                searchMask_[a] |= 1u << b;
                searcherLayers_ |= 1u << a;
            } else {
                searchMask_[b] |= 1u << a;
                searcherLayers_ |= 1u << b;
            }
        }
    }
}

// Makes sure the fine grid has a layout for this step: the one planned at the last step,
// or, at the start and after big changes, one measured now in a quick extra pass.
void PhysicsWorld::PrepareLayout() {
    // The wide band stops small changes from causing a new measurement: a layout planned for 100
    // colliders is kept from 18 to 264 live ones.
    const bool countChanged = liveCount_ > 2 * layoutPlannedFor_ + 64 || 2 * liveCount_ + 64 < layoutPlannedFor_;
    if (fine_.HasLayout() && !countChanged && layoutPlannedCell_ == requestedCellSize_) {
        if (hasNextLayout_) fine_.Apply(nextLayout_, std::max(liveCount_, activeCount_));
        hasNextLayout_ = false;
        return;
    }
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    size_t count = 0;
    // Sizes are sampled here because active_ still holds the entries of the previous step, which
    // IdealLayout would otherwise read.
    sizeSample_.clear();
    const size_t stride = std::max<size_t>(1, liveCount_ / 256);
    for (uint32_t slot = 0; slot < generation_.size(); ++slot) {
        if ((flags_[slot] & kEnabled) == 0) continue;
        // Uses raw positions and ignores offsets. That is close enough for a layout, since centres
        // outside it are clamped into border cells.
        minX = std::min(minX, posX_[slot]);
        maxX = std::max(maxX, posX_[slot]);
        minY = std::min(minY, posY_[slot]);
        maxY = std::max(maxY, posY_[slot]);
        if (count++ % stride == 0) sizeSample_.push_back(baseRadius_[slot]);
    }
    // With nothing enabled the bounds would stay infinite and the spans would not be usable
    // numbers.
    if (count == 0) minX = minY = maxX = maxY = 0.0f;
    // Handed to IdealLayout through members; PlaceAndCount replaces them with the exact bounds of
    // the placed shapes.
    minX_ = minX;
    minY_ = minY;
    maxX_ = maxX;
    maxY_ = maxY;
    activeCount_ = count;
    fine_.Apply(IdealLayout(), std::max(liveCount_, activeCount_));
    hasNextLayout_ = false;
    stepsSincePlan_ = 0;
}

// The fine layout this step's colliders call for.
detail::GridLayout PhysicsWorld::IdealLayout() {
    float cell = requestedCellSize_;
    if (cell <= 0.0f) {
        // Twice the largest common size: the median of a strided sample tells what "common"
        // is, and sizes up to three times it still count as common.
        if (sizeSample_.empty()) {
            const size_t stride = std::max<size_t>(1, activeCount_ / 512);
            for (size_t i = 0; i < activeCount_; i += stride) sizeSample_.push_back(active_[i].r);
        }
        float common = 0.0f;
        if (!sizeSample_.empty()) {
            auto mid = sizeSample_.begin() + static_cast<std::ptrdiff_t>(sizeSample_.size() / 2);
            // Only the median needs to be in its place. For radii 1, 1, 1, 2, 10 it is 1, the
            // limit is 3, the largest common radius is 2 and the cell becomes 4, so the 10 doesn't
            // inflate the grid.
            std::nth_element(sizeSample_.begin(), mid, sizeSample_.end());
            const float limit = *mid * 3.0f;
            for (const float r : sizeSample_)
                if (r <= limit) common = std::max(common, r);
        }
        cell = 2.0f * common;
    }
    // Emptied so that the next call samples that step's entries; a leftover sample would be taken
    // as already filled.
    sizeSample_.clear();
    // A margin around the centres lets worms wander a little before the layout must change.
    const float spanX = maxX_ - minX_, spanY = maxY_ - minY_;
    // A span of 100 gets a margin of 6 on each side. The fixed part keeps the area above zero when
    // all centres coincide.
    const float marginX = 0.05f * spanX + 1.0f, marginY = 0.05f * spanY + 1.0f;
    // Notes what the plan was based on for the test in PrepareLayout. A caller that throws the
    // plan away must put the old values back, as PlanNextLayout does.
    layoutPlannedFor_ = liveCount_;
    layoutPlannedCell_ = requestedCellSize_;
    return detail::GridLayout::Plan(minX_ - marginX, minY_ - marginY, spanX + 2.0f * marginX, spanY + 2.0f * marginY,
                                    cell, activeCount_, requestedCellSize_ <= 0.0f);
}

// Keeps a new fine layout for the next step when the current one no longer fits this
// step's colliders: centres outside it, or (checked every 30 steps) cells far from the
// right size or far too many of them.
void PhysicsWorld::PlanNextLayout() {
    const detail::GridLayout& now = fine_.Layout();
    const bool covers = now.minX <= minX_ && now.minY <= minY_ && now.MaxX() >= maxX_ && now.MaxY() >= maxY_;
    // Sizes drift slowly (worms thicken as they eat): look at them again now and then.
    if (covers && ++stepsSincePlan_ < 30) return;
    stepsSincePlan_ = 0;
    // IdealLayout overwrites both members, so they are saved in case the current layout stays.
    const size_t plannedFor = layoutPlannedFor_;
    const float plannedCell = layoutPlannedCell_;
    const detail::GridLayout ideal = IdealLayout();
    // Accepts cells within a factor of 1.25 either way: for an ideal of 4, anything from 3.2 to 5.
    // The slack keeps the layout from flipping between two similar plans.
    const bool fits = covers && now.cell <= ideal.cell * 1.25f && now.cell * 1.25f >= ideal.cell &&
                      static_cast<double>(now.w) * now.h <= 2.0 * static_cast<double>(ideal.w) * ideal.h + 64.0;
    if (fits) {
        // The layout still in use was planned for the old count. Keeping the new one would restart
        // the comparison at each check and hide a slow drift.
        layoutPlannedFor_ = plannedFor;
        layoutPlannedCell_ = plannedCell;
        return;
    }
    nextLayout_ = ideal;
    hasNextLayout_ = true;
}

// Places every enabled collider for this step and counts the fine ones into their cells in
// the same pass: plain circles first, in slot order, then boxes and offset shapes. Bigger
// shapes go to the coarse grid or the huge list. Searchers and bigger shapes are noted in
// a scratch list and dealt with after the loop, which keeps the loop short.
void PhysicsWorld::PlaceAndCount() {
    const size_t slots = generation_.size();
    if (active_.size() < slots) {
        active_.resize(slots);
        activeCell_.resize(slots);
    }
    if (scratch_.size() < 2 * slots) scratch_.resize(2 * slots);
    std::fill(std::begin(layerCount_), std::end(layerCount_), 0u);
    searchers_.clear();
    medium_.clear();
    huge_.clear();
    hugeBox_.clear();
    mediumMinX_ = mediumMinY_ = INFINITY;
    mediumMaxX_ = mediumMaxY_ = -INFINITY;
    mediumBound_ = 0.0f;

    // Plain locals throughout: the flag writes are byte stores and the counters are uint32
    // stores, either of which could alias a member and make the compiler reload it.
    uint8_t* flags = flags_.data();
    const float* posX = posX_.data();
    const float* posY = posY_.data();
    const float* baseRadius = baseRadius_.data();
    const uint32_t* packed = packed_.data();
    GridEntry* out = active_.data();
    uint32_t* cellOf = activeCell_.data();
    uint32_t* counts = fine_.BeginCounting();
    // scratch_ holds the deferred slots from the front and the noted entries from the back
    // (each at most one per slot).
    uint32_t* deferred = scratch_.data();
    uint32_t* noted = scratch_.data() + 2 * slots;
    size_t deferredCount = 0, notedCount = 0;
    const detail::CellMap map = fine_.Map();
    const float fineLimit = fine_.Cell() * 0.5f;
    const uint32_t searcherLayers = searcherLayers_;
    size_t count = 0;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    float fineBound = 0.0f;
    uint32_t fineLayers = 0;

    // Adds one placed shape (used for the boxes and offset shapes; the loop below repeats it
    // for plain circles). Field by field: building the entry as a struct and copying it made
    // every collider wait on a failed store forward.
    auto admit = [&](float x, float y, float r, uint32_t p) {
        GridEntry& e = out[count];
        e.x = x;
        e.y = y;
        e.r = r;
        e.packed = p;
        const uint32_t layer = (p >> detail::kSlotBits) & 31u;
        if (r <= fineLimit) [[likely]] {
            const uint32_t c = map(x, y);
            cellOf[count] = detail::CellTag(c, layer);
            ++counts[c];
            fineBound = std::max(fineBound, r);
            fineLayers |= 1u << layer;
            if ((searcherLayers >> layer) & 1u) [[unlikely]]
                *--noted = static_cast<uint32_t>(count);
        } else {
            cellOf[count] = detail::kNoCell;
            *--noted = static_cast<uint32_t>(count);
        }
        ++count;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };

    // Every slot's fate first, in a loop simple enough for the compiler to vectorise: off, to be
    // placed in full (boxes, offsets) or too big for the fine cells (both deferred), or its
    // fine cell tagged with its layer.
    if (slotTag_.size() < slots) slotTag_.resize(slots);
    uint32_t* slotTag = slotTag_.data();
    for (size_t slot = 0; slot < slots; ++slot) {
        const uint32_t f = flags[slot];
        const uint32_t tag = detail::CellTag(map(posX[slot], posY[slot]), (packed[slot] >> detail::kSlotBits) & 31u);
        const uint32_t plain = baseRadius[slot] <= fineLimit ? tag : kDeferTag;
        slotTag[slot] = (f & kEnabled) == 0 ? detail::kNoCell : ((f & kComplex) ? kDeferTag : plain);
    }

    // The plain circles, written out here rather than through admit(): the compiler keeps
    // this loop's state in registers only when nothing is called.
    for (size_t slot = 0; slot < slots; ++slot) {
        const uint32_t tag = slotTag[slot];
        if (tag >= kDeferTag) {
            if (tag == kDeferTag) deferred[deferredCount++] = static_cast<uint32_t>(slot);
            continue;
        }
        const float x = posX[slot], y = posY[slot], r = baseRadius[slot];
        GridEntry& e = out[count];
        e.x = x;
        e.y = y;
        e.r = r;
        e.packed = packed[slot];
        cellOf[count] = tag;
        ++counts[tag & detail::kCellMask];
        fineBound = std::max(fineBound, r);
        const uint32_t layer = tag >> detail::kCellBits;
        fineLayers |= 1u << layer;
        if ((searcherLayers >> layer) & 1u) [[unlikely]]
            *--noted = static_cast<uint32_t>(count);
        ++count;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    for (size_t k = 0; k < deferredCount; ++k) {
        const uint32_t slot = deferred[k];
        if ((flags[slot] & kComplex) == 0) {  // a plain circle too big for the fine cells
            admit(posX[slot], posY[slot], baseRadius[slot], packed[slot]);
            continue;
        }
        if (flags[slot] & kRotationDirty) {
            CosSinDegrees(rotation_[slot], cos_[slot], sin_[slot]);
            flags[slot] &= static_cast<uint8_t>(~kRotationDirty);
        }
        const WorldShape w = PlaceShape(static_cast<ShapeType>(shape_[slot]), radius_[slot], halfExtents_[slot],
                                        offset_[slot], {posX[slot], posY[slot]}, cos_[slot], sin_[slot], scale_[slot]);
        world_[slot] = w;
        admit(w.cx, w.cy, w.bound, packed[slot]);
    }
    // Colliders per layer only decide which side of a layer pair searches: a sample of every
    // eighth is plenty, and keeps the counting out of the loops above.
    for (size_t i = 0; i < count; i += 8) layerCount_[detail::EntryLayer(out[i])] += 8;
    notedCount = static_cast<size_t>(scratch_.data() + 2 * slots - noted);
    activeCount_ = count;
    if (count == 0) minX = minY = maxX = maxY = 0.0f;
    minX_ = minX;
    minY_ = minY;
    maxX_ = maxX;
    maxY_ = maxY;
    fineBound_ = fineBound;
    fineLayers_ = fineLayers;

    // The noted entries, back in the order they were placed.
    for (size_t k = notedCount; k-- > 0;) {
        const uint32_t index = noted[k];
        if (cellOf[index] == detail::kNoCell) {
            PlaceBig(out[index]);
        } else {
            searchers_.push_back(index);
        }
    }
}

// A shape too big for the fine cells: the coarse grid takes it, unless it is huge (a wall).
void PhysicsWorld::PlaceBig(const GridEntry& e) {
    const uint32_t slot = detail::EntrySlot(e);
    // The loop for plain circles stores no world shape, but ScanFromShape and the huge list read
    // it, so it is filled in here.
    if ((flags_[slot] & kComplex) == 0) world_[slot] = CircleAt(e.x, e.y, e.r);
    // With a fine cell of 4, radii up to 2 go to the fine grid, up to 64 to the coarse one, and
    // bigger ones are huge. The cap stops one wall from stretching the coarse cells and the reach
    // of its searches.
    if (e.r <= fine_.Cell() * 16.0f) {
        medium_.push_back(e);
        mediumMinX_ = std::min(mediumMinX_, e.x);
        mediumMaxX_ = std::max(mediumMaxX_, e.x);
        mediumMinY_ = std::min(mediumMinY_, e.y);
        mediumMaxY_ = std::max(mediumMaxY_, e.y);
        mediumBound_ = std::max(mediumBound_, e.r);
        return;
    }
    const WorldShape& w = world_[slot];
    float ex, ey;
    ShapeAabbHalf(w, ex, ey);
    huge_.push_back(slot);
    // Four floats per huge shape, in the order min x, min y, max x, max y, so the box of huge_[i]
    // starts at 4 * i. Both lists must grow together.
    hugeBox_.insert(hugeBox_.end(), {w.cx - ex, w.cy - ey, w.cx + ex, w.cy + ey});
}

void PhysicsWorld::BuildCoarse() {
    const size_t n = medium_.size();
    if (n == 0) {
        // Drops the previous step's entries; with no layers present, scans and queries skip the
        // grid at once.
        coarse_.Clear();
        return;
    }
    // Grows to the capacity of medium_, so it doesn't have to reallocate again for each further
    // shape that medium_ already has room for.
    if (mediumCell_.size() < n) mediumCell_.resize(std::max(n, medium_.capacity()));
    // Planned afresh each step for the few shapes in it, with cells at least as wide as the
    // largest one.
    coarse_.Apply(detail::GridLayout::Plan(mediumMinX_, mediumMinY_, mediumMaxX_ - mediumMinX_,
                                           mediumMaxY_ - mediumMinY_, 2.0f * mediumBound_, n, true),
                  n);
    coarse_.Fill(medium_.data(), n, mediumCell_.data());
}

bool PhysicsWorld::EntryOverlaps(const WorldShape& shape, const GridEntry& e) const {
    const float dx = e.x - shape.cx;
    const float dy = e.y - shape.cy;
    const float rr = e.r + shape.bound;
    // The bounding circles settle most cases cheaply, and no overlap is lost because each shape
    // lies inside its circle.
    if (dx * dx + dy * dy > rr * rr) return false;
    // A box must be read from world_, which PlaceAndCount has filled; a circle is fully described
    // by its entry, offset included.
    if (e.packed & detail::kBoxBit) return ShapesOverlap(shape, world_[detail::EntrySlot(e)]);
    return CircleOverlapsShape(e.x, e.y, e.r, shape);
}

// Pairs of one bigger shape with the entries of `grid` around it.
void PhysicsWorld::ScanFromShape(uint32_t slot, uint32_t touch, bool trigger, const detail::CellGrid& grid,
                                 bool onlyHigherSlots) {
    if ((grid.Layers() & touch) == 0) return;
    const WorldShape& ws = world_[slot];
    float ex, ey;
    ShapeAabbHalf(ws, ex, ey);
    // Entries are filed by centre alone, so the search box grows by the largest radius in the
    // grid: a wall reaching to x = 100 must look as far as 102 when entries can have radius 2.
    const float reach = grid.MaxBound();
    grid.VisitRect(ws.cx - ex - reach, ws.cy - ey - reach, ws.cx + ex + reach, ws.cy + ey + reach, touch,
                   [&](const GridEntry& o) {
                       const uint32_t other = detail::EntrySlot(o);
                       // Used when the shape itself is in the scanned grid: it skips the shape
                       // meeting itself and keeps each pair from its lower slot only.
                       if (onlyHigherSlots && other <= slot) return;
                       // A contact needs a trigger on at least one side, so when the scanning
                       // shape isn't one, the other has to be.
                       if (!trigger && (o.packed & detail::kTriggerBit) == 0) return;
                       if (EntryOverlaps(ws, o)) pairs_.push_back(PairKey(slot, other));
                   });
}

void PhysicsWorld::FindPairs() {
    // After the swap in PublishEvents this vector holds an outdated contact list; only its storage
    // is reused.
    pairs_.clear();
    // With no pairs left, PublishEvents goes on to send an Exit for each remaining contact.
    if (activeCount_ == 0) return;

    // Fine against fine: only searchers look around.
    const GridEntry* active = active_.data();
    const float reachExtra = fine_.MaxBound();
    for (const uint32_t index : searchers_) {
        const GridEntry& e = active[index];
        const uint32_t layer = detail::EntryLayer(e);
        const uint32_t search = searchMask_[layer];
        const uint32_t slot = detail::EntrySlot(e);
        const float reach = e.r + reachExtra;
        fine_.VisitRect(e.x - reach, e.y - reach, e.x + reach, e.y + reach, search, [&](const GridEntry& o) {
            const uint32_t otherLayer = detail::EntryLayer(o);
            const uint32_t other = detail::EntrySlot(o);
            // Entries of one layer search for each other, so a pair is met from both ends and kept
            // only from the lower slot; the test also drops the entry itself. Different layers
            // search in one direction and need no such rule.
            if (otherLayer == layer && other <= slot) return;
            // Two solid colliders make no contact, so one of the pair must be a trigger.
            if (((e.packed | o.packed) & detail::kTriggerBit) == 0) return;
            const float dx = o.x - e.x;
            const float dy = o.y - e.y;
            const float rr = e.r + o.r;
            // Exact for two circles, and touching counts: with radii 2 and 3 and centres 5 apart,
            // 25 is not greater than 25 and the pair stays.
            if (dx * dx + dy * dy > rr * rr) return;
            if ((e.packed | o.packed) & detail::kBoxBit) {
                // If the searcher is a circle its world_ record may be out of date, so its shape
                // is rebuilt from the entry.
                const WorldShape sa = (e.packed & detail::kBoxBit) ? world_[slot] : CircleAt(e.x, e.y, e.r);
                if (!EntryOverlaps(sa, o)) return;
            }
            pairs_.push_back(PairKey(slot, other));
        });
    }

    // Bigger shapes find all their own pairs: against the fine grid, against the other bigger
    // shapes (each pair once, from its lower slot), and the huge ones against everything.
    for (const GridEntry& m : medium_) {
        const uint32_t slot = detail::EntrySlot(m);
        // Takes touchMask_ and not searchMask_, because fine entries don't look into the coarse
        // grid and the bigger side has to cover both directions.
        const uint32_t touch = touchMask_[detail::EntryLayer(m)];
        if (touch == 0) continue;
        const bool trigger = (m.packed & detail::kTriggerBit) != 0;
        // No slot filter is needed, as a shape sits in just one of the two grids.
        ScanFromShape(slot, touch, trigger, fine_, false);
        ScanFromShape(slot, touch, trigger, coarse_, true);
    }
    for (size_t hi = 0; hi < huge_.size(); ++hi) {
        const uint32_t slot = huge_[hi];
        const uint32_t touch = touchMask_[layer_[slot]];
        if (touch == 0) continue;
        const bool trigger = (flags_[slot] & kTrigger) != 0;
        ScanFromShape(slot, touch, trigger, fine_, false);
        // Coarse shapes don't look at the huge list, so here too all slots are accepted.
        ScanFromShape(slot, touch, trigger, coarse_, false);
        // Starting after hi compares two huge shapes once and leaves out a shape against itself.
        for (size_t hj = hi + 1; hj < huge_.size(); ++hj) {
            const uint32_t other = huge_[hj];
            if ((touch & (1u << layer_[other])) == 0) continue;
            if (!trigger && (flags_[other] & kTrigger) == 0) continue;
            if (ShapesOverlap(world_[slot], world_[other])) pairs_.push_back(PairKey(slot, other));
        }
    }

    // The merge in PublishEvents and the binary search in IsTouching need sorted keys. Sorting
    // also makes the event order independent of which layer searched and of the grid layout. The
    // list must hold no duplicates, or one contact would enter twice.
    std::sort(pairs_.begin(), pairs_.end());
}

// Compares this step's pairs with the persistent contacts: new pairs enter, missing ones exit.
void PhysicsWorld::PublishEvents() {
    const size_t oldCount = contacts_.size();
    const size_t newCount = pairs_.size();
    const uint8_t* ended = endedContacts_ > 0 ? contactEnded_.data() : nullptr;
    size_t i = 0, j = 0;
    while (i < oldCount || j < newCount) {
        if (ended && i < oldCount && ended[i]) {
            ++i;  // ended since the last step: its exit is out already, and a pair found again enters anew
        } else if (j == newCount || (i < oldCount && contacts_[i] < pairs_[j])) {
            const auto lo = static_cast<uint32_t>(contacts_[i] >> 32);
            const auto hi = static_cast<uint32_t>(contacts_[i]);
            events_.push_back(MakeEvent(ContactType::Exit, lo, hi));
            --contactCount_[lo];
            --contactCount_[hi];
            ++i;
        } else if (i == oldCount || pairs_[j] < contacts_[i]) {
            const auto lo = static_cast<uint32_t>(pairs_[j] >> 32);
            const auto hi = static_cast<uint32_t>(pairs_[j]);
            events_.push_back(MakeEvent(ContactType::Enter, lo, hi));
            ++contactCount_[lo];
            ++contactCount_[hi];
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    contacts_.swap(pairs_);
    contactIndexBuilt_ = false;
    endedContacts_ = 0;
}

// ---------------------------------------------------------------------------------------
// Queries

WorldShape PhysicsWorld::CurrentShape(uint32_t slot) const {
    float c = cos_[slot];
    float s = sin_[slot];
    // Works on local copies and leaves the flag set, as a query must not change the collider;
    // PlaceAndCount refreshes the stored values.
    if (flags_[slot] & kRotationDirty) CosSinDegrees(rotation_[slot], c, s);
    return PlaceShape(static_cast<ShapeType>(shape_[slot]), radius_[slot], halfExtents_[slot], offset_[slot],
                      {posX_[slot], posY_[slot]}, c, s, scale_[slot]);
}

// Walks a ray through one grid in pieces of two cells, scanning the cells around each
// piece. Every shape a piece can hit has its centre within the piece's box grown by the
// grid's largest bounding radius, so once a piece starts beyond the best hit so far
// nothing nearer is left in this grid. The ray is first clipped to the box holding the
// grid's centres, grown the same way.
template <class Consider>
void PhysicsWorld::WalkRay(const detail::CellGrid& grid, Vec2 origin, Vec2 d, float length, uint32_t mask,
                           const float& bestT, Consider&& consider) const {
    // Hands candidates near the ray to consider. Neighbouring pieces cover overlapping boxes, so
    // consider may see the same slot more than once and has to tolerate that.
    if ((grid.Layers() & mask) == 0) return;
    const float m = grid.MaxBound();
    const float piece = 2.0f * grid.Cell();
    auto visitPiece = [&](float t0, float t1) {
        const float ax = origin.x + d.x * t0, ay = origin.y + d.y * t0;
        const float bx = origin.x + d.x * t1, by = origin.y + d.y * t1;
        grid.VisitRect(std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m, mask,
                       [&](const GridEntry& e) {
                           // Cheap miss test on the bounding circle before the exact one: the
                           // ray passes it by, or it lies behind or beyond the ray.
                           const float mx = origin.x - e.x, my = origin.y - e.y;
                           // b is negative when the ray heads towards the centre, and c is
                           // positive when the origin lies outside the circle.
                           const float b = mx * d.x + my * d.y;
                           const float c = mx * mx + my * my - e.r * e.r;
                           // From (0, 0) along x, a circle at (10, 0) with radius 2 gives b = -10
                           // and c = 96. As 100 is not below 96 the line meets it, but a ray of
                           // length 5 is dropped because 10 - 2 exceeds 5. An origin inside the
                           // circle goes straight to the exact test.
                           if (c > 0.0f && (b > 0.0f || b * b < c || -b - e.r > length)) return;
                           const uint32_t slot = detail::EntrySlot(e);
                           if (!IsQueryCandidate(slot)) return;
                           consider(slot, (e.packed & detail::kBoxBit) ? world_[slot] : CircleAt(e.x, e.y, e.r));
                       });
    };
    // A feeler is shorter than a piece: one box of cells, no clipping needed.
    if (length <= piece) {
        visitPiece(0.0f, length);
        return;
    }
    const float lo[2] = {grid.ClipMinX() - m, grid.ClipMinY() - m};
    const float hi[2] = {grid.ClipMaxX() + m, grid.ClipMaxY() + m};
    const float o[2] = {origin.x, origin.y};
    const float dv[2] = {d.x, d.y};
    float tStart = 0.0f;
    float tEnd = length;
    for (int k = 0; k < 2; ++k) {
        // A ray parallel to this pair of sides can't be divided by its direction; it lies between
        // them for its whole length or misses the box.
        if (dv[k] == 0.0f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return;
            continue;
        }
        float t1 = (lo[k] - o[k]) / dv[k];
        float t2 = (hi[k] - o[k]) / dv[k];
        // A negative direction meets the high side first, so the two distances are put in order
        // before narrowing the interval.
        if (t1 > t2) std::swap(t1, t2);
        tStart = std::max(tStart, t1);
        tEnd = std::min(tEnd, t2);
        if (tStart > tEnd) return;
    }
    for (int k = 0;; ++k) {
        // Computed from k instead of adding up pieces, so rounding errors don't accumulate along a
        // long ray.
        const float t0 = tStart + static_cast<float>(k) * piece;
        // bestT refers to the caller's variable, which consider lowers on a hit, so the walk
        // shortens itself. An equal distance still continues, which lets the lower slot win a tie.
        if (t0 > tEnd || t0 > bestT) break;
        const float t1 = std::min(t0 + piece, tEnd);
        visitPiece(t0, t1);
        if (t1 >= tEnd) break;
    }
}

std::optional<RayHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float length, LayerMask mask) const {
    if (!Sane(origin) || !Sane(direction) || !Sane(length) || length < 0.0f) {
        ReportBadInput("physics: Raycast with a non-finite origin, direction or length, or a negative length; no hit");
        return std::nullopt;
    }
    const float dirLen = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Written so that a length that is not a number fails too. The direction may have any usable
    // length, as it is normalised below and distances are in world units.
    if (!(dirLen > 1.0e-20f)) {
        ReportBadInput("physics: Raycast with a zero direction; no hit");
        return std::nullopt;
    }
    const Vec2 d{direction.x / dirLen, direction.y / dirLen};

    float bestT = INFINITY;
    uint32_t bestSlot = kNoSlot;
    Vec2 bestNormal;
    auto consider = [&](uint32_t slot, const WorldShape& shape) {
        float t;
        Vec2 n;
        if (!RaycastShape(shape, origin, d, length, t, n)) return;
        // Equal distances go to the lower slot, so the result doesn't depend on the order in which
        // grids and lists are visited.
        if (t < bestT || (t == bestT && slot < bestSlot)) {
            bestT = t;
            bestSlot = slot;
            bestNormal = n;
        }
    };

    // Fresh slots may be missing from the grids or have a changed shape, so they are tested at
    // their current values. Starting with them and the huge shapes can give an early hit that
    // shortens both grid walks.
    for (const uint32_t slot : fresh_) {
        if ((flags_[slot] & kEnabled) == 0 || !mask.Contains(layer_[slot])) continue;
        consider(slot, CurrentShape(slot));
    }
    const Vec2 end{origin.x + d.x * length, origin.y + d.y * length};
    const float rx0 = std::min(origin.x, end.x), rx1 = std::max(origin.x, end.x);
    const float ry0 = std::min(origin.y, end.y), ry1 = std::max(origin.y, end.y);
    for (size_t i = 0; i < huge_.size(); ++i) {
        const uint32_t slot = huge_[i];
        const float* box = &hugeBox_[4 * i];
        // Compares the box around the ray with the stored box of the huge shape, so a distant wall
        // costs four comparisons.
        if (box[0] > rx1 || box[2] < rx0 || box[1] > ry1 || box[3] < ry0) continue;
        if (mask.Contains(layer_[slot]) && IsQueryCandidate(slot)) consider(slot, world_[slot]);
    }
    WalkRay(fine_, origin, d, length, mask.bits, bestT, consider);
    WalkRay(coarse_, origin, d, length, mask.bits, bestT, consider);

    if (bestSlot == kNoSlot) return std::nullopt;
    RayHit hit;
    hit.distance = bestT;
    hit.point = {origin.x + d.x * bestT, origin.y + d.y * bestT};
    hit.normal = bestNormal;
    hit.collider = {bestSlot, generation_[bestSlot]};
    return hit;
}

// Calls visit for overlapping slots from the fresh list, the huge list and both grids, in no
// useful order; callers sort or take the minimum themselves.
template <class Visit>
void PhysicsWorld::VisitOverlaps(Vec2 point, float radius, LayerMask mask, Visit&& visit) const {
    for (const uint32_t slot : fresh_) {
        if ((flags_[slot] & kEnabled) == 0 || !mask.Contains(layer_[slot])) continue;
        if (CircleOverlapsShape(point.x, point.y, radius, CurrentShape(slot))) visit(slot);
    }
    for (size_t i = 0; i < huge_.size(); ++i) {
        const uint32_t slot = huge_[i];
        const float* box = &hugeBox_[4 * i];
        if (box[0] > point.x + radius || box[2] < point.x - radius || box[1] > point.y + radius ||
            box[3] < point.y - radius)
            continue;
        if (mask.Contains(layer_[slot]) && IsQueryCandidate(slot) &&
            CircleOverlapsShape(point.x, point.y, radius, world_[slot]))
            visit(slot);
    }
    const WorldShape probe = CircleAt(point.x, point.y, radius);
    for (const detail::CellGrid* grid : {&fine_, &coarse_}) {
        if ((grid->Layers() & mask.bits) == 0) continue;
        // The probe's radius plus the largest one in the grid reaches the centre of any entry that
        // could touch it.
        const float reach = radius + grid->MaxBound();
        grid->VisitRect(point.x - reach, point.y - reach, point.x + reach, point.y + reach, mask.bits,
                        [&](const GridEntry& e) {
                            const uint32_t slot = detail::EntrySlot(e);
                            if (IsQueryCandidate(slot) && EntryOverlaps(probe, e)) visit(slot);
                        });
    }
}

std::optional<ColliderId> PhysicsWorld::OverlapCircle(Vec2 point, float radius, LayerMask mask) const {
    if (!Sane(point) || !Sane(radius) || radius < 0.0f) {
        ReportBadInput("physics: OverlapCircle with a non-finite point or radius, or a negative radius; nothing found");
        return std::nullopt;
    }
    uint32_t best = kNoSlot;
    // Takes the lowest slot instead of the first one visited, so the answer doesn't change with
    // the grid layout.
    VisitOverlaps(point, radius, mask, [&](uint32_t slot) { best = std::min(best, slot); });
    if (best == kNoSlot) return std::nullopt;
    return ColliderId{best, generation_[best]};
}

int PhysicsWorld::OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::span<ColliderId> out) const {
    if (!Sane(point) || !Sane(radius) || radius < 0.0f) {
        ReportBadInput(
            "physics: OverlapCircleAll with a non-finite point or radius, or a negative radius; nothing found");
        return 0;
    }
    int total = 0;
    size_t stored = 0;
    VisitOverlaps(point, radius, mask, [&](uint32_t slot) {
        ++total;
        if (out.empty()) return;
        if (stored == out.size()) {
            if (slot >= out[stored - 1].index) return;
            --stored;  // the highest slot makes room
        }
        size_t pos = stored;
        while (pos > 0 && out[pos - 1].index > slot) {
            out[pos] = out[pos - 1];
            --pos;
        }
        out[pos] = {slot, generation_[slot]};
        ++stored;
    });
    return total;
}

void PhysicsWorld::OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<ColliderId>& out) const {
    out.clear();
    if (!Sane(point) || !Sane(radius) || radius < 0.0f) {
        ReportBadInput(
            "physics: OverlapCircleAll with a non-finite point or radius, or a negative radius; nothing found");
        return;
    }
    VisitOverlaps(point, radius, mask, [&](uint32_t slot) { out.push_back({slot, generation_[slot]}); });
    std::sort(out.begin(), out.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
}

}  // namespace physics
