#include "game/worm/mass_manager.h"

// The body chain: the segments a worm is made of, the head's step, and the follow that pulls,
// turns and breathes the body behind the head and hands it to the body line. The gameplay rules
// that grow, shorten, hide and drop a body are in mass_rules.cpp; the vector passes of the
// follow in chain_pass.h.

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/world.h"
#include "game/worm/chain_lanes.h"
#include "game/worm/chain_pass.h"

namespace game {

namespace {

using chain_kernels::Lanes1;

constexpr float kSlerpFactor = 0.2f;
constexpr float kTailTaper = 0.6f;
constexpr float kTwoPi = 2.0f * engine::kPi;

// A width the body line can draw: a breathing setting gone wrong gives a zero width, not NaN.
inline float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The wide passes: on processors with AVX2 (checked once) the follow pulls and places eight
// lanes per vector instead of four, with the same results to the bit.
bool widePassesAllowed = true;  // tests switch them off to compare

#if defined(WRIGGLE_VECTOR_PASSES)
bool WidePassesUsable() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported && widePassesAllowed;
}
#endif

bool ColliderEnabledAt(int index) { return index % 3 == 0; }

void SetBoxEnabled(engine::Transform* segment, bool enabled) {
    if (auto* box = segment->gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(enabled);
}

bool IsIdentity(const engine::Transform& t) {
    const engine::Vec3 p = t.position();
    const engine::Quat q = t.rotation();
    const engine::Vec3 s = t.lossyScale();
    return p.x == 0 && p.y == 0 && p.z == 0 && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 && s.x == 1 && s.y == 1 &&
           s.z == 1;
}

}  // namespace

void MassManager::Init() {
    massList.assign(kCapacity, nullptr);
    massPoses.assign(kCapacity, engine::Vec3{});
    massCount = 0;
    if (!placements_) placements_ = engine::PlacementBlock::Create(kCapacity);
    // Every segment is a child of this object: the longest body fits without the list growing.
    transform().ReserveChildren(kCapacity);
    const auto& children = transform().children();
    if (children.size() > static_cast<std::size_t>(kCapacity))
        engine::Log::Warning("A worm has " + std::to_string(children.size()) + " segments; only the first " +
                             std::to_string(kCapacity) + " are used");
    for (engine::Transform* child : children) {
        if (massCount >= kCapacity) break;
        const int i = massCount;
        massList[static_cast<std::size_t>(i)] = child;
        massPoses[static_cast<std::size_t>(i)] = child->position();
        if (i > 0) child->BindPlacement(*placements_, static_cast<std::size_t>(i));
        // Both ways: the template takes its body from the pool, and a returned segment keeps the
        // collider switch of the place it had in its earlier owner's body.
        SetBoxEnabled(child, ColliderEnabledAt(i));
        ++massCount;
    }
    lineRenderer = massCount > 0 ? massList[0]->gameObject()->GetComponentInChildren<engine::StripRenderer>(true)
                                 : nullptr;
    widthCurve_.Reserve(kCapacity + 1);
    corpseScratch_.reserve(kCapacity / 4 + 1);
    if (engine::StripRenderer* line = lineRenderer.Get()) line->widthCurve.Reserve(kCapacity + 1);
}

void MassManager::Move() {
    if (massCount <= 0) return;
    timeAngle = static_cast<float>(std::fmod(engine::Time::GameTime() * breatheSpeed, static_cast<double>(kTwoPi)));
    engine::Transform* headT = massList[0];
    engine::Vec3& p = massPoses[0];
    p += headT->up() * (Velocity() * engine::Time::DeltaTime());
    headT->SetPosition(p);
}

void MassManager::FollowHead() { PlaceSegments(true); }

void MassManager::FollowHeads(std::span<MassManager* const> chains) {
#if defined(WRIGGLE_VECTOR_PASSES)
    if (WidePassesUsable())
        chain_kernels::PullChains8(chains);
    else
#endif
        chain_kernels::PullChains(chains);
    for (MassManager* m : chains)
        if (m) m->PlaceSegments(false);
}

const MassManager::WaveSteps& MassManager::Wave() {
    if (wave_.breatheStep == breatheStep) return wave_;
    wave_.breatheStep = breatheStep;
    const float c = breatheStep * engine::kPi / 15.0f;
    wave_.stepSin = std::sin(c);
    wave_.stepCos = std::cos(c);
    // The lanes' steps from the step as the sine and cosine give it back.
    const float step = std::atan2(wave_.stepSin, wave_.stepCos);
    for (int j = 0; j < 4; ++j) {
        wave_.laneSin[j] = std::sin(step * static_cast<float>(j));
        wave_.laneCos[j] = std::cos(step * static_cast<float>(j));
    }
    wave_.groupSin = std::sin(4.0f * step);
    wave_.groupCos = std::cos(4.0f * step);
    return wave_;
}

void MassManager::PlaceSegments(bool pullAlong) {
    engine::StripRenderer* line = lineRenderer.Get();
    engine::AnimationCurve& curve = line ? line->widthCurve : widthCurve_;
    const int n = massCount;
    // One width key per segment, written in place: full width at the head, then each segment's
    // breathing at its share of the body's length.
    engine::Keyframe* keys = curve.WriteKeys(static_cast<std::size_t>(std::max(n, 1))).data();
    keys[0] = {0, 1};

    // Breathing wave sin(timeAngle − step·π·k/15), advanced from one segment to the next by a
    // rotation instead of a sine per segment.
    const float c = breatheStep * engine::kPi / 15.0f;
    const WaveSteps& wave = Wave();
    const float sc = wave.stepSin;
    const float cc = wave.stepCos;
    float sinA = std::sin(timeAngle - c);
    float cosA = std::cos(timeAngle - c);
    const float invLast = n > 1 ? 1.0f / static_cast<float>(n - 1) : 0.0f;
    // A worm root at the origin, unturned and unscaled (the usual case) lets the segments take
    // their world placement as their local one.
    const bool local = IsIdentity(transform());
    const engine::Vec3* poses = massPoses.data();
    // The points to pull first, when the caller has not pulled them (a lone worm's follow).
    const int pullCount = !pullAlong || massPoses.empty() ? 0 : std::min(massCount, kCapacity);
#if defined(WRIGGLE_VECTOR_PASSES)
    if (local && n > 1 && placements_) {
        PlaceSegmentsLocal(keys, sinA, cosA, invLast, pullCount);
    } else
#endif
    {
        const float spacing = Spacing();
        if (pullCount > 1) chain_kernels::PullStretch(&massPoses[0].x, 1, pullCount, spacing, spacing * spacing);
        PlaceSegmentsGeneral(keys, local, sinA, cosA, sc, cc, invLast);
    }

    if (line) {
        line->SetPositions(poses, n);
        const int last = curve.length() - 1;
        if (last >= 0) curve.SetValue(last, kTailTaper * curve.Evaluate(1.0f));
        // The drawn body is as thick as the worm (its colliders and segments scale the same way).
        line->widthMultiplier = scaleSize;
        if (bodyTileLength > 0) {
            line->textureMode = engine::LineTextureMode::Tile;
            line->textureTiling = 1.0f / (bodyTileLength * scaleSize);
        }
    }
}

void MassManager::PlaceSegmentsGeneral(engine::Keyframe* keys, bool local, float sinA, float cosA, float sc, float cc,
                                       float invLast) {
    const int n = massCount;
    const float widthScale = lineRendererWidthModifier;
    const float strength = breatheStrength;
    const float size = scaleSize;
    engine::Vec3* poses = massPoses.data();
    engine::Transform* const* list = massList.data();
    // Independent per segment: turn toward the predecessor, breathe, write the transform.
    constexpr int kAhead = 6;  // segments are separate objects: fetch the transforms ahead of use
    for (int k = 1; k < n; ++k) {
        if (k + kAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(list[k + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        const engine::Vec3 prev = poses[k - 1];
        const engine::Vec3 cur = poses[k];
        const float dx = cur.x - prev.x;
        const float dy = cur.y - prev.y;
        const float d2 = dx * dx + dy * dy;
        engine::Transform* seg = list[k];
        engine::Quat q = local ? seg->localRotation() : seg->rotation();
        if (d2 > 0.0f) {
            // The z rotation turning the segment's up axis toward its predecessor, as a half-angle
            // pair (z, w) ∝ (dx, d − dy); then a normalised step of 0.2 toward it along the
            // shorter way.
            const float d = d2 * Lanes1::InverseSqrt(d2);
            float tz = dx;
            float tw = d - dy;
            const float tn2 = tz * tz + tw * tw;
            if (tn2 > 1e-12f * d2) {
                const float inv = Lanes1::InverseSqrtEstimate(tn2);
                tz *= inv;
                tw *= inv;
            } else {
                tz = 1.0f;
                tw = 0.0f;
            }
            if (q.z * tz + q.w * tw < 0.0f) {
                tz = -tz;
                tw = -tw;
            }
            const float z = q.z + (tz - q.z) * kSlerpFactor;
            const float w = q.w + (tw - q.w) * kSlerpFactor;
            const float qn2 = z * z + w * w;
            if (qn2 > 0.0f) {
                const float inv = Lanes1::InverseSqrt(qn2);
                q = engine::Quat{0, 0, z * inv, w * inv};
            }
        }

        const float f = 1.0f + strength * sinA;
        const float nextSin = sinA * cc - cosA * sc;
        cosA = cosA * cc + sinA * sc;
        sinA = nextSin;
        const engine::Vec3 scale{f * size, f * size, 1.0f};
        if (local) {
            seg->SetLocalPlacement(cur, q, scale);
        } else {
            seg->SetPosition(cur);
            seg->SetRotation(q);
            seg->SetLocalScale(scale);
        }
        timeSine = f;
        keys[k] = {static_cast<float>(k) * invLast, FiniteOrZero(f * widthScale)};
    }
}

#if defined(WRIGGLE_VECTOR_PASSES)
void MassManager::PlaceSegmentsLocal(engine::Keyframe* keys, float sinA, float cosA, float invLast, int pullCount) {
    using Column = engine::PlacementBlock::Column;
    // The body segments' local placements, one column per coordinate: every segment's transform
    // is bound to its slot, so writing the columns places the segments. Rotations are read from
    // their slots too, so a turn given to a segment through its transform is kept.
    engine::PlacementBlock& block = *placements_;
    chain_kernels::TurnPass pass;
    pass.points = &massPoses[0].x;
    pass.pullCount = pullCount;
    pass.pulledTo = pullCount > 1 ? 1 : pullCount;
    pass.spacing = Spacing();
    pass.spacing2 = pass.spacing * pass.spacing;
    pass.keys = &keys[0].time;
    pass.n = massCount;
    pass.pxs = block.column(Column::kPositionX);
    pass.pys = block.column(Column::kPositionY);
    pass.pzs = block.column(Column::kPositionZ);
    pass.qxs = block.column(Column::kRotationX);
    pass.qys = block.column(Column::kRotationY);
    pass.qzs = block.column(Column::kRotationZ);
    pass.qws = block.column(Column::kRotationW);
    pass.sxs = block.column(Column::kScaleX);
    pass.sys = block.column(Column::kScaleY);
    pass.szs = block.column(Column::kScaleZ);
    pass.strength = breatheStrength;
    pass.widthScale = lineRendererWidthModifier;
    pass.timeStep = invLast;
    pass.size = scaleSize;

    // The breathing wave sin(timeAngle − c·k) in groups of four lanes, lane j starting at
    // segment 1 + j and each stepping on by 4c per group.
    const WaveSteps& wave = wave_;
    for (int j = 0; j < 4; ++j) {
        const float sj = wave.laneSin[j];
        const float cj = wave.laneCos[j];
        pass.waveSin[j] = sinA * cj - cosA * sj;
        pass.waveCos[j] = cosA * cj + sinA * sj;
    }
    pass.stepSin = wave.groupSin;
    pass.stepCos = wave.groupCos;
    // The predecessor of the neck is the head.
    pass.carryX = massPoses[0].x;
    pass.carryY = massPoses[0].y;

    // Eight at a time where the processor can, else four at a time.
    if (WidePassesUsable())
        chain_kernels::PlaceSegments8(pass, 1);
    else
        chain_kernels::PlaceSegments4(pass, 1);
    timeSine = pass.lastBreath;
    // One touch for the whole body: readers of the segments see their new placements.
    block.Touch();
}
#endif

bool MassManager::WidePassesSupported() {
#if defined(WRIGGLE_VECTOR_PASSES)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

void MassManager::SetWidePassesAllowed(bool allowed) { widePassesAllowed = allowed; }

engine::Transform* MassManager::AddSegment(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    if (massCount >= kCapacity) return nullptr;
    if (massPfbs.empty()) {
        engine::Log::Error("A worm has no body segment template to grow with");
        return nullptr;
    }
    engine::GameObject* o = world().pool().Spawn(massPfbs, position, rotation, &transform(), IsBodyActive);
    if (!o) return nullptr;
    engine::Transform* t = &o->transform();
    t->SetLocalScale(scale);
    const int n = massCount;
    if (n > 0 && placements_) t->BindPlacement(*placements_, static_cast<std::size_t>(n));
    // A pooled segment may come back with its collider switched off by an earlier owner.
    SetBoxEnabled(t, ColliderEnabledAt(n));
    massList[static_cast<std::size_t>(n)] = t;
    massPoses[static_cast<std::size_t>(n)] = position;
    massCount = n + 1;
    return t;
}

void MassManager::RemoveLastSegment() {
    if (massCount <= 1) return;
    engine::Transform* t = massList[static_cast<std::size_t>(massCount - 1)];
    --massCount;
    if (!t) return;
    t->UnbindPlacement();
    world().pool().Despawn(t->gameObject());
}

void MassManager::ApplyScaleToAll() {
    const engine::Vec3 scale{scaleSize, scaleSize, 1.0f};
    for (int i = 0; i < massCount; ++i) massList[static_cast<std::size_t>(i)]->SetLocalScale(scale);
}

void MassManager::RefreshLine() {
    if (engine::StripRenderer* line = lineRenderer.Get()) line->SetPositions(massPoses.data(), massCount);
}

}  // namespace game
