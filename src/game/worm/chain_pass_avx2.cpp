// The body follow's kernels in eight lanes, for processors with AVX2. The default build targets
// plain x86-64, so this file is compiled for AVX2 from the lane types on (chain_lanes.h) and its
// functions are called only once the processor is known to have it (MassManager checks once).
#include "game/worm/chain_pass.h"

#if defined(WRIGGLE_VECTOR_PASSES)

#define WRIGGLE_CHAIN_AVX2 1
#include "game/worm/chain_kernels.h"

namespace game::chain_kernels {

// Two groups of eight: the second group's pull fills the wait of the first one's. A third
// measured slower (its registers spill, and equal chains leave more lanes idle at the end).
void PullChains8(std::span<MassManager* const> chains) { BatchPull<Lanes8, 2>().Run(chains); }

// The last few segments four at a time, in this same function: no second call per body.
int PlaceSegments8(TurnPass& pass, int k) {
    return PlaceSegments<Lanes4, true>(pass, PlaceSegments<Lanes8, false>(pass, k));
}

}  // namespace game::chain_kernels

#if defined(__clang__)
#pragma clang attribute pop
#endif

#endif
