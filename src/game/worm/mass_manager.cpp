#include "game/worm/mass_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/core/game_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

constexpr float kGrowFactor = 0.984f;
constexpr float kGrowThicken = 0.0032f;
constexpr float kShortenThin = 0.0025f;
constexpr float kSizeBase = 1.009f;
constexpr float kSlerpFactor = 0.2f;
constexpr float kTailTaper = 0.6f;
constexpr float kMadBreatheStrength = 1.6f;
constexpr float kTwoPi = 2.0f * engine::kPi;
// How many segments a lone worm's follow pulls ahead of the group it is placing (see
// TurnPass::PullAhead).
constexpr int kPullLead = 16;

// 1 / sqrt(v) for v > 0: the hardware estimate refined by one Newton step (about 23 bits),
// several times quicker than a square root and a division on the chain's critical path.
inline float InverseSqrt(float v) {
#if defined(__SSE__)
    const float e = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v)));
    return e * (1.5f - 0.5f * v * e * e);
#else
    return 1.0f / std::sqrt(v);
#endif
}

// The hardware estimate of 1 / sqrt(v) alone (about 12 bits). Enough where the result only
// scales a vector that is normalised again right after: the turn toward the predecessor is a
// blend of the current rotation and a unit target, and the blend is normalised to full
// precision, so the target's length error moves the blend by less than 0.01° and never adds up
// from frame to frame (each frame aims afresh).
inline float InverseSqrtEstimate(float v) {
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v)));
#else
    return 1.0f / std::sqrt(v);
#endif
}

// A width the body line can draw: a breathing setting gone wrong gives a zero width, not NaN.
inline float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The wide body pass: on processors with AVX2 (checked once) the body pass places eight segments
// per vector instead of four, with the same results to the bit. The default build targets plain
// x86-64, so it is compiled per function for AVX2 and chosen at run time.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#define WRIGGLE_WIDE_PASSES 1
#endif
bool widePassesAllowed = true;  // tests switch them off to compare

#if defined(WRIGGLE_WIDE_PASSES)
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
    lineRenderer = massCount > 0 ? massList[0]->gameObject()->GetComponentInChildren<engine::StripRenderer>(true) : nullptr;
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

namespace {

// Pulls one segment to the spacing behind its (already pulled) predecessor: farther than the
// spacing, it moves along the line to its predecessor to exactly the spacing behind it; closer,
// it stays where it is (chains are never pushed apart). Both places are worked out and one is
// chosen, so the compiler may pick without a branch. Returns the segment's new x and y.
inline engine::Vec2 PullBehind(engine::Vec2 prev, engine::Vec2 cur, float spacing, float spacing2) {
    const float dx = cur.x - prev.x;
    const float dy = cur.y - prev.y;
    const float d2 = dx * dx + dy * dy;
    const float t = spacing * InverseSqrt(d2);
    const bool pulled = d2 > spacing2;
    const float nx = prev.x + dx * t;
    const float ny = prev.y + dy * t;
    return {pulled ? nx : cur.x, pulled ? ny : cur.y};
}

// Pulls segments [from, to) of one chain, each behind its predecessor. The predecessor stays in
// registers from one segment to the next, so the chain's dependent maths does not also wait on
// its own stores being read back.
inline void PullStretch(engine::Vec3* poses, int from, int to, float spacing, float spacing2) {
    if (from >= to) return;
    engine::Vec2 prev = poses[from - 1].xy();
    for (int k = from; k < to; ++k) {
        engine::Vec3& cur = poses[k];
        prev = PullBehind(prev, cur.xy(), spacing, spacing2);
        cur.x = prev.x;
        cur.y = prev.y;
    }
}

// One chain's share of a batched follow: where its points live and how far apart they stay.
struct ChainLane {
    engine::Vec3* poses = nullptr;
    int count = 0;
    float spacing = 0;
    float spacing2 = 0;
};

// Pulls each segment of every lane to the spacing behind its predecessor. A segment depends on
// its predecessor's new place, so one chain is a long run of dependent maths; stepping several
// chains segment by segment side by side lets the processor work on all of them at once.
template <int Lanes>
void PullChains(ChainLane* lanes, int laneCount, int longest) {
    for (int k = 1; k < longest; ++k) {
        for (int j = 0; j < (Lanes > 0 ? Lanes : laneCount); ++j) {
            const ChainLane& lane = lanes[j];
            if (Lanes == 0 && k >= lane.count) continue;
            engine::Vec3& cur = lane.poses[k];
            const engine::Vec2 p = PullBehind(lane.poses[k - 1].xy(), cur.xy(), lane.spacing, lane.spacing2);
            cur.x = p.x;
            cur.y = p.y;
        }
    }
}

#if defined(WRIGGLE_WIDE_PASSES)
// The pull of many chains, sixteen at a time in vector lanes: the same maths as PullBehind in the
// same order, so the same results to the bit. Each lane's predecessor stays in a register from
// one segment to the next, and a lane whose chain is done takes the next chain at once, so
// chains of any lengths keep all the lanes busy. The points are read and written as x–y pairs
// (Vec3 keeps z after them) and turned into a column of eight x and one of eight y.
class WidePull {
public:
    __attribute__((target("avx2"))) void Run(std::span<MassManager* const> chains) {
        chains_ = chains;
        next_ = 0;
        int busy = 0;
        for (int j = 0; j < kLanes; ++j) busy += Refill(j) ? 1 : 0;
        while (busy > 0) {
            int steps = std::numeric_limits<int>::max();
            for (int j = 0; j < kLanes; ++j)
                if (left_[j] > 0) steps = std::min(steps, left_[j]);
            Steps(steps);
            for (int j = 0; j < kLanes; ++j) {
                if (left_[j] <= 0) continue;
                left_[j] -= steps;
                at_[j] += 3 * static_cast<std::ptrdiff_t>(steps);
                if (left_[j] == 0 && !Refill(j)) --busy;
            }
        }
    }

private:
    // Two groups of eight: the second group's pull fills the wait of the first one's. A third
    // measured slower (its registers spill, and equal chains leave more lanes idle at the end).
    static constexpr int kGroups = 2;
    static constexpr int kLanes = 8 * kGroups;

