#pragma once
// The lane types the body follow's kernels are written over (chain_kernels.h): one value per
// chain or per segment in each lane, and the few operations the kernels need. Only the loads,
// stores and shuffles differ from one width to the next; the arithmetic is one instruction per
// operation (no fused multiply-add), so every width gives the same results to the bit.
//
// - `Lanes1`: a plain float (the lone chain's pull, and the pull without SSE2).
// - `Lanes4`: four lanes in an SSE register (every x86-64 processor).
// - `Lanes8`: eight lanes in an AVX register, defined only in the file compiled for AVX2
//   (chain_pass_avx2.cpp defines WRIGGLE_CHAIN_AVX2 before including this).
//
// Included only by the files that build the kernels and by mass_manager.cpp. In the AVX2 file,
// everything below the target switch but that file's own entry points has internal linkage (an
// unnamed namespace), and every header it uses is included above the switch, so no AVX2 code can
// stand in for a function the rest of the game calls on a processor without it.

#include <cmath>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(WRIGGLE_CHAIN_AVX2)
#include <immintrin.h>
#endif

#if defined(WRIGGLE_CHAIN_AVX2)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#endif

namespace game::chain_kernels {
namespace {

struct Lanes1 {
    using V = float;
    using Mask = bool;
    static constexpr int kWidth = 1;

    static V Set(float v) { return v; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    static Mask Greater(V a, V b) { return a > b; }
    static V Select(Mask m, V a, V b) { return m ? a : b; }
    static V LoadAligned(const float* p) { return *p; }
    static void StoreAligned(float* p, V v) { *p = v; }

    // 1 / sqrt(v) for v > 0: the hardware estimate refined by one Newton step (about 23 bits),
    // several times quicker than a square root and a division on the chain's critical path.
    static V InverseSqrt(V v) {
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
    // precision, so the target's length error moves the blend by less than 0.01° and never adds
    // up from frame to frame (each frame aims afresh).
    static V InverseSqrtEstimate(V v) {
#if defined(__SSE__)
        return _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v)));
#else
        return 1.0f / std::sqrt(v);
#endif
    }

    // The x–y pair `offset` floats past `at[0]`.
    static void LoadPairs(float* const* at, std::ptrdiff_t offset, V& x, V& y) {
        x = at[0][offset];
        y = at[0][offset + 1];
    }
    static void StorePairs(float* const* at, std::ptrdiff_t offset, V x, V y) {
        at[0][offset] = x;
        at[0][offset + 1] = y;
    }
};

// The refinement of a vector's estimate, as Lanes1::InverseSqrt does it in each lane.
template <class L>
typename L::V RefinedInverseSqrt(typename L::V v) {
    const typename L::V e = L::InverseSqrtEstimate(v);
    return L::Mul(e, L::Sub(L::Set(1.5f), L::Mul(L::Mul(L::Mul(L::Set(0.5f), v), e), e)));
}

#if defined(__SSE2__)
struct Lanes4 {
    using V = __m128;
    using Mask = __m128;
    static constexpr int kWidth = 4;

    static V Set(float v) { return _mm_set1_ps(v); }
    static V Zero() { return _mm_setzero_ps(); }
    static V Add(V a, V b) { return _mm_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V And(V a, V b) { return _mm_and_ps(a, b); }
    static V Xor(V a, V b) { return _mm_xor_ps(a, b); }
    static Mask Greater(V a, V b) { return _mm_cmpgt_ps(a, b); }
    static Mask Less(V a, V b) { return _mm_cmplt_ps(a, b); }
    static Mask Equal(V a, V b) { return _mm_cmpeq_ps(a, b); }
    static V Select(Mask m, V a, V b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
    static V InverseSqrtEstimate(V v) { return _mm_rsqrt_ps(v); }
    static V InverseSqrt(V v) { return RefinedInverseSqrt<Lanes4>(v); }
    static V Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V LoadAligned(const float* p) { return _mm_load_ps(p); }
    static void StoreAligned(float* p, V v) { _mm_store_ps(p, v); }
    static float Lane(V v, int j) {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return f[j];
    }
    // first, first + 1, … as floats.
    static V Indices(int first) {
        return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first), _mm_set_epi32(3, 2, 1, 0)));
    }

