#pragma once
// The body follow's vector kernels, written once over a lane type (chain_lanes.h) and compiled
// per width by chain_pass.cpp (Lanes1, Lanes4) and chain_pass_avx2.cpp (Lanes8):
//
// - PullBehind: a segment pulled to the spacing behind its predecessor, in every lane.
// - BatchPull: the pull of many chains, one chain per lane, in groups of lanes whose dependent
//   pulls interleave.
// - PlaceSegments: the turn/breathe pass of one body, a vector of consecutive segments at a time.
//
// Included only by those two files (see chain_lanes.h about the target switch).

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

#include "game/worm/chain_pass.h"
#include "game/worm/mass_manager.h"
// Last: in the AVX2 file it switches the target for everything below it.
#include "game/worm/chain_lanes.h"

namespace game::chain_kernels {
namespace {

constexpr float kSlerpFactor = 0.2f;
// How many segments a lone worm's follow pulls ahead of the vector it is placing.
constexpr int kPullLead = 16;

// Pulls one segment (cx, cy) to the spacing `s` behind its already pulled predecessor (px, py),
// which it then replaces: farther than the spacing, it moves along the line to its predecessor
// to exactly the spacing behind it; closer, it stays where it is (chains are never pushed
// apart). Both places are worked out and one is chosen, so no lane branches.
template <class L>
inline void PullBehind(typename L::V& px, typename L::V& py, typename L::V cx, typename L::V cy, typename L::V s,
                       typename L::V s2) {
    const typename L::V dx = L::Sub(cx, px);
    const typename L::V dy = L::Sub(cy, py);
    const typename L::V d2 = L::Add(L::Mul(dx, dx), L::Mul(dy, dy));
    const typename L::V t = L::Mul(s, L::InverseSqrt(d2));
    const typename L::Mask pulled = L::Greater(d2, s2);
    px = L::Select(pulled, L::Add(px, L::Mul(dx, t)), cx);
    py = L::Select(pulled, L::Add(py, L::Mul(dy, t)), cy);
}

// Points [from, to) of one chain, each behind its predecessor. The predecessor stays in
// registers from one point to the next, so the chain's dependent maths does not also wait on its
// own stores being read back.
inline void PullStretchScalar(float* points, int from, int to, float spacing, float spacing2) {
    if (from >= to) return;
    float px = points[3 * (from - 1)];
    float py = points[3 * (from - 1) + 1];
    for (int k = from; k < to; ++k) {
        float* p = points + 3 * k;
        PullBehind<Lanes1>(px, py, p[0], p[1], spacing, spacing2);
        p[0] = px;
        p[1] = py;
    }
}

// The pull of many chains, Groups × L::kWidth at a time, one chain per lane: a segment depends on
// its predecessor's new place, so one chain is a long run of dependent maths, and stepping many
// side by side lets the processor work on all of them at once; groups of lanes fill each other's
// waits. Each lane's predecessor stays in a register from one segment to the next, and a lane
// whose chain is done takes the next chain at once, so chains of any lengths keep the lanes busy.
template <class L, int Groups>
class BatchPull {
public:
    void Run(std::span<MassManager* const> chains) {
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
    static constexpr int kWidth = L::kWidth;
    static constexpr int kLanes = kWidth * Groups;
    using V = typename L::V;

    // Puts the next chain with a body into lane j. An idle lane runs over a row of spare points
    // at the origin, which stay where they are (nothing to pull them), so every lane steps on by
    // the same offset.
    bool Refill(int j) {
        while (next_ < chains_.size()) {
            MassManager* m = chains_[next_++];
            if (!m || m->massPoses.empty()) continue;
            const int n = std::min(m->massCount, MassManager::kCapacity);
            if (n < 2) continue;
            float* points = &m->massPoses[0].x;
            at_[j] = points + 3;
            left_[j] = n - 1;
            spacing_[j] = m->Spacing();
            spacing2_[j] = spacing_[j] * spacing_[j];
            prevX_[j] = points[0];
            prevY_[j] = points[1];
            return true;
        }
        at_[j] = idle_;
        left_[j] = 0;
        spacing_[j] = spacing2_[j] = prevX_[j] = prevY_[j] = 0;
        return false;
    }

    // `steps` segments of every lane.
    void Steps(int steps) {
        V px[Groups], py[Groups], s[Groups], s2[Groups];
        for (int g = 0; g < Groups; ++g) {
            px[g] = L::LoadAligned(prevX_ + kWidth * g);
            py[g] = L::LoadAligned(prevY_ + kWidth * g);
            s[g] = L::LoadAligned(spacing_ + kWidth * g);
            s2[g] = L::LoadAligned(spacing2_ + kWidth * g);
        }
        const std::ptrdiff_t end = 3 * static_cast<std::ptrdiff_t>(steps);
        for (std::ptrdiff_t offset = 0; offset < end; offset += 3)
            for (int g = 0; g < Groups; ++g) {
                V cx, cy;
                L::LoadPairs(at_ + kWidth * g, offset, cx, cy);
                PullBehind<L>(px[g], py[g], cx, cy, s[g], s2[g]);
                L::StorePairs(at_ + kWidth * g, offset, px[g], py[g]);
            }
        for (int g = 0; g < Groups; ++g) {
            L::StoreAligned(prevX_ + kWidth * g, px[g]);
            L::StoreAligned(prevY_ + kWidth * g, py[g]);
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
    float idle_[3 * MassManager::kCapacity] = {};
};

// Pulls the lone chain of `pass` up to `end` (see TurnPass::pullCount).
inline void PullAhead(TurnPass& pass, int end) {
    end = std::min(end, pass.pullCount);
    if (pass.pulledTo >= end) return;
    PullStretchScalar(pass.points, pass.pulledTo, end, pass.spacing, pass.spacing2);
    pass.pulledTo = end;
}

#if defined(__SSE2__)
// What a pass's vectors share, read once into registers: the columns and the constants.
template <class L>
struct PassConstants {
    using V = typename L::V;
    explicit PassConstants(const TurnPass& pass)
        : pxs(pass.pxs),
          pys(pass.pys),
          pzs(pass.pzs),
          qxs(pass.qxs),
          qys(pass.qys),
          qzs(pass.qzs),
          qws(pass.qws),
          sxs(pass.sxs),
          sys(pass.sys),
          szs(pass.szs),
          strength(L::Set(pass.strength)),
          widthScale(L::Set(pass.widthScale)),
          timeStep(L::Set(pass.timeStep)),
          size(L::Set(pass.size)),
          stepSin(L::Set(pass.stepSin)),
          stepCos(L::Set(pass.stepCos)) {}
    float *pxs, *pys, *pzs, *qxs, *qys, *qzs, *qws, *sxs, *sys, *szs;
    V strength, widthScale, timeStep, size, stepSin, stepCos;
};

// Segments k … k + W − 1 aimed at their predecessors: the z rotation whose up axis points at the
// predecessor as a half-angle pair (z, w) ∝ (dx, d − dy), normalised by the estimate alone (see
// Lanes1::InverseSqrtEstimate); a segment straight below its predecessor (the pair degenerates)
// aims at (1, 0), and one on top of it keeps its rotation.
template <class L>
struct Aim {
    typename L::V tz, tw, moved;
};

// Writes the segments' position columns and aims them (see Aim). `src` holds their points;
// carryX/carryY the previous vector's last point in every lane, updated to this vector's.
template <class L>
inline Aim<L> AimAt(const PassConstants<L>& pass, const float* src, int k, typename L::V& carryX, typename L::V& carryY) {
    using V = typename L::V;
    V x, y, z;
    L::SplitPoints(src, x, y, z);
    L::Store(pass.pxs + k, x);
    L::Store(pass.pys + k, y);
    L::Store(pass.pzs + k, z);
    const V dx = L::Sub(x, L::Predecessors(x, carryX));
    const V dy = L::Sub(y, L::Predecessors(y, carryY));
    carryX = L::BroadcastLast(x);
    carryY = L::BroadcastLast(y);
    const V zero = L::Zero();
    const V d2 = L::Add(L::Mul(dx, dx), L::Mul(dy, dy));
    const V d = L::Mul(d2, L::InverseSqrt(d2));
    const V tz = dx;
    const V tw = L::Sub(d, dy);
    const V tn2 = L::Add(L::Mul(tz, tz), L::Mul(tw, tw));
    const V aimed = L::Greater(tn2, L::Mul(L::Set(1e-12f), d2));
    const V inv = L::InverseSqrtEstimate(tn2);
    return {L::Select(aimed, L::Mul(tz, inv), L::Set(1.0f)), L::Select(aimed, L::Mul(tw, inv), zero),
            L::Greater(d2, zero)};
}

// Turns the aimed segments k … k + W − 1 a normalised step of 0.2 toward their aim the shorter
// way, breathes them (scale f · thickness, f = 1 + strength · wave) and writes their width keys
// (k / (n − 1), f · width, non-finite drawn as 0) to `key`. Steps the wave on by one vector.
// Returns f.
template <class L>
inline typename L::V TurnAndBreathe(const PassConstants<L>& pass, int k, const Aim<L>& aim, typename L::V& waveSin,
                                    typename L::V& waveCos, float* key) {
    using V = typename L::V;
    const V zero = L::Zero();
    const V one = L::Set(1.0f);
    V tz = aim.tz;
    V tw = aim.tw;
    const V qx = L::Load(pass.qxs + k);
    const V qy = L::Load(pass.qys + k);
    const V qz = L::Load(pass.qzs + k);
    const V qw = L::Load(pass.qws + k);
    const V dot = L::Add(L::Mul(qz, tz), L::Mul(qw, tw));
    const V flip = L::And(L::Less(dot, zero), L::Set(-0.0f));
    tz = L::Xor(tz, flip);
    tw = L::Xor(tw, flip);
    const V slerp = L::Set(kSlerpFactor);
    const V rz = L::Add(qz, L::Mul(L::Sub(tz, qz), slerp));
    const V rw = L::Add(qw, L::Mul(L::Sub(tw, qw), slerp));
    const V qn2 = L::Add(L::Mul(rz, rz), L::Mul(rw, rw));
    const V turned = L::And(aim.moved, L::Greater(qn2, zero));
    const V inv = L::InverseSqrt(qn2);
    L::Store(pass.qxs + k, L::Select(turned, zero, qx));
    L::Store(pass.qys + k, L::Select(turned, zero, qy));
    L::Store(pass.qzs + k, L::Select(turned, L::Mul(rz, inv), qz));
    L::Store(pass.qws + k, L::Select(turned, L::Mul(rw, inv), qw));

    const V f = L::Add(one, L::Mul(pass.strength, waveSin));
    // The wave steps on group by group (four segments), whatever the width.
    const V stepSin = pass.stepSin;
    const V stepCos = pass.stepCos;
    for (int group = 0; group < L::kWidth / 4; ++group) {
        const V nextSin = L::Sub(L::Mul(waveSin, stepCos), L::Mul(waveCos, stepSin));
        waveCos = L::Add(L::Mul(waveCos, stepCos), L::Mul(waveSin, stepSin));
        waveSin = nextSin;
    }
    const V scale = L::Mul(f, pass.size);
    L::Store(pass.sxs + k, scale);
    L::Store(pass.sys + k, scale);
    L::Store(pass.szs + k, one);
    V width = L::Mul(f, pass.widthScale);
    width = L::And(width, L::Equal(L::Sub(width, width), zero));
    L::StoreInterleaved(key, L::Mul(L::Indices(k), pass.timeStep), width);
    return f;
}

// The turn/breathe pass from segment k on, a vector of W = L::kWidth segments at a time: whole
// vectors only, or with `ToTail` the last part-filled one too (its points read from a copy, its
// keys written through one; the columns have room past the tail). Runs of vectors are done in
// two loops: the first aims every segment at its predecessor, the second turns, breathes and
// writes them. Each loop's dependent maths is half as long as one loop over both would be, so
// the processor keeps more vectors under way at once. Returns the first segment not placed.
template <class L, bool ToTail>
int PlaceSegments(TurnPass& pass, int k) {
    using V = typename L::V;
    constexpr int kWidth = L::kWidth;
    constexpr int kRun = 8;
    const int n = pass.n;
    const int end = ToTail ? n : n - kWidth + 1;
    V waveSin, waveCos;
    L::LoadWave(pass.waveSin, pass.waveCos, pass.stepSin, pass.stepCos, waveSin, waveCos);
    V carryX = L::Set(pass.carryX);
    V carryY = L::Set(pass.carryY);
    const PassConstants<L> constants(pass);
    const float* points = pass.points;
    float* keys = pass.keys;
    float lastBreath = pass.lastBreath;
    Aim<L> aims[kRun];
    alignas(32) float pointCopy[3 * kWidth];
    alignas(32) float keyCopy[2 * kWidth];
    while (k < end) {
        const int first = k;
        int count = 0;
        for (; count < kRun && k < end; ++count, k += kWidth) {
            PullAhead(pass, k + kWidth + kPullLead);
            const float* src = points + 3 * k;
            if (ToTail && k + kWidth > n) {
                for (int j = 0; j < 3 * kWidth; ++j) pointCopy[j] = j < 3 * (n - k) ? src[j] : 0.0f;
                src = pointCopy;
            }
            aims[count] = AimAt<L>(constants, src, k, carryX, carryY);
        }
        for (int v = 0; v < count; ++v) {
            const int at = first + kWidth * v;
            const bool whole = !ToTail || at + kWidth <= n;
            const V f = TurnAndBreathe<L>(constants, at, aims[v], waveSin, waveCos, whole ? keys + 2 * at : keyCopy);
            if (!whole)  // a fixed count: a handful of moves, not a call
                for (int j = 0; j < 2 * kWidth; ++j)
                    if (j < 2 * (n - at)) keys[2 * at + j] = keyCopy[j];
            if (at + kWidth >= n) lastBreath = L::Lane(f, n - 1 - at);
        }
    }
    pass.lastBreath = lastBreath;
    L::StoreWave(waveSin, waveCos, pass.waveSin, pass.waveCos);
    pass.carryX = L::First(carryX);
    pass.carryY = L::First(carryY);
    return k;
}
#endif

}  // namespace
}  // namespace game::chain_kernels