    // Puts the next chain with a body into lane j. An idle lane runs over a row of spare points
    // at the origin, which stay where they are (nothing to pull them), so every lane steps on
    // by the same offset.
    bool Refill(int j) {
        while (next_ < chains_.size()) {
            MassManager* m = chains_[next_++];
            if (!m || m->massPoses.empty()) continue;
            const int n = std::min(m->massCount, MassManager::kCapacity);
            if (n < 2) continue;
            at_[j] = &m->massPoses[1].x;
            left_[j] = n - 1;
            spacing_[j] = m->Spacing();
            spacing2_[j] = spacing_[j] * spacing_[j];
            prevX_[j] = m->massPoses[0].x;
            prevY_[j] = m->massPoses[0].y;
            return true;
        }
        at_[j] = &idle_[0].x;
        left_[j] = 0;
        spacing_[j] = spacing2_[j] = prevX_[j] = prevY_[j] = 0;
        return false;
    }

    // One segment of eight lanes from `lane` on, `offset` floats past each lane's start: reads,
    // pulls and writes their points; px and py hold the lanes' predecessors.
    __attribute__((target("avx2"), always_inline)) inline void Step(float* const* at, std::ptrdiff_t offset, __m256 s,
                                                                     __m256 s2, __m256& px, __m256& py) {
        // A point's x and y need not be 8-byte aligned (a Vec3 is 12 bytes): loaded as two floats.
        auto pair = [offset](const float* p) {
            return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p + offset));
        };
        auto put = [offset](float* p, __m128 lo, bool high) {
            if (high) _mm_storeh_pi(reinterpret_cast<__m64*>(p + offset), lo);
            else _mm_storel_pi(reinterpret_cast<__m64*>(p + offset), lo);
        };
        // [x0 y0 x1 y1] … → [x0 x1 x2 x3], [y0 y1 y2 y3]; the same for lanes 4–7.
        const __m128 a01 = _mm_unpacklo_ps(pair(at[0]), pair(at[1]));
        const __m128 a23 = _mm_unpacklo_ps(pair(at[2]), pair(at[3]));
        const __m128 a45 = _mm_unpacklo_ps(pair(at[4]), pair(at[5]));
        const __m128 a67 = _mm_unpacklo_ps(pair(at[6]), pair(at[7]));
        const __m256 cx = _mm256_set_m128(_mm_movelh_ps(a45, a67), _mm_movelh_ps(a01, a23));
        const __m256 cy = _mm256_set_m128(_mm_movehl_ps(a67, a45), _mm_movehl_ps(a23, a01));
        const __m256 dx = _mm256_sub_ps(cx, px);
        const __m256 dy = _mm256_sub_ps(cy, py);
        const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
        const __m256 e = _mm256_rsqrt_ps(d2);
        const __m256 refined = _mm256_mul_ps(
            e, _mm256_sub_ps(_mm256_set1_ps(1.5f),
                             _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), d2), e), e)));
        const __m256 t = _mm256_mul_ps(s, refined);
        const __m256 pulled = _mm256_cmp_ps(d2, s2, _CMP_GT_OQ);
        px = _mm256_blendv_ps(cx, _mm256_add_ps(px, _mm256_mul_ps(dx, t)), pulled);
        py = _mm256_blendv_ps(cy, _mm256_add_ps(py, _mm256_mul_ps(dy, t)), pulled);
        const __m128 xl = _mm256_castps256_ps128(px), xh = _mm256_extractf128_ps(px, 1);
        const __m128 yl = _mm256_castps256_ps128(py), yh = _mm256_extractf128_ps(py, 1);
        const __m128 l01 = _mm_unpacklo_ps(xl, yl), l23 = _mm_unpackhi_ps(xl, yl);  // x0 y0 x1 y1 …
        const __m128 h01 = _mm_unpacklo_ps(xh, yh), h23 = _mm_unpackhi_ps(xh, yh);
        put(at[0], l01, false);
        put(at[1], l01, true);
        put(at[2], l23, false);
        put(at[3], l23, true);
        put(at[4], h01, false);
        put(at[5], h01, true);
        put(at[6], h23, false);
        put(at[7], h23, true);
    }

    // `steps` segments of every lane: groups of eight whose dependent pulls interleave.
    __attribute__((target("avx2"))) void Steps(int steps) {
        __m256 px[kGroups], py[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            px[g] = _mm256_load_ps(prevX_ + 8 * g);
            py[g] = _mm256_load_ps(prevY_ + 8 * g);
        }
        const std::ptrdiff_t end = 3 * static_cast<std::ptrdiff_t>(steps);
        for (std::ptrdiff_t offset = 0; offset < end; offset += 3)
            for (int g = 0; g < kGroups; ++g)
                Step(at_ + 8 * g, offset, _mm256_load_ps(spacing_ + 8 * g), _mm256_load_ps(spacing2_ + 8 * g), px[g],
                     py[g]);
        for (int g = 0; g < kGroups; ++g) {
            _mm256_store_ps(prevX_ + 8 * g, px[g]);
            _mm256_store_ps(prevY_ + 8 * g, py[g]);
        }
    }

    std::span<MassManager* const> chains_;
    std::size_t next_ = 0;
    float* at_[kLanes] = {};
    int left_[kLanes] = {};
    alignas(32) float spacing_[kLanes] = {};
    alignas(32) float spacing2_[kLanes] = {};
    alignas(32) float prevX_[kLanes] = {};
    alignas(32) float prevY_[kLanes] = {};
    // Spare points for idle lanes: as many as the longest chain has segments to pull.
    engine::Vec3 idle_[MassManager::kCapacity] = {};
};
#endif

}  // namespace