    // Four consecutive points (x y z, x y z, …) split into x, y and z lanes.
    static void SplitPoints(const float* src, V& x, V& y, V& z) {
        const __m128 v0 = _mm_loadu_ps(src);                                 // x0 y0 z0 x1
        const __m128 v1 = _mm_loadu_ps(src + 4);                             // y1 z1 x2 y2
        const __m128 v2 = _mm_loadu_ps(src + 8);                             // z2 x3 y3 z3
        const __m128 v01 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(1, 0, 2, 1));  // y0 z0 y1 z1
        const __m128 v12 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
        x = _mm_shuffle_ps(v0, v12, _MM_SHUFFLE(2, 0, 3, 0));
        y = _mm_shuffle_ps(v01, v12, _MM_SHUFFLE(3, 1, 2, 0));
        z = _mm_shuffle_ps(v01, v2, _MM_SHUFFLE(3, 0, 3, 1));
    }
    // Lanes moved up by one, the previous vector's last lane (`carry`, from BroadcastLast)
    // entering at the bottom: each lane's predecessor.
    static V Predecessors(V v, V carry) { return _mm_move_ss(_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 0)), carry); }
    static V BroadcastLast(V v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }
    static float First(V v) { return _mm_cvtss_f32(v); }

    // (a, b) pairs of the lanes in lane order: a0 b0 a1 b1 … to out[0 … 8).
    static void StoreInterleaved(float* out, V a, V b) {
        _mm_storeu_ps(out, _mm_unpacklo_ps(a, b));
        _mm_storeu_ps(out + 4, _mm_unpackhi_ps(a, b));
    }

    // The breathing wave of four consecutive segments, from one group's sin and cos; and back.
    static void LoadWave(const float* sin4, const float* cos4, float, float, V& s, V& c) {
        s = _mm_loadu_ps(sin4);
        c = _mm_loadu_ps(cos4);
    }
    static void StoreWave(V s, V c, float* sin4, float* cos4) {
        _mm_storeu_ps(sin4, s);
        _mm_storeu_ps(cos4, c);
    }

    // The x–y pairs `offset` floats past at[0] … at[3] as a column of x and one of y. A point's
    // x and y need not be 8-byte aligned (a point is 12 bytes): loaded as two floats.
    static void LoadPairs(float* const* at, std::ptrdiff_t offset, V& x, V& y) {
        const __m128 a01 = _mm_unpacklo_ps(Pair(at[0] + offset), Pair(at[1] + offset));  // x0 x1 y0 y1
        const __m128 a23 = _mm_unpacklo_ps(Pair(at[2] + offset), Pair(at[3] + offset));
        x = _mm_movelh_ps(a01, a23);
        y = _mm_movehl_ps(a23, a01);
    }
    static void StorePairs(float* const* at, std::ptrdiff_t offset, V x, V y) {
        const __m128 p01 = _mm_unpacklo_ps(x, y), p23 = _mm_unpackhi_ps(x, y);  // x0 y0 x1 y1 …
        _mm_storel_pi(reinterpret_cast<__m64*>(at[0] + offset), p01);
        _mm_storeh_pi(reinterpret_cast<__m64*>(at[1] + offset), p01);
        _mm_storel_pi(reinterpret_cast<__m64*>(at[2] + offset), p23);
        _mm_storeh_pi(reinterpret_cast<__m64*>(at[3] + offset), p23);
    }
    static __m128 Pair(const float* p) { return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)); }
};
#endif

#if defined(WRIGGLE_CHAIN_AVX2)
// Two groups of four in one register: the low half is the first group, the high half the next.
struct Lanes8 {
    using V = __m256;
    using Mask = __m256;
    static constexpr int kWidth = 8;

