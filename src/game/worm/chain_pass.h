#pragma once
// The vector passes of the worm's body follow, as MassManager calls them: the pull of many chains
// side by side, and the turn/breathe pass that places one body's segments several at a time.
// Each is written once over a lane type (chain_kernels.h, chain_lanes.h) and compiled per width:
// four lanes (SSE2, every x86-64) in chain_pass.cpp, eight (AVX2, chosen at run time) in
// chain_pass_avx2.cpp. Every width does the same maths in the same order, so they give the same
// bodies to the bit and can hand over to each other at any vector.

#include <span>

namespace game {

class MassManager;

namespace chain_kernels {

// The vector passes need x86-64 and a compiler that can switch the target per file (GCC, clang).
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#define WRIGGLE_VECTOR_PASSES 1
#endif

// One body's turn/breathe pass (see MassManager::PlaceSegmentsLocal): the columns it writes, its
// constants and the running state from one vector of segments to the next.
struct TurnPass {
    float* points = nullptr;  // the chain's points, x y z each (massPoses)
    float* keys = nullptr;    // the width keys, time and value each
    int n = 0;                // segments, head included
    // The body segments' placement columns (slot k for segment k).
    float* pxs = nullptr;
    float* pys = nullptr;
    float* pzs = nullptr;
    float* qxs = nullptr;
    float* qys = nullptr;
    float* qzs = nullptr;
    float* qws = nullptr;
    float* sxs = nullptr;
    float* sys = nullptr;
    float* szs = nullptr;
    float strength = 0;    // breathing strength
    float widthScale = 0;  // body line width at thickness 1
    float timeStep = 0;    // width key time per segment, 1 / (n − 1)
    float size = 1;        // thickness
    float stepSin = 0;     // the breathing wave's step over one group of four segments
    float stepCos = 1;
    // The breathing wave's sin and cos at the next group of four segments, and the x and y of
    // the predecessor of its first segment.
    float waveSin[4] = {};
    float waveCos[4] = {};
    float carryX = 0;
    float carryY = 0;
    float lastBreath = 1;  // breathing factor of the tail
    // A lone worm's follow pulls its chain inside this pass: the points before `pulledTo` are in
    // place, the rest up to `pullCount` still to be pulled (nothing is left when the caller
    // pulled the chain already). Each vector first pulls a stretch ahead of itself, so the
    // processor places it while the chain's long dependent pull of the next stretch is under
    // way, instead of running the two one after the other.
    int pullCount = 0;
    int pulledTo = 0;
    float spacing = 0;
    float spacing2 = 0;
};

// Pulls points [from, to) of one chain (x y z each), each to the spacing behind its predecessor.
void PullStretch(float* points, int from, int to, float spacing, float spacing2);

// The pull of every chain (each point behind its predecessor), many chains side by side: in
// four-wide lanes where SSE2 is, else in scalar ones. Null entries are skipped.
void PullChains(std::span<MassManager* const> chains);

#if defined(WRIGGLE_VECTOR_PASSES)
// Places segments from `k` on to the tail, four at a time. Returns n.
int PlaceSegments4(TurnPass& pass, int k);

// For processors with AVX2 only (WidePassesUsable): PullChains in eight-wide lanes, and
// PlaceSegments4 eight at a time (the last few four at a time). Returns n.
void PullChains8(std::span<MassManager* const> chains);
int PlaceSegments8(TurnPass& pass, int k);
#endif

}  // namespace chain_kernels
}  // namespace game