void MassManager::FollowHeads(std::span<MassManager* const> chains) {
#if defined(WRIGGLE_WIDE_PASSES)
    if (WidePassesUsable()) {
        WidePull().Run(chains);
        for (MassManager* m : chains)
            if (m) m->PlaceSegments(false);
        return;
    }
#endif
    constexpr int kLanes = 8;
    std::size_t first = 0;
    while (first < chains.size()) {
        ChainLane lanes[kLanes];
        MassManager* owners[kLanes];
        int laneCount = 0;
        int longest = 0;
        int shortest = kCapacity + 1;
        for (; first < chains.size() && laneCount < kLanes; ++first) {
            MassManager* m = chains[first];
            if (!m) continue;
            owners[laneCount] = m;
            ChainLane& lane = lanes[laneCount++];
            lane.poses = m->massPoses.data();
            lane.count = m->massPoses.empty() ? 0 : std::min(m->massCount, kCapacity);
            lane.spacing = m->Spacing();
            lane.spacing2 = lane.spacing * lane.spacing;
            longest = std::max(longest, lane.count);
            shortest = std::min(shortest, lane.count);
        }
        if (laneCount == kLanes) {
            // The common part of a full batch runs without per-lane length checks.
            PullChains<kLanes>(lanes, kLanes, shortest);
            for (ChainLane& lane : lanes) {
                // Restart each lane's remainder from its last common segment.
                lane.poses += std::max(shortest - 1, 0);
                lane.count -= std::max(shortest - 1, 0);
            }
            PullChains<0>(lanes, kLanes, longest - std::max(shortest - 1, 0));
        } else {
            PullChains<0>(lanes, laneCount, longest);
        }
        for (int j = 0; j < laneCount; ++j) owners[j]->PlaceSegments(false);
    }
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
#if defined(__SSE2__)
    if (local && n > 1 && placements_) {
        PlaceSegmentsLocal(keys, sinA, cosA, invLast, pullCount);
    } else
#endif
    {
        const float spacing = Spacing();
        PullStretch(massPoses.data(), 1, pullCount, spacing, spacing * spacing);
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

void MassManager::PlaceSegmentsGeneral(engine::Keyframe* keys, bool local, float sinA, float cosA, float sc,
                                       float cc, float invLast) {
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
            const float d = d2 * InverseSqrt(d2);
            float tz = dx;
            float tw = d - dy;
            const float tn2 = tz * tz + tw * tw;
            if (tn2 > 1e-12f * d2) {
                const float inv = InverseSqrtEstimate(tn2);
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
                const float inv = InverseSqrt(qn2);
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

#if defined(__SSE2__)
namespace {

// InverseSqrt on four values at once (the same estimate and refinement in every lane).
inline __m128 InverseSqrt4(__m128 v) {
    const __m128 e = _mm_rsqrt_ps(v);
    const __m128 t = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), v), e), e);
    return _mm_mul_ps(e, _mm_sub_ps(_mm_set1_ps(1.5f), t));
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

// Four consecutive centres (x y z, x y z, …) split into x, y and z lanes.
inline void SplitCentres(const float* src, __m128& x, __m128& y, __m128& z) {
    const __m128 v0 = _mm_loadu_ps(src);      // x0 y0 z0 x1
    const __m128 v1 = _mm_loadu_ps(src + 4);  // y1 z1 x2 y2
    const __m128 v2 = _mm_loadu_ps(src + 8);  // z2 x3 y3 z3
    const __m128 v01 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
    const __m128 v12 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
    x = _mm_shuffle_ps(v0, v12, _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm_shuffle_ps(v01, v12, _MM_SHUFFLE(3, 1, 2, 0));
    z = _mm_shuffle_ps(v01, v2, _MM_SHUFFLE(3, 0, 3, 1));
}

// Lanes moved up by one, `carry` (its lane 0) entering at the bottom: each lane's predecessor.
inline __m128 Predecessors(__m128 v, __m128 carry) {
    return _mm_move_ss(_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 0)), carry);
}

// The body pass of one worm (see PlaceSegmentsLocal): the columns it writes, its constants and
// the running state from one group of segments to the next. Groups of four are done here; the
// eight-wide pass below does two groups at once with the very same operations, so both give
// the same placements to the bit and can hand over to each other at any group.
struct TurnPass {
    const engine::Vec3* poses;
    engine::Keyframe* keys;
    int n;
    int whole;  // first segment of the partial last group
    float* pxs;
    float* pys;
    float* pzs;
    float* qxs;
    float* qys;
    float* qzs;
    float* qws;
    float* sxs;
    float* sys;
    float* szs;
    float strength;
    float widthScale;
    float timeStep;
    float size;
    float stepSin;  // the breathing wave's step over one group of four segments
    float stepCos;
    // The breathing wave sin/cos of the group's four segments, and the x and y of the
    // predecessor of its first segment.
    __m128 waveSin;
    __m128 waveCos;
    __m128 carryX;
    __m128 carryY;
    float lastBreath = 1;  // breathing factor of the tail
    // A lone worm's follow pulls its chain inside this pass: the points before `pulledTo` are in
    // place, the rest up to `pullCount` still to be pulled (nothing is left when the caller
    // pulled the chain already). Each group first pulls a stretch ahead of itself, so the
    // processor places the group while the chain's long dependent pull of the next stretch is
    // under way, instead of running the two one after the other.
    engine::Vec3* pullPoses;
    int pullCount;
    int pulledTo;
    float spacing;
    float spacing2;

    inline void PullAhead(int end) {
        end = std::min(end, pullCount);
        if (pulledTo >= end) return;
        PullStretch(pullPoses, pulledTo, end, spacing, spacing2);
        pulledTo = end;
    }

    // Segments k … k + 3 (only those before n are kept; the slots past the tail are unused).
    inline void Group(int k) {
        alignas(16) float tailCopy[12] = {};
        const float* src = &poses[k].x;
        if (k + 4 > n) {
            for (int j = 0; k + j < n; ++j) {
                tailCopy[3 * j] = poses[k + j].x;
                tailCopy[3 * j + 1] = poses[k + j].y;
                tailCopy[3 * j + 2] = poses[k + j].z;
            }
            src = tailCopy;
        }
        __m128 x, y, z;
        SplitCentres(src, x, y, z);
        _mm_storeu_ps(pxs + k, x);
        _mm_storeu_ps(pys + k, y);
        _mm_storeu_ps(pzs + k, z);
        const __m128 dx = _mm_sub_ps(x, Predecessors(x, carryX));
        const __m128 dy = _mm_sub_ps(y, Predecessors(y, carryY));
        carryX = _mm_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 3, 3));
        carryY = _mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 qx = _mm_loadu_ps(qxs + k);
        const __m128 qy = _mm_loadu_ps(qys + k);
        const __m128 qz = _mm_loadu_ps(qzs + k);
        const __m128 qw = _mm_loadu_ps(qws + k);
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        const __m128 d = _mm_mul_ps(d2, InverseSqrt4(d2));
        __m128 tz = dx;
        __m128 tw = _mm_sub_ps(d, dy);
        const __m128 tn2 = _mm_add_ps(_mm_mul_ps(tz, tz), _mm_mul_ps(tw, tw));
        const __m128 aimed = _mm_cmpgt_ps(tn2, _mm_mul_ps(_mm_set1_ps(1e-12f), d2));
        const __m128 inv = _mm_rsqrt_ps(tn2);  // an estimate is enough: see InverseSqrtEstimate
        tz = Select(aimed, _mm_mul_ps(tz, inv), one);
        tw = Select(aimed, _mm_mul_ps(tw, inv), zero);
        const __m128 dot = _mm_add_ps(_mm_mul_ps(qz, tz), _mm_mul_ps(qw, tw));
        const __m128 flip = _mm_and_ps(_mm_cmplt_ps(dot, zero), _mm_set1_ps(-0.0f));
        tz = _mm_xor_ps(tz, flip);
        tw = _mm_xor_ps(tw, flip);
        const __m128 slerp = _mm_set1_ps(kSlerpFactor);
        const __m128 rz = _mm_add_ps(qz, _mm_mul_ps(_mm_sub_ps(tz, qz), slerp));
        const __m128 rw = _mm_add_ps(qw, _mm_mul_ps(_mm_sub_ps(tw, qw), slerp));
        const __m128 qn2 = _mm_add_ps(_mm_mul_ps(rz, rz), _mm_mul_ps(rw, rw));
        const __m128 turned = _mm_and_ps(_mm_cmpgt_ps(d2, zero), _mm_cmpgt_ps(qn2, zero));
        const __m128 inv2 = InverseSqrt4(qn2);
        _mm_storeu_ps(qxs + k, Select(turned, zero, qx));
        _mm_storeu_ps(qys + k, Select(turned, zero, qy));
        _mm_storeu_ps(qzs + k, Select(turned, _mm_mul_ps(rz, inv2), qz));
        _mm_storeu_ps(qws + k, Select(turned, _mm_mul_ps(rw, inv2), qw));

        const __m128 f = _mm_add_ps(one, _mm_mul_ps(_mm_set1_ps(strength), waveSin));
        const __m128 sStep = _mm_set1_ps(stepSin);
        const __m128 cStep = _mm_set1_ps(stepCos);
        const __m128 nextSin = _mm_sub_ps(_mm_mul_ps(waveSin, cStep), _mm_mul_ps(waveCos, sStep));
        waveCos = _mm_add_ps(_mm_mul_ps(waveCos, cStep), _mm_mul_ps(waveSin, sStep));
        waveSin = nextSin;
        const __m128 s = _mm_mul_ps(f, _mm_set1_ps(size));
        _mm_storeu_ps(sxs + k, s);
        _mm_storeu_ps(sys + k, s);
        _mm_storeu_ps(szs + k, one);
        __m128 width = _mm_mul_ps(f, _mm_set1_ps(widthScale));
        width = _mm_and_ps(width, _mm_cmpeq_ps(_mm_sub_ps(width, width), zero));
        const __m128 times = _mm_mul_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(k), _mm_set_epi32(3, 2, 1, 0))),
                                        _mm_set1_ps(timeStep));
        if (k < whole) {
            float* key = &keys[k].time;
            _mm_storeu_ps(key, _mm_unpacklo_ps(times, width));
            _mm_storeu_ps(key + 4, _mm_unpackhi_ps(times, width));
        } else {
            alignas(16) float tt[4], ww[4];
            _mm_store_ps(tt, times);
            _mm_store_ps(ww, width);
            for (int j = 0; k + j < n; ++j) keys[k + j] = {tt[j], ww[j]};
        }
        if (k + 4 >= n) {
            alignas(16) float ff[4];
            _mm_store_ps(ff, f);
            lastBreath = ff[n - 1 - k];
        }
    }
};