    static V Set(float v) { return _mm256_set1_ps(v); }
    static V Zero() { return _mm256_setzero_ps(); }
    static V Add(V a, V b) { return _mm256_add_ps(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
    static V And(V a, V b) { return _mm256_and_ps(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_ps(a, b); }
    static Mask Greater(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static Mask Less(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static Mask Equal(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_EQ_OQ); }
    // A blend is one step on the chain's critical path where and–or is two.
    static V Select(Mask m, V a, V b) { return _mm256_blendv_ps(b, a, m); }
    static V InverseSqrtEstimate(V v) { return _mm256_rsqrt_ps(v); }
    static V InverseSqrt(V v) { return RefinedInverseSqrt<Lanes8>(v); }
    static V Load(const float* p) { return _mm256_loadu_ps(p); }
    static void Store(float* p, V v) { _mm256_storeu_ps(p, v); }
    static V LoadAligned(const float* p) { return _mm256_load_ps(p); }
    static void StoreAligned(float* p, V v) { _mm256_store_ps(p, v); }
    static float Lane(V v, int j) {
        alignas(32) float f[8];
        _mm256_store_ps(f, v);
        return f[j];
    }
    static V Indices(int first) {
        return _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(first), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0)));
    }

    static void SplitPoints(const float* src, V& x, V& y, V& z) {
        __m128 x0, y0, z0, x1, y1, z1;
        Lanes4::SplitPoints(src, x0, y0, z0);
        Lanes4::SplitPoints(src + 12, x1, y1, z1);
        x = _mm256_set_m128(x1, x0);
        y = _mm256_set_m128(y1, y0);
        z = _mm256_set_m128(z1, z0);
    }
    static V Predecessors(V v, V carry) {
        const __m128 lo = _mm256_castps256_ps128(v);
        return _mm256_set_m128(Lanes4::Predecessors(_mm256_extractf128_ps(v, 1), Lanes4::BroadcastLast(lo)),
                               Lanes4::Predecessors(lo, _mm256_castps256_ps128(carry)));
    }
    static V BroadcastLast(V v) {
        const __m128 last = Lanes4::BroadcastLast(_mm256_extractf128_ps(v, 1));
        return _mm256_set_m128(last, last);
    }
    static float First(V v) { return _mm_cvtss_f32(_mm256_castps256_ps128(v)); }

    // The unpacks interleave within each half; the permutes put the halves back in lane order.
    static void StoreInterleaved(float* out, V a, V b) {
        const __m256 lo = _mm256_unpacklo_ps(a, b);  // lanes 0, 1 | 4, 5
        const __m256 hi = _mm256_unpackhi_ps(a, b);  // lanes 2, 3 | 6, 7
        _mm256_storeu_ps(out, _mm256_permute2f128_ps(lo, hi, 0x20));
        _mm256_storeu_ps(out + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
    }

    // The second group's wave is the first one's stepped once, with the four-wide operations.
    static void LoadWave(const float* sin4, const float* cos4, float stepSin, float stepCos, V& s, V& c) {
        const __m128 s0 = _mm_loadu_ps(sin4), c0 = _mm_loadu_ps(cos4);
        const __m128 ss = _mm_set1_ps(stepSin), cs = _mm_set1_ps(stepCos);
        const __m128 s1 = _mm_sub_ps(_mm_mul_ps(s0, cs), _mm_mul_ps(c0, ss));
        const __m128 c1 = _mm_add_ps(_mm_mul_ps(c0, cs), _mm_mul_ps(s0, ss));
        s = _mm256_set_m128(s1, s0);
        c = _mm256_set_m128(c1, c0);
    }
    static void StoreWave(V s, V c, float* sin4, float* cos4) {
        _mm_storeu_ps(sin4, _mm256_castps256_ps128(s));
        _mm_storeu_ps(cos4, _mm256_castps256_ps128(c));
    }

    static void LoadPairs(float* const* at, std::ptrdiff_t offset, V& x, V& y) {
        __m128 x0, y0, x1, y1;
        Lanes4::LoadPairs(at, offset, x0, y0);
        Lanes4::LoadPairs(at + 4, offset, x1, y1);
        x = _mm256_set_m128(x1, x0);
        y = _mm256_set_m128(y1, y0);
    }
    static void StorePairs(float* const* at, std::ptrdiff_t offset, V x, V y) {
        Lanes4::StorePairs(at, offset, _mm256_castps256_ps128(x), _mm256_castps256_ps128(y));
        Lanes4::StorePairs(at + 4, offset, _mm256_extractf128_ps(x, 1), _mm256_extractf128_ps(y, 1));
    }
};
#endif

}  // namespace
}  // namespace game::chain_kernels