#if defined(WRIGGLE_WIDE_PASSES)

__attribute__((target("avx2"))) inline __m256 InverseSqrt8(__m256 v) {
    const __m256 e = _mm256_rsqrt_ps(v);
    const __m256 t = _mm256_mul_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), v), e), e);
    return _mm256_mul_ps(e, _mm256_sub_ps(_mm256_set1_ps(1.5f), t));
}

__attribute__((target("avx2"))) inline __m256 Select8(__m256 mask, __m256 a, __m256 b) {
    return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
}

// TurnPass::Group on two groups at once (segments k … k + 7, all before the tail), for
// processors with AVX2; the low half is the first group, the high half the second. Every
// operation is the four-wide one on twice the lanes (no fused multiply-add), so the results are
// the same to the bit. Returns the first segment left for the four-wide groups.
__attribute__((target("avx2"))) int TurnWholeOctets(TurnPass& pass, int k) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 slerp = _mm256_set1_ps(kSlerpFactor);
    const __m256 strength = _mm256_set1_ps(pass.strength);
    const __m256 widthScale = _mm256_set1_ps(pass.widthScale);
    const __m256 timeStep = _mm256_set1_ps(pass.timeStep);
    const __m256 size = _mm256_set1_ps(pass.size);
    const __m256 sStep = _mm256_set1_ps(pass.stepSin);
    const __m256 cStep = _mm256_set1_ps(pass.stepCos);
    // The wave of both groups: the second group's is the first one's stepped once.
    const __m128 sStep4 = _mm_set1_ps(pass.stepSin);
    const __m128 cStep4 = _mm_set1_ps(pass.stepCos);
    const __m128 sin1 = _mm_sub_ps(_mm_mul_ps(pass.waveSin, cStep4), _mm_mul_ps(pass.waveCos, sStep4));
    const __m128 cos1 = _mm_add_ps(_mm_mul_ps(pass.waveCos, cStep4), _mm_mul_ps(pass.waveSin, sStep4));
    __m256 waveSin = _mm256_set_m128(sin1, pass.waveSin);
    __m256 waveCos = _mm256_set_m128(cos1, pass.waveCos);
    __m128 carryX = pass.carryX;
    __m128 carryY = pass.carryY;
    const engine::Vec3* poses = pass.poses;
    // A run of octets is done in two loops: the first aims every segment at its predecessor, the
    // second turns, breathes and writes them. Each loop's dependent maths is half as long as the
    // whole pass's, so the processor keeps more octets under way at once.
    constexpr int kRun = 8;
    struct Aim {
        __m256 tz, tw, moved;
    };
    Aim aims[kRun];
    while (k + 8 <= pass.n) {
        const int first = k;
        int octets = 0;
        for (; octets < kRun && k + 8 <= pass.n; ++octets, k += 8) {
            pass.PullAhead(k + 8 + kPullLead);
            __m128 x0, y0, z0, x1, y1, z1;
            SplitCentres(&poses[k].x, x0, y0, z0);
            SplitCentres(&poses[k + 4].x, x1, y1, z1);
            const __m256 x = _mm256_set_m128(x1, x0);
            const __m256 y = _mm256_set_m128(y1, y0);
            _mm256_storeu_ps(pass.pxs + k, x);
            _mm256_storeu_ps(pass.pys + k, y);
            _mm256_storeu_ps(pass.pzs + k, _mm256_set_m128(z1, z0));
            const __m256 prevX = _mm256_set_m128(Predecessors(x1, _mm_shuffle_ps(x0, x0, _MM_SHUFFLE(3, 3, 3, 3))),
                                                 Predecessors(x0, carryX));
            const __m256 prevY = _mm256_set_m128(Predecessors(y1, _mm_shuffle_ps(y0, y0, _MM_SHUFFLE(3, 3, 3, 3))),
                                                 Predecessors(y0, carryY));
            carryX = _mm_shuffle_ps(x1, x1, _MM_SHUFFLE(3, 3, 3, 3));
            carryY = _mm_shuffle_ps(y1, y1, _MM_SHUFFLE(3, 3, 3, 3));
            const __m256 dx = _mm256_sub_ps(x, prevX);
            const __m256 dy = _mm256_sub_ps(y, prevY);
            const __m256 d2 = _mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy));
            const __m256 d = _mm256_mul_ps(d2, InverseSqrt8(d2));
            __m256 tz = dx;
            __m256 tw = _mm256_sub_ps(d, dy);
            const __m256 tn2 = _mm256_add_ps(_mm256_mul_ps(tz, tz), _mm256_mul_ps(tw, tw));
            const __m256 aimed = _mm256_cmp_ps(tn2, _mm256_mul_ps(_mm256_set1_ps(1e-12f), d2), _CMP_GT_OQ);
            const __m256 inv = _mm256_rsqrt_ps(tn2);  // see InverseSqrtEstimate
            aims[octets] = {Select8(aimed, _mm256_mul_ps(tz, inv), one), Select8(aimed, _mm256_mul_ps(tw, inv), zero),
                            _mm256_cmp_ps(d2, zero, _CMP_GT_OQ)};
        }
        for (int o = 0; o < octets; ++o) {
            const int at = first + 8 * o;
            __m256 tz = aims[o].tz;
            __m256 tw = aims[o].tw;
            const __m256 qx = _mm256_loadu_ps(pass.qxs + at);
            const __m256 qy = _mm256_loadu_ps(pass.qys + at);
            const __m256 qz = _mm256_loadu_ps(pass.qzs + at);
            const __m256 qw = _mm256_loadu_ps(pass.qws + at);
            const __m256 dot = _mm256_add_ps(_mm256_mul_ps(qz, tz), _mm256_mul_ps(qw, tw));
            const __m256 flip = _mm256_and_ps(_mm256_cmp_ps(dot, zero, _CMP_LT_OQ), _mm256_set1_ps(-0.0f));
            tz = _mm256_xor_ps(tz, flip);
            tw = _mm256_xor_ps(tw, flip);
            const __m256 rz = _mm256_add_ps(qz, _mm256_mul_ps(_mm256_sub_ps(tz, qz), slerp));
            const __m256 rw = _mm256_add_ps(qw, _mm256_mul_ps(_mm256_sub_ps(tw, qw), slerp));
            const __m256 qn2 = _mm256_add_ps(_mm256_mul_ps(rz, rz), _mm256_mul_ps(rw, rw));
            const __m256 turned = _mm256_and_ps(aims[o].moved, _mm256_cmp_ps(qn2, zero, _CMP_GT_OQ));
            const __m256 inv2 = InverseSqrt8(qn2);
            _mm256_storeu_ps(pass.qxs + at, Select8(turned, zero, qx));
            _mm256_storeu_ps(pass.qys + at, Select8(turned, zero, qy));
            _mm256_storeu_ps(pass.qzs + at, Select8(turned, _mm256_mul_ps(rz, inv2), qz));
            _mm256_storeu_ps(pass.qws + at, Select8(turned, _mm256_mul_ps(rw, inv2), qw));

            const __m256 f = _mm256_add_ps(one, _mm256_mul_ps(strength, waveSin));
            // Both halves step on by two groups: two steps of one group each, as the four-wide pass.
            for (int step = 0; step < 2; ++step) {
                const __m256 nextSin = _mm256_sub_ps(_mm256_mul_ps(waveSin, cStep), _mm256_mul_ps(waveCos, sStep));
                waveCos = _mm256_add_ps(_mm256_mul_ps(waveCos, cStep), _mm256_mul_ps(waveSin, sStep));
                waveSin = nextSin;
            }
            const __m256 sc = _mm256_mul_ps(f, size);
            _mm256_storeu_ps(pass.sxs + at, sc);
            _mm256_storeu_ps(pass.sys + at, sc);
            _mm256_storeu_ps(pass.szs + at, one);
            __m256 width = _mm256_mul_ps(f, widthScale);
            width = _mm256_and_ps(width, _mm256_cmp_ps(_mm256_sub_ps(width, width), zero, _CMP_EQ_OQ));
            const __m256 times = _mm256_mul_ps(
                _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(at), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0))),
                timeStep);
            // (time, width) pairs: the unpacks interleave within each half, the permutes put the
            // halves back in segment order.
            const __m256 lo = _mm256_unpacklo_ps(times, width);  // k, k+1 | k+4, k+5
            const __m256 hi = _mm256_unpackhi_ps(times, width);  // k+2, k+3 | k+6, k+7
            float* key = &pass.keys[at].time;
            _mm256_storeu_ps(key, _mm256_permute2f128_ps(lo, hi, 0x20));
            _mm256_storeu_ps(key + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
            if (at + 8 >= pass.n) {
                alignas(32) float ff[8];
                _mm256_store_ps(ff, f);
                pass.lastBreath = ff[pass.n - 1 - at];
            }
        }
    }
    pass.waveSin = _mm256_castps256_ps128(waveSin);
    pass.waveCos = _mm256_castps256_ps128(waveCos);
    pass.carryX = carryX;
    pass.carryY = carryY;
    return k;
}

#endif

}  // namespace

void MassManager::PlaceSegmentsLocal(engine::Keyframe* keys, float sinA, float cosA, float invLast, int pullCount) {
    using Column = engine::PlacementBlock::Column;
    const int n = massCount;
    // The body segments' local placements, one column per coordinate: every segment's transform
    // is bound to its slot, so writing the columns places the segments. Rotations are read from
    // their slots too, so a turn given to a segment through its transform is kept.
    engine::PlacementBlock& block = *placements_;
    TurnPass pass{};
    pass.poses = massPoses.data();
    pass.pullPoses = massPoses.data();
    pass.pullCount = pullCount;
    pass.pulledTo = pullCount > 1 ? 1 : pullCount;
    pass.spacing = Spacing();
    pass.spacing2 = pass.spacing * pass.spacing;
    pass.keys = keys;
    pass.n = n;
    pass.whole = 1 + ((n - 1) / 4) * 4;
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

    // The breathing wave sin(timeAngle − c·k) in four lanes, lane j starting at segment 1 + j
    // and each stepping on by 4c per group.
    const WaveSteps& wave = wave_;
    alignas(16) float laneSin[4];
    alignas(16) float laneCos[4];
    for (int j = 0; j < 4; ++j) {
        const float sj = wave.laneSin[j];
        const float cj = wave.laneCos[j];
        laneSin[j] = sinA * cj - cosA * sj;
        laneCos[j] = cosA * cj + sinA * sj;
    }
    pass.waveSin = _mm_load_ps(laneSin);
    pass.waveCos = _mm_load_ps(laneCos);
    pass.stepSin = wave.groupSin;
    pass.stepCos = wave.groupCos;
    // The predecessor of the neck is the head.
    pass.carryX = _mm_set1_ps(pass.poses[0].x);
    pass.carryY = _mm_set1_ps(pass.poses[0].y);

    // Turn the segments toward their predecessors: the z rotation whose up axis points at the
    // predecessor as a half-angle pair (z, w) ∝ (dx, d − dy), then a normalised step of 0.2
    // toward it the shorter way. A segment on top of its predecessor keeps its rotation.
    // Breathe them (scale f · thickness) and write their width keys: (k / (n − 1), f · width),
    // non-finite drawn as 0. Eight at a time where the processor can, then four at a time.
    int k = 1;
#if defined(WRIGGLE_WIDE_PASSES)
    if (WidePassesUsable()) k = TurnWholeOctets(pass, k);
#endif
    for (; k < n; k += 4) {
        pass.PullAhead(k + 4 + kPullLead);
        pass.Group(k);
    }
    timeSine = pass.lastBreath;
    // One touch for the whole body: readers of the segments see their new placements.
    block.Touch();
}

#endif

bool MassManager::WidePassesSupported() {
#if defined(WRIGGLE_WIDE_PASSES)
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

engine::Transform* MassManager::GrowUp() {
    if (massCount <= 0) return nullptr;
    const float r = engine::Random::Value();
    if (r < lengthenRate && massCount < kCapacity) {
        engine::Transform* last = tail();
        if (AddSegment(massPoses[static_cast<std::size_t>(massCount - 1)], last->rotation(), last->localScale())) {
            RefreshLine();
            lengthenRate *= kGrowFactor;
        }
    }
    scaleSize = engine::mathf::Clamp(scaleSize + kGrowThicken, kMinScale, kMaxScale);
    ApplyScaleToAll();
    engine::Transform* last = tail();
    if (massCount > 1) last->gameObject()->SetActive(IsBodyActive);
    return last;
}

void MassManager::ShortenOne() {
    if (massCount <= kMinLength) return;
    const float r = engine::Random::Value();
    if (r >= lengthenRate) return;
    RemoveLastSegment();
    scaleSize = engine::mathf::Clamp(scaleSize - kShortenThin, kMinScale, kMaxScale);
    RefreshLine();
    lengthenRate /= kGrowFactor;
}

void MassManager::SetSize(int length) {
    if (massCount <= 0) return;
    if (length < 1 || length > kCapacity) {
        engine::Log::Warning("A worm cannot have " + std::to_string(length) + " segments; clamped to 1.." +
                             std::to_string(kCapacity));
        length = std::clamp(length, 1, kCapacity);
    }
    scaleSize = engine::mathf::Clamp(std::pow(kSizeBase, static_cast<float>(length - kMinLength)), kMinScale, kMaxScale);
    const engine::Vec3 scale{scaleSize, scaleSize, 1.0f};
    for (int i = 0; i < length; ++i) {
        if (i >= massCount) {
            engine::Transform* last = tail();
            if (!AddSegment(massPoses[static_cast<std::size_t>(massCount - 1)], last->rotation(), scale)) break;
        }
        massList[static_cast<std::size_t>(i)]->SetLocalScale(scale);
    }
    while (massCount > length) RemoveLastSegment();
}

engine::Vec2 MassManager::ParkingPoint(engine::Vec2 h, engine::Vec2 playerHead) {
    engine::Vec2 v = h - playerHead;
    if (v.x == 0 && v.y == 0) v = h;             // no player to look away from: away from the centre
    if (v.x == 0 && v.y == 0) v = {0, 1};
    const float b = kParkBound;
    if (v.y > 0) {
        const float x = h.x + v.x * (b - h.y) / v.y;
        if (std::fabs(x) <= b) return {x, b};
    }
    if (v.y < 0) {
        const float x = h.x + v.x * (-b - h.y) / v.y;
        if (std::fabs(x) <= b) return {x, -b};
    }
    if (v.x > 0) return {b, h.y + v.y * (b - h.x) / v.x};
    return {-b, h.y + v.y * (-b - h.x) / v.x};
}

void MassManager::ActiveBody(bool IsActive) {
    IsBodyActive = IsActive;
    if (massCount <= 0) return;
    const engine::Vec2 headPos = massPoses[0].xy();
    engine::Vec2 playerHead = headPos;
    if (WormManager* player = WormManager::PlayerWorm())
        if (player->massManager && player->massManager != this && player->massManager->massCount > 0)
            playerHead = player->massManager->massPoses[0].xy();
    const engine::Vec2 park = ParkingPoint(headPos, playerHead);
    for (int k = 1; k < massCount; ++k) {
        engine::Transform* seg = massList[static_cast<std::size_t>(k)];
        engine::Vec3& p = massPoses[static_cast<std::size_t>(k)];
        p = {park.x, park.y, p.z};
        seg->gameObject()->SetActive(IsActive);
        seg->SetPosition(p);
    }
    RefreshLine();
    if (engine::StripRenderer* line = lineRenderer.Get()) line->SetEnabled(IsActive);
}

void MassManager::CorpsePieces(std::vector<CorpsePiece>& out) const {
    out.clear();
    const int price = 10 * massCount - 190;
    for (int i = 0; i < massCount; i += 4) out.push_back({massPoses[static_cast<std::size_t>(i)], price, i});
}

void MassManager::SpawnCorpse() {
    CorpsePieces(corpseScratch_);
    const std::vector<CorpsePiece>& pieces = corpseScratch_;
    const GameManager* gm = GameManager::Instance();
    const bool treasure = gm && gm->currentGameMode == GameplayMode::Treasure;
    if (treasure) {
        CoinSpawner* coins = CoinSpawner::SharedInstance();
        if (!coins) return;
        for (const CorpsePiece& piece : pieces) coins->SpawnAndScale(piece.position, piece.price, piece.sortLayer);
    } else {
        FoodSpawner* food = FoodSpawner::SharedInstance();
        if (!food) return;
        for (const CorpsePiece& piece : pieces)
            food->SpawnWithBling(piece.position, piece.price, scaleSize, piece.sortLayer);
    }
}

void MassManager::SetMadBreathe(bool mad) {
    if (mad) {
        breatheSpeed = 2 * breatheSpeed;
        breatheStrength *= kMadBreatheStrength;
    } else {
        breatheSpeed = breatheSpeed / 2;
        breatheStrength /= kMadBreatheStrength;
    }
}

}  // namespace game
